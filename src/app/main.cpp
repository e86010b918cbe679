#include "ui/FrmFolap.h"
#include "ui/PlatformChoice.h"
#include "ui/ProgramEnd.h"
#include "ui/QtTranslations.h"
#include "ui/WindowIcons.h"
#include "ui/WindowSetup.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    vurmalo::preferX11Platform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vurmalo"));
    vurmalo::installQtTranslations();
    QApplication::setWindowIcon(vurmalo::programIcon());
    vurmalo::installFontSubstitutions();

    // The main window runs its load sequence here; a failed top-list check ends the program
    // before the event loop starts.
    vurmalo::FrmFolap window(QDir::current());
    if (vurmalo::programEndRequested()) {
        return vurmalo::programExitCode();
    }
    vurmalo::centreOnScreen(window);
    window.show();
    return QApplication::exec();
}
