#include "app/ApplicationEnd.h"
#include "app/ListPlace.h"
#include "app/PlatformChoice.h"
#include "app/QtTranslations.h"
#include "app/SessionEnd.h"
#include "forms/Face.h"
#include "forms/WindowPlacement.h"
#include "windows/FrmFolap.h"
#include "windows/TopListWaitShown.h"
#include "windows/Version.h"
#include "windows/WindowIcons.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    vurmalo::choosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(vurmalo::programName));
    vurmalo::installQtTranslations();
    QApplication::setWindowIcon(vurmalo::programIcon());
    vurmalo::installGameFace();
    // The folder of the top list becomes the folder the game runs in.
    vurmalo::enterListPlace(QApplication::arguments());

    // The end of the program: the main window and the windows it opens end the program through
    // it, and it outlives them.
    vurmalo::ApplicationEnd end;
    // A file operation that waits for another game's lock on the top list shows the wait, from
    // the load sequence's check on.
    const vurmalo::TopListWaitShown listWaits;
    // The main window runs its load sequence here; a failed top-list check ends the program
    // before the event loop starts.
    // The folder is QDir(), the folder the game runs in, and the top-list file is named relative to
    // it: each file operation finds it there, also after the folder was renamed, and also when the
    // folder's own name is not UTF-8.
    vurmalo::FrmFolap window(QDir(), end);
    if (end.requested()) {
        return vurmalo::exitCodeAfterEventLoop(end.exitCode());
    }
    // The end of the session (a logout or sign-out; SIGTERM or SIGHUP on Linux) keeps a name
    // typed in the closing window.
    const vurmalo::SessionEnd session(window);
    vurmalo::centreOnScreen(window);
    window.show();
    return vurmalo::exitCodeAfterEventLoop(QApplication::exec());
}
