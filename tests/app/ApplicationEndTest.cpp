#include "app/ApplicationEnd.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

using vurmalo::ApplicationEnd;

// The program's own end, as main runs it: every window hidden and the event loop left with the
// code; an end asked for before the event loop runs is kept for main to return.
class ApplicationEndTest : public QObject {
    Q_OBJECT

private slots:
    void leavesTheEventLoopWithTheCode_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("the list saved") << 0;
        QTest::newRow("a failed file operation") << 1;
    }

    void leavesTheEventLoopWithTheCode() {
        QFETCH(int, code);
        QWidget main;
        QWidget closing;
        main.show();
        closing.show();
        ApplicationEnd end;
        QTimer::singleShot(0, &main, [&] { end.end(code); });
        // An end that leaves nothing would keep the loop running: this one leaves it instead.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        guard.start(10'000);

        QCOMPARE(QApplication::exec(), code);
        QVERIFY(!main.isVisible());
        QVERIFY(!closing.isVisible());
        QVERIFY(end.requested());
        QCOMPARE(end.exitCode(), code);
    }

    void keepsTheFirstCodeAskedForBeforeTheEventLoop() {
        QWidget main;
        main.show();
        ApplicationEnd end;
        QVERIFY(!end.requested());
        QCOMPARE(end.exitCode(), 0);

        end.end(1);
        end.end(0);
        QVERIFY(!main.isVisible());
        QVERIFY(end.requested());
        QCOMPARE(end.exitCode(), 1);
    }
};

QTEST_MAIN(ApplicationEndTest)
#include "ApplicationEndTest.moc"
