#include "forms/WindowPlacement.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

// A window set up as fixed-size, as the main and the information window are, asked by the
// window system to be maximised (as a Wayland title bar's maximise button does) and normal again.
class FixedWindowSizerTest : public QObject {
    Q_OBJECT

private slots:
    void maximisedWindowGrowsAndIsFixedAgainWhenNormal_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
    }

    void maximisedWindowGrowsAndIsFixedAgainWhenNormal() {
        QFETCH(int, state);
        const QSize fixed(404, 272);
        QWidget window;
        vurmalo::setUpFixedWindow(window, fixed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), fixed);
        QCOMPARE(window.maximumSize(), fixed);

        // The request itself lets the window grow, before the window system answers it.
        window.windowHandle()->setWindowStates(Qt::WindowStates(state));
        QVERIFY(window.maximumSize().width() > window.screen()->size().width());
        QCOMPARE(window.minimumSize(), fixed);
        QTRY_VERIFY(window.width() > fixed.width() && window.height() > fixed.height());
        QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

        // Normal again: fixed at its size once the window system has made it so.
        window.windowHandle()->setWindowStates(Qt::WindowNoState);
        QTRY_COMPARE(window.maximumSize(), fixed);
        QTRY_COMPARE(window.size(), fixed);
        QCOMPARE(window.minimumSize(), fixed);
    }
};

QTEST_MAIN(FixedWindowSizerTest)
#include "FixedWindowSizerTest.moc"
