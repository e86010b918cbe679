#include "MessageBoxAnswerer.h"
#include "Nobody.h"
#include "RecordedEnds.h"
#include "TopListFileBytes.h"
#include "TypeText.h"

#include "windows/FrmTopLista.h"
#include "windows/FrmTopListaMutat.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <memory>
#include <optional>

using namespace vurmalo;
using vurmalo::test::RecordedEnds;

namespace {

const QByteArray defaultForm(defaultFormBytes);
// A hand-edited list, longer than anything the windows write here.
const QByteArray handEdited(
    "\"Kov\xE1"
    "cs Piroska\",\"90\",\"Nagy \xD6"
    "d\xF6n\",\"60\",\"Kiss, Anna\",\"40\",\"Szab\xF3 \xC9va\",\"20\",\"T\xF3th "
    "Bence\",\"10\"\r\n");

}  // namespace

// The two windows that write the list, in a folder that takes no new file. Run by a user who is
// not root (main() gives up root first), for whom permission bits count: where the list itself
// may be written, the reset and the closing save write it in place; where it may not, the error
// is reported and the file stays as it was.
class ReadOnlyFolderWindowsTest : public QObject {
    Q_OBJECT

private:
    [[nodiscard]] QDir dir() const { return QDir(temp_->path()); }
    [[nodiscard]] QByteArray path() const {
        return QFile::encodeName(dir().filePath(QStringLiteral("vurmalo.pont")));
    }

    [[nodiscard]] QByteArray fileBytes() const {
        QFile file(QFile::decodeName(path()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The hand-edited list with the given mode, in a folder that is then made read-only.
    void prepare(mode_t fileMode) {
        QFile file(QFile::decodeName(path()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(handEdited), handEdited.size());
        file.close();
        QCOMPARE(chmod(path().constData(), fileMode), 0);
        QCOMPARE(chmod(QFile::encodeName(dir().path()).constData(), 0555), 0);
        QCOMPARE(stat(path().constData(), &before_), 0);
    }

    // The file's mode and owner are those it had before the save.
    void verifySameModeAndOwner() const {
        struct stat after = {};
        QCOMPARE(stat(path().constData(), &after), 0);
        QCOMPARE(after.st_mode, before_.st_mode);
        QCOMPARE(after.st_uid, before_.st_uid);
        QCOMPARE(after.st_gid, before_.st_gid);
    }

    // The outcome when the file may not be written: one error report, the end, the file as it was.
    void verifyRefused() const {
        QVERIFY(!answerer_->seen().empty());
        QCOMPARE(answerer_->last().icon, QMessageBox::Critical);
        // The reason in the game's own words, not the C library's.
        QCOMPARE(answerer_->last().text,
                 QStringLiteral("A(z) vurmalo.pont fájl nem írható: nem módosítható (nincs hozzá "
                                "jogosultság)."));
        QCOMPARE(ends_->codes(), QList<int>{1});
        QCOMPARE(fileBytes(), handEdited);
    }

    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<test::MessageBoxAnswerer> answerer_;
    std::unique_ptr<RecordedEnds> ends_;
    struct stat before_ = {};

private slots:
    void initTestCase() {
        if (geteuid() == 0) {
            QSKIP(
                "running as root: permission bits do not stop root, and the user nobody to run as "
                "was not found");
        }
    }

    void init() {
        temp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(temp_->isValid());
        answerer_ = std::make_unique<test::MessageBoxAnswerer>(QMessageBox::Yes);
        ends_ = std::make_unique<RecordedEnds>();
    }

    void cleanup() {
        chmod(QFile::encodeName(dir().path()).constData(), 0700);
        answerer_.reset();
        ends_.reset();
        temp_.reset();
    }

    void viewerResetWritesInPlace_data() {
        QTest::addColumn<uint>("fileMode");
        QTest::addColumn<bool>("writable");

        QTest::newRow("the player's own file") << 0640u << true;
        QTest::newRow("a file writable by everyone") << 0666u << true;
        QTest::newRow("a read-only file") << 0444u << false;
    }

    // The viewer's reset, answered Yes.
    void viewerResetWritesInPlace() {
        QFETCH(uint, fileMode);
        QFETCH(bool, writable);

        prepare(fileMode);
        FrmTopListaMutat viewer(dir(), *ends_);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTest::mouseClick(viewer.findChild<QPushButton*>(QStringLiteral("cmdTopListaTorles")),
                          Qt::LeftButton);
        if (writable) {
            QCOMPARE(answerer_->seen().size(), std::size_t{1});
            QVERIFY(ends_->codes().isEmpty());
            QCOMPARE(fileBytes(), defaultForm);
            QCOMPARE(viewer.findChild<QLineEdit*>(QStringLiteral("txtTopNev1"))->text(),
                     QStringLiteral("Vexo"));
        } else {
            verifyRefused();
        }
        verifySameModeAndOwner();
    }

    void closingSaveWritesInPlace_data() { viewerResetWritesInPlace_data(); }

    // The closing window's save of a total that takes place 2, with a typed name.
    void closingSaveWritesInPlace() {
        QFETCH(uint, fileMode);
        QFETCH(bool, writable);

        prepare(fileMode);
        const auto totalText = [] { return QStringLiteral("75"); };
        std::optional<OwnRow> ownRow;
        FrmTopLista closing(dir(), totalText, ownRow, *ends_);
        closing.show();
        QVERIFY(QTest::qWaitForWindowActive(&closing));
        test::typeText(QApplication::focusWidget(), QStringLiteral("Győző"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (writable) {
            QCOMPARE(ends_->codes(), QList<int>{0});
            QVERIFY(answerer_->seen().empty());
            QCOMPARE(fileBytes(),
                     QByteArray("\"Kov\xE1"
                                "cs Piroska\",\"90\",\"Gy\xF5z\xF5\",\"75\",\"Nagy \xD6"
                                "d\xF6n\",\"60\",\"Kiss, Anna\",\"40\",\"Szab\xF3 "
                                "\xC9va\",\"20\"\r\n"));
        } else {
            verifyRefused();
        }
        verifySameModeAndOwner();
    }
};

// Gives up root for the user nobody before anything else runs: the whole test is about what
// permission bits allow, and they do not stop root.
int main(int argc, char* argv[]) {
    if (geteuid() == 0 && vurmalo::test::nobodyIds() && !vurmalo::test::becomeNobody()) {
        std::perror("giving up root");
        return 1;
    }
    QApplication app(argc, argv);
    ReadOnlyFolderWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReadOnlyFolderWindowsTest.moc"
