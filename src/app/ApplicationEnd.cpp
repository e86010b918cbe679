#include "app/ApplicationEnd.h"

#include <QApplication>
#include <QWidget>

namespace vurmalo {

void ApplicationEnd::leave(int exitCode) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    QCoreApplication::exit(exitCode);
}

}  // namespace vurmalo
