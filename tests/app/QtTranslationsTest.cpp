// Qt's own words in the player's language: the buttons of the viewer's reset question and of an
// error box, and the context menu of a text box, with Qt's catalogue loaded for a locale the way
// the program loads it for the system's.

#include "FixedRandom.h"
#include "MessageBoxAnswerer.h"
#include "RecordedEnds.h"
#include "TopListFileBytes.h"

#include "app/QtTranslations.h"
#include "forms/MessageBox.h"
#include "windows/FrmFolap.h"
#include "windows/FrmTopListaMutat.h"
#include "windows/Version.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace vurmalo;
using vurmalo::test::FixedRandom;
using vurmalo::test::MessageBoxAnswerer;
using vurmalo::test::RecordedEnds;

namespace {

// The captions of the buttons of the message box on the screen, by standard button.
QMap<int, QString> captionsOfTheOpenBox() {
    QMap<int, QString> captions;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box == nullptr || !box->isVisible()) {
            continue;
        }
        for (QAbstractButton* button : box->buttons()) {
            captions.insert(box->standardButton(button), button->text());
        }
    }
    return captions;
}

// The entries of a menu without their shortcuts, separators left out.
QStringList entriesOf(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            entries << action->text().section(u'\t', 0, 0);
        }
    }
    return entries;
}

QStringList messages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    messages << message;
}

const QStringList englishMenu{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(writeTopListBytes(QDir(dir_->path()), savedDefaultBytes));
    }

    void cleanup() {
        // Deleting the translator takes it out of the application.
        delete translator_;
        translator_ = nullptr;
        dir_.reset();
    }

    void standardWordsInTheLanguage_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("catalogue");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QStringList>("menu");

        QTest::newRow("Hungarian")
            << QLocale(QLocale::Hungarian, QLocale::Hungary) << true << "&Igen"
            << "&Nem"
            << "OK" << QStringList{QStringLiteral("&Visszavonás"),     QStringLiteral("Új&ra"),
                                   QStringLiteral("&Kivágás"),         QStringLiteral("&Másolás"),
                                   QStringLiteral("&Beillesztés"),     QStringLiteral("Törlés"),
                                   QStringLiteral("Összes kijelölése")};
        QTest::newRow("C") << QLocale::c() << false << "&Yes"
                           << "&No"
                           << "OK" << englishMenu;
        QTest::newRow("Estonian, without a catalogue")
            << QLocale(QLocale::Estonian, QLocale::Estonia) << false << "&Yes"
            << "&No"
            << "OK" << englishMenu;
    }

    void standardWordsInTheLanguage() {
        QFETCH(QLocale, locale);
        QFETCH(bool, catalogue);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, ok);
        QFETCH(QStringList, menu);

        // Quietly: a missing catalogue is no reason for a word on the terminal.
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        translator_ = installQtTranslations(locale);
        qInstallMessageHandler(previous);
        QCOMPARE(messages, QStringList());
        QCOMPARE(translator_ != nullptr, catalogue);

        // The viewer's reset question, answered No.
        const QDir dir(dir_->path());
        RecordedEnds ends;
        FrmTopListaMutat viewer(dir, ends);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        QMap<int, QString> captions;
        {
            MessageBoxAnswerer answerer(QMessageBox::No,
                                        [&] { captions = captionsOfTheOpenBox(); });
            QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("cmdTopListaTorles")),
                              Qt::LeftButton);
            QCOMPARE(answerer.seen().size(), std::size_t{1});
        }
        QCOMPARE(captions.value(QMessageBox::Yes), yes);
        QCOMPARE(captions.value(QMessageBox::No), no);
        QCOMPARE(captions.size(), 2);
        QCOMPARE(readTopListBytes(dir), QByteArray(savedDefaultBytes));

        // An error box, as a failed file operation shows it.
        {
            MessageBoxAnswerer answerer(QMessageBox::Ok,
                                        [&] { captions = captionsOfTheOpenBox(); });
            showMessageBox(&viewer, programName, QStringLiteral("Hiba"), MessageIcon::Stop);
            QCOMPARE(answerer.seen().size(), std::size_t{1});
        }
        QCOMPARE(captions.value(QMessageBox::Ok), ok);
        QCOMPARE(captions.size(), 1);

        // The context menu of a text box, opened by a right click.
        FixedRandom random;
        FrmFolap main(dir, ends, &random);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto* box = main.findChild<QLineEdit*>(QStringLiteral("txtMegfejtes"));
        QVERIFY(box != nullptr);
        // What the window system's right click becomes for the box.
        const QPoint inside = box->rect().center();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, box->mapToGlobal(inside));
        QApplication::sendEvent(box, &rightClick);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        const QStringList entries = entriesOf(*popup);
        popup->close();
        QCOMPARE(entries, menu);
        QCOMPARE(ends.codes(), QList<int>{});
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QTranslator* translator_ = nullptr;
};

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
