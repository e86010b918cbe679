/*
 * Checks where the kit's message boxes stand, both the plain message and the yes/no question, for
 * a window that is shown, a window not shown yet, and no window. Each run places a window away
 * from the screen's middle and queues a zero-delay timer. The timer records the frame of whichever
 * message box is modal and rejects it, so the blocking call returns. The recorded centre is then
 * compared with the window's frame, or with the middle of the screen's available area.
 */
#include "forms/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <optional>

// Where a message box stands: over its window while that is on the screen, in the middle of the
// screen while it is not, or without a window.
class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    // The window-less case needs only one row, since with no window both kinds of box are expected
    // in the middle of the screen.
    void boxStandsOverItsShownWindowOrInTheMiddle_data() {
        QTest::addColumn<bool>("hasParent");
        QTest::addColumn<bool>("parentShown");
        QTest::addColumn<bool>("question");
        QTest::newRow("no window") << false << false << false;
        QTest::newRow("window not shown yet") << true << false << false;
        QTest::newRow("window not shown yet, question") << true << false << true;
        QTest::newRow("shown window") << true << true << false;
        QTest::newRow("shown window, question") << true << true << true;
    }

    void boxStandsOverItsShownWindowOrInTheMiddle() {
        QFETCH(bool, hasParent);
        QFETCH(bool, parentShown);
        QFETCH(bool, question);

        // A window away from the middle of the screen.
        QWidget window;
        // Placed near the top left corner, so that a box standing over the window and a box in the
        // middle of the screen have different centres.
        window.setGeometry(20, 30, 300, 200);
        if (parentShown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        std::optional<QRect> box;
        // The call below blocks in the box's modal loop, and the timer fires from inside that
        // loop. If no QMessageBox is the active modal widget then, box stays empty and the check
        // after the call fails.
        QTimer::singleShot(0, this, [&box] {
            if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box = shown->frameGeometry();
                shown->reject();
            }
        });
        // Without a parent the window is still made, only to give a screen to measure the middle
        // against.
        QWidget* parent = hasParent ? &window : nullptr;
        if (question) {
            (void)vurmalo::askYesNo(parent, u"Vurmalo", QStringLiteral("Biztos?"));
        } else {
            vurmalo::showMessageBox(parent, u"Vurmalo", QStringLiteral("Hiba."),
                                    vurmalo::MessageIcon::Stop);
        }
        QVERIFY2(box.has_value(), "no box was shown");

        const QPoint middle = window.screen()->availableGeometry().center();
        if (parentShown) {
            QVERIFY2(
                window.frameGeometry().contains(box->center()),
                qPrintable(
                    QStringLiteral("box at %1,%2").arg(box->center().x()).arg(box->center().y())));
        } else {
            // Up to one pixel in total is allowed between the two centres, since halving an odd
            // width or height as integers can land one pixel apart.
            QVERIFY2((box->center() - middle).manhattanLength() <= 1,
                     qPrintable(QStringLiteral("box at %1,%2, the middle at %3,%4")
                                    .arg(box->center().x())
                                    .arg(box->center().y())
                                    .arg(middle.x())
                                    .arg(middle.y())));
        }
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
