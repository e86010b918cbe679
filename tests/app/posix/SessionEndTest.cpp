#include "RecordedEnds.h"
#include "TopListFileBytes.h"
#include "TypeText.h"

#include "app/SessionEnd.h"
#include "windows/FrmFolap.h"
#include "windows/FrmTopLista.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using vurmalo::FrmFolap;
using vurmalo::FrmTopLista;
using vurmalo::SessionEnd;
using vurmalo::test::RecordedEnds;

namespace {

// The handler the program has for a signal now.
[[nodiscard]] sighandler_t handlerOf(int number) {
    struct sigaction action = {};
    sigaction(number, nullptr, &action);
    return action.sa_handler;
}

// The closing window the main window opened, or null.
[[nodiscard]] FrmTopLista* closingWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* closing = qobject_cast<FrmTopLista*>(top); closing && closing->isVisible()) {
            return closing;
        }
    }
    return nullptr;
}

}  // namespace

// SIGTERM and SIGHUP as the program hears them while the main window is up: through the event
// loop, once, and with the program's own handling of the signals back when it no longer listens.
class SessionEndTest : public QObject {
    Q_OBJECT

private:
    [[nodiscard]] QDir dir() const { return QDir(temp_.path()); }

    QTemporaryDir temp_;

private slots:
    void init() {
        QVERIFY(temp_.isValid());
        QFile::remove(topListPath(dir()));
    }

    void aSignalEndsTheProgramOnceThroughTheEventLoop_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("SIGTERM, then SIGHUP") << SIGTERM << SIGHUP;
        QTest::newRow("SIGHUP, then SIGTERM") << SIGHUP << SIGTERM;
        QTest::newRow("SIGTERM twice") << SIGTERM << SIGTERM;
    }

    // Nothing is done inside the signal handler: the end comes from the event loop, with 0. A
    // second signal after the first was handled reaches the event loop too, and adds nothing.
    void aSignalEndsTheProgramOnceThroughTheEventLoop() {
        QFETCH(int, first);
        QFETCH(int, second);
        RecordedEnds ends;
        FrmFolap window(dir(), ends);
        const SessionEnd session(window);
        auto* notifier = session.findChild<QSocketNotifier*>();
        QVERIFY(notifier != nullptr);
        int heard = 0;
        connect(notifier, &QSocketNotifier::activated, this, [&] { ++heard; });

        QCOMPARE(std::raise(first), 0);
        QVERIFY(ends.codes().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return !ends.codes().isEmpty(); }, 30'000));
        QCOMPARE(ends.codes(), QList<int>{0});
        QVERIFY(QTest::qWaitFor([&] { return heard > 0; }, 30'000));

        const int heardBefore = heard;
        QCOMPARE(std::raise(second), 0);
        QVERIFY(QTest::qWaitFor([&] { return heard > heardBefore; }, 30'000));
        QCOMPARE(ends.codes(), QList<int>{0});
    }

    // With the closing window open, a signal saves the name typed there once, as Enter would,
    // and ends the program with 0; a second signal neither saves again nor ends again.
    void aSignalSavesTheTypedNameOnce() {
        // The empty total (worth 0) takes place 5, whose score is 0.
        QVERIFY(writeTopListBytes(
            dir(), "\"A\",\"75\",\"B\",\"50\",\"C\",\"30\",\"D\",\"15\",\"E\",\"0\"\r\n"));
        RecordedEnds ends;
        FrmFolap window(dir(), ends);
        const SessionEnd session(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdKilepes")),
                          Qt::LeftButton);
        FrmTopLista* closing = closingWindow();
        QVERIFY(closing != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(closing));
        auto* name = closing->findChild<QLineEdit*>(QStringLiteral("txtTopNev5"));
        QCOMPARE(QApplication::focusWidget(), name);
        vurmalo::test::typeText(name, QStringLiteral("Kata"));

        const QByteArray saved(
            "\"A\",\"75\",\"B\",\"50\",\"C\",\"30\",\"D\",\"15\",\"Kata\",\"\"\r\n");
        QCOMPARE(std::raise(SIGTERM), 0);
        QVERIFY(QTest::qWaitFor([&] { return !ends.codes().isEmpty(); }, 30'000));
        QCOMPARE(ends.codes(), QList<int>{0});
        QCOMPARE(readTopListBytes(dir()), saved);

        // The file changed under the game: a second save would write the list over it.
        const QByteArray changed("\"X\",1,\"X\",1,\"X\",1,\"X\",1,\"X\",1\r\n");
        QVERIFY(writeTopListBytes(dir(), changed));
        int heard = 0;
        connect(session.findChild<QSocketNotifier*>(), &QSocketNotifier::activated, this,
                [&] { ++heard; });
        QCOMPARE(std::raise(SIGTERM), 0);
        QVERIFY(QTest::qWaitFor([&] { return heard > 0; }, 30'000));
        QCOMPARE(ends.codes(), QList<int>{0});
        QCOMPARE(readTopListBytes(dir()), changed);
    }

    // While the program listens the two signals have its handler; after it, their own again.
    void theSignalsOwnHandlingComesBack() {
        RecordedEnds ends;
        FrmFolap window(dir(), ends);
        {
            const SessionEnd session(window);
            QVERIFY(handlerOf(SIGTERM) != SIG_DFL);
            QVERIFY(handlerOf(SIGHUP) != SIG_DFL);
        }
        QVERIFY(handlerOf(SIGTERM) == SIG_DFL);
        QVERIFY(handlerOf(SIGHUP) == SIG_DFL);
    }
};

QTEST_MAIN(SessionEndTest)
#include "SessionEndTest.moc"
