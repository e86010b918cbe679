#include "app/PlatformChoice.h"
#include "app/QtTranslations.h"
#include "forms/Face.h"
#include "forms/WindowPlacement.h"
#include "windows/FrmFolap.h"
#include "windows/ProgramEnd.h"
#include "windows/Version.h"
#include "windows/WindowIcons.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    vurmalo::preferX11Platform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(vurmalo::programName));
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
