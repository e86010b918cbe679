// A short game in the real windows, from start to the saved top list, for memory checkers such as
// valgrind: a few rounds won and lost, a category change, the information window, the viewer with
// a reset, and the closing window with a name. Exits with 0 when everything went as a player
// would see it.

#include "GameDriver.h"
#include "MessageBoxAnswerer.h"
#include "RecordedEnds.h"
#include "TypeText.h"

#include "forms/Face.h"
#include "toplist/TopListFile.h"
#include "windows/FrmFolap.h"
#include "windows/FrmInfo.h"
#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace vurmalo;

namespace {

// The one open top-level window of the given kind, or null.
template <class Window>
[[nodiscard]] Window* openWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget);
            window != nullptr && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

void click(const QWidget& window, const char* button) {
    QTest::mouseClick(window.findChild<QPushButton*>(QString::fromUtf8(button)), Qt::LeftButton);
}

[[nodiscard]] int fail(const char* what) {
    std::fprintf(stderr, "scripted session: %s\n", what);
    return 1;
}

[[nodiscard]] int play(const QDir& dir) {
    test::RecordedEnds ends;
    test::MessageBoxAnswerer closer(QMessageBox::Yes);
    FrmFolap window(dir, ends);
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) {
        return fail("the main window did not become active");
    }
    GameDriver driver(window, closer);
    for (int round = 0; round < 8; ++round) {
        if (!driver.playNextRound()) {
            std::fprintf(stderr, "%s\n", qPrintable(driver.error()));
            return fail("a round went wrong");
        }
    }

    // A category change starts a new puzzle of that category.
    window.findChild<QComboBox*>(QStringLiteral("txtMufajValaszto"))
        ->setCurrentText(QStringLiteral("Hardware"));
    click(window, "cmdMufajValasztas");
    if (window.findChild<QLineEdit*>(QStringLiteral("txtMufaj"))->text() !=
        QStringLiteral("Hardware")) {
        return fail("the category change did not take");
    }

    click(window, "cmdOpenInfo");
    FrmInfo* info = openWindow<FrmInfo>();
    if (info == nullptr) {
        return fail("the information window did not open");
    }
    click(*info, "cmdBezar");

    // The viewer: a reset answered with Yes, then closed.
    click(window, "cmdOpenTopList");
    FrmTopListaMutat* viewer = openWindow<FrmTopListaMutat>();
    if (viewer == nullptr) {
        return fail("the viewer did not open");
    }
    closer.forget();
    click(*viewer, "cmdTopListaTorles");
    if (closer.seen().size() != 1) {
        return fail("the reset asked no question");
    }
    click(*viewer, "cmdBezar");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The closing window: the total ranks or not; a name goes into the open box if there is one.
    click(window, "cmdKilepes");
    FrmTopLista* closing = openWindow<FrmTopLista>();
    if (closing == nullptr || !QTest::qWaitForWindowActive(closing)) {
        return fail("the closing window did not become active");
    }
    QWidget* focused = QApplication::focusWidget();
    vurmalo::test::typeText(focused, QStringLiteral("Valgrind Vera"));
    QTest::keyClick(focused, Qt::Key_Return);
    if (ends.codes() != QList<int>{0}) {
        return fail("Enter in the closing window did not save and end");
    }
    if (TopListaBeolvasas(dir).error) {
        return fail("the saved list does not read back");
    }
    std::printf("scripted session: %d rounds, total %lld, list saved\n", driver.roundsPlayed(),
                driver.expectedTotal());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installFontSubstitutions();
    QTemporaryDir temp;
    if (!temp.isValid()) {
        return fail("no temporary folder");
    }
    return play(QDir(temp.path()));
}
