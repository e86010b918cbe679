/*
 * Ends the program: leave hides every top-level window, then asks the event loop to quit. After
 * the loop, a run on Wayland ends the process at once.
 */
#include "app/ApplicationEnd.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace vurmalo {

void ApplicationEnd::leave(int exitCode) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    QCoreApplication::exit(exitCode);
}

int exitCodeAfterEventLoop(int exitCode) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // All C streams are flushed first, because _Exit skips the flushing that a normal exit
        // does.
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}

}  // namespace vurmalo
