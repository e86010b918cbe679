/*
 * Tests the read-only top-list viewer FrmTopListaMutat over a new temporary directory for each
 * test. init writes playedBytes as the list file and creates a RecordedEnds. open builds the
 * viewer with delete-on-close, and cleanup deletes any viewer still alive before the directory
 * goes. The tests check the texts shown for the file, that no box can be edited, the tab order and
 * keys, and the reset question answered through MessageBoxAnswerer. They also check what the file
 * and boxes hold after each answer, the close button and its access key, and the layout. Each test
 * that looks at RecordedEnds expects no end code.
 */
#include "MessageBoxAnswerer.h"
#include "RecordedEnds.h"
#include "TopListFileBytes.h"
#include "TopListWindowChecks.h"

#include "windows/FrmTopListaMutat.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using vurmalo::FrmTopListaMutat;
using vurmalo::test::RecordedEnds;

namespace {

// A list in the saved form with accented names, and the texts the boxes show for it.
constexpr char playedBytes[] =
    "\"Gy\xF5z\xF5\",\"88\",\"\xC1gi\",\"61\",\"Vexo\",\"50\",\"\",\"-3\",\"Vexo\",\"15\"\r\n";
// Ten texts, a name then a score for each of the five places, in file order; the empty name and
// the negative score are shown just as they are.
const QStringList playedTexts{QStringLiteral("Győző"),
                              "88",
                              QStringLiteral("Ági"),
                              "61",
                              "Vexo",
                              "50",
                              "",
                              "-3",
                              "Vexo",
                              "15"};

}  // namespace

// The viewer over a temporary directory holding a played list.
class FrmTopListaMutatTest : public QObject {
    Q_OBJECT

private:
    // Only valid between init and cleanup, while dir_ exists.
    [[nodiscard]] QDir dir() const { return QDir(dir_->path()); }

    // Creates and shows the viewer the way the main window does.
    void open() {
        // The viewer is given the directory and the recorder of program ends; no parent is passed,
        // so it opens as a top-level window.
        window_ = new FrmTopListaMutat(dir(), *ends_);
        // Closing then deletes the viewer and turns window_ null, which the close tests wait for.
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->show();
    }

    // Opens the viewer and waits until it is the active window.
    [[nodiscard]] bool openActive() {
        open();
        return QTest::qWaitForWindowActive(window_);
    }

    [[nodiscard]] QStringList boxTexts() const { return topListBoxTexts(*window_); }

    [[nodiscard]] QLineEdit* box(const QString& name) const {
        return window_->findChild<QLineEdit*>(name);
    }

    [[nodiscard]] QPushButton* button(const QString& name) const {
        return window_->findChild<QPushButton*>(name);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    // A QPointer, so it reads null once the viewer has deleted itself; cleanup's delete of a null
    // pointer then does nothing.
    QPointer<FrmTopListaMutat> window_;
    std::unique_ptr<RecordedEnds> ends_;

private slots:
    // Runs before each test function and each data row, so every row starts from the played file.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(writeTopListBytes(dir(), playedBytes));
        ends_ = std::make_unique<RecordedEnds>();
    }

    // The viewer goes first, before the ends_ object it was given, and the directory goes last.
    void cleanup() {
        delete window_;
        ends_.reset();
        dir_.reset();
    }

    void showsTheFileAndEditsNothing() {
        QVERIFY(openActive());
        QCOMPARE(boxTexts(), playedTexts);
        // Each line edit, whatever its name, must be both disabled and read-only; its object name
        // is the failure message.
        for (QLineEdit* edit : window_->findChildren<QLineEdit*>()) {
            QVERIFY2(!edit->isEnabled() && edit->isReadOnly(), qPrintable(edit->objectName()));
        }
        QCOMPARE(QApplication::focusWidget(), button(QStringLiteral("cmdBezar")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The disabled boxes take no tab focus, so Tab moves only between the two buttons and
        // wraps back to the close button.
        QCOMPARE(QApplication::focusWidget(), button(QStringLiteral("cmdTopListaTorles")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(QStringLiteral("cmdBezar")));
        // Enter clicks neither button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(window_->isVisible());
        // Comparing raw bytes shows that no key rewrote the file, not even in an equal form.
        QCOMPARE(readTopListBytes(dir()), QByteArray(playedBytes));
    }

    void resetAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QByteArray>("changedMeanwhile");  // empty: the file is left alone
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::addColumn<QStringList>("textsAfter");

        QTest::newRow("Yes writes the default list")
            << true << QByteArray() << QByteArray(defaultFormBytes) << defaultListTexts();
        // Yes writes the default form even over a file holding only one name and one score.
        QTest::newRow("Yes repairs a damaged file")
            << true << QByteArray("\"Vexo\",75\r\n") << QByteArray(defaultFormBytes)
            << defaultListTexts();
        QTest::newRow("No leaves the file")
            << false << QByteArray() << QByteArray(playedBytes) << playedTexts;
        // With No the boxes are still read again: they show the default list written meanwhile,
        // not the played one.
        QTest::newRow("No shows the file as it is now")
            << false << QByteArray(savedDefaultBytes) << QByteArray(savedDefaultBytes)
            << defaultListTexts();
    }

    void resetAsksFirst() {
        QFETCH(bool, yes);
        QFETCH(QByteArray, changedMeanwhile);
        QFETCH(QByteArray, fileAfter);
        QFETCH(QStringList, textsAfter);

        QVERIFY(openActive());
        QCOMPARE(boxTexts(), playedTexts);
        if (!changedMeanwhile.isEmpty()) {
            QVERIFY(writeTopListBytes(dir(), changedMeanwhile));
            // Nothing is read until the question has been answered.
            QCOMPARE(boxTexts(), playedTexts);
        }

        // Created before the click, so it is in place when the question appears during the click.
        vurmalo::test::MessageBoxAnswerer answerer(yes ? QMessageBox::Yes : QMessageBox::No);
        QTest::mouseClick(button(QStringLiteral("cmdTopListaTorles")), Qt::LeftButton);
        QVERIFY(!answerer.seen().empty());
        QCOMPARE(answerer.last().text, QStringLiteral("Biztos hogy törlöd a Toplistát ?"));
        QCOMPARE(answerer.last().title, QStringLiteral("Vurmalo"));
        QCOMPARE(answerer.last().icon, QMessageBox::NoIcon);
        QCOMPARE(answerer.last().buttons, QMessageBox::Yes | QMessageBox::No);
        // Yes is the default button, so Enter on the question confirms the reset.
        QCOMPARE(answerer.last().defaultButton, QMessageBox::Yes);

        QCOMPARE(readTopListBytes(dir()), fileAfter);
        QCOMPARE(boxTexts(), textsAfter);
        // Either answer ends nothing and leaves the viewer open.
        QVERIFY(ends_->codes().isEmpty());
        QVERIFY(window_->isVisible());
    }

    void accessKeyAsksTheQuestion() {
        QVERIFY(openActive());
        vurmalo::test::MessageBoxAnswerer answerer(QMessageBox::No);
        // Alt+T is the access key of the reset button, whose caption is &Törlés.
        QTest::keyClick(window_, Qt::Key_T, Qt::AltModifier);
        // An access key clicks its button a moment later, as a shown press.
        QVERIFY(QTest::qWaitFor([&] { return !answerer.seen().empty(); }));
        QCOMPARE(answerer.last().text, QStringLiteral("Biztos hogy törlöd a Toplistát ?"));
        // Answered No, so the file keeps its played bytes.
        QCOMPARE(readTopListBytes(dir()), QByteArray(playedBytes));
    }

    void closeButtonAndItsAccessKeyClose_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("click") << false;
        QTest::newRow("Alt+B") << true;
    }

    void closeButtonAndItsAccessKeyClose() {
        QFETCH(bool, byKey);

        QVERIFY(openActive());
        if (byKey) {
            // Alt+B matches the &Bezár caption; its click comes a moment later, hence the wait
            // below.
            QTest::keyClick(window_, Qt::Key_B, Qt::AltModifier);
        } else {
            QTest::mouseClick(button(QStringLiteral("cmdBezar")), Qt::LeftButton);
        }
        // Closed and discarded; the file is untouched.
        QVERIFY(QTest::qWaitFor([&] { return window_.isNull(); }));
        QCOMPARE(readTopListBytes(dir()), QByteArray(playedBytes));
        QVERIFY(ends_->codes().isEmpty());
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("pointSize");

        // The heading is wider than the 315-pixel client area.
        QTest::newRow("Label1") << "Label1" << QRect(0, 8, 321, 25) << "Vurmalo Top Lista" << 12.0;
        QTest::newRow("Label2") << "Label2" << QRect(8, 40, 25, 25) << "1." << 12.0;
        QTest::newRow("Label5") << "Label5" << QRect(8, 160, 25, 25) << "4." << 12.0;
        QTest::newRow("txtTopNev1") << "txtTopNev1" << QRect(40, 40, 201, 26) << "" << 12.0;
        QTest::newRow("txtTopNev5") << "txtTopNev5" << QRect(40, 200, 201, 26) << "" << 12.0;
        QTest::newRow("txtTopPont3") << "txtTopPont3" << QRect(248, 120, 57, 26) << "" << 12.0;
        QTest::newRow("cmdTopListaTorles")
            << "cmdTopListaTorles" << QRect(56, 240, 105, 25) << QStringLiteral("&Törlés") << 9.75;
        QTest::newRow("cmdBezar") << "cmdBezar" << QRect(184, 240, 105, 25)
                                  << QStringLiteral("&Bezár") << 9.75;
    }

    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(double, pointSize);

        // Built but never shown; cleanup deletes it, so delete-on-close is not needed here.
        window_ = new FrmTopListaMutat(dir(), *ends_);
        verifyTopListWindow(*window_, QSize(315, 274));
        // The helper reports through QTest macros, so its failures show only through
        // currentTestFailed; returning stops this row before a lookup on a bad window.
        if (QTest::currentTestFailed()) {
            return;
        }

        const QWidget* control = window_->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        verifyTopListControl(*control, geometry, caption, pointSize);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
            // No length limit: a long name from the file is shown whole.
            QCOMPARE(edit->maxLength(), QLineEdit().maxLength());
        }
    }

    void longNamesAreShownWhole() {
        // The name holds a comma inside its quotes, so reading must keep a quoted field whole
        // instead of splitting at each comma.
        const QByteArray longName = "\"Egy nagyon hossz\xFA n\xE9v, vessz\xF5vel\"";
        // Only place 1 carries the long name; the other four places have empty names and the
        // scores 1 to 5 in order.
        QVERIFY(writeTopListBytes(dir(), longName + ",1,\"\",2,\"\",3,\"\",4,\"\",5\r\n"));
        open();
        // The box is read right after show, without waiting for activation, so the texts must be
        // filled in by then.
        QCOMPARE(box(QStringLiteral("txtTopNev1"))->text(),
                 QStringLiteral("Egy nagyon hosszú név, vesszővel"));
    }
};

QTEST_MAIN(FrmTopListaMutatTest)
#include "FrmTopListaMutatTest.moc"
