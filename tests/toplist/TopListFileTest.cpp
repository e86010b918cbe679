#include "toplist/TopListFile.h"

#include "toplist/TopListFormat.h"

#include "TestPrinters.h"
#include "TopListFolderTest.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vurmalo {
namespace {

using TopListFileTest = TopListFolderTest;

TEST_F(TopListFileTest, CheckCreatesTheDefaultFormWhenTheFileIsMissing) {
    EXPECT_FALSE(FileMegletVizsgalat(dir()).has_value());
    EXPECT_EQ(fileBytes(), defaultForm);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vurmalo.pont")});
}

TEST_F(TopListFileTest, CheckLeavesAnyExistingFileUnchanged) {
    const QByteArray contents[] = {QByteArray(), QByteArray("damaged\0\xFF\"", 10), savedForm,
                                   QByteArray("\"only\",\"two\"")};
    for (const QByteArray& bytes : contents) {
        putFile(bytes);
        EXPECT_FALSE(FileMegletVizsgalat(dir()).has_value());
        EXPECT_EQ(fileBytes(), bytes);
    }
}

TEST_F(TopListFileTest, WritersProduceBothFormsThatReadTheSame) {
    EXPECT_FALSE(AlapTopListaKiiras(dir()).has_value());
    EXPECT_EQ(fileBytes(), defaultForm);
    const TopListRead fromDefault = TopListaBeolvasas(dir());
    ASSERT_FALSE(fromDefault.error.has_value());
    EXPECT_EQ(fromDefault.list, defaultTopList());

    // Saving the default list unchanged turns the 50 bytes into the 60-byte saved form.
    EXPECT_FALSE(TopListaFileKiiras(dir(), fromDefault.list).has_value());
    EXPECT_EQ(fileBytes(), savedForm);
    const TopListRead fromSaved = TopListaBeolvasas(dir());
    ASSERT_FALSE(fromSaved.error.has_value());
    EXPECT_EQ(fromSaved.list, fromDefault.list);

    // The reset writes the default form over the saved one.
    EXPECT_FALSE(AlapTopListaKiiras(dir()).has_value());
    EXPECT_EQ(fileBytes(), defaultForm);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vurmalo.pont")});
}

TEST_F(TopListFileTest, SavedListRoundTripsThroughTheFile) {
    TopList list = defaultTopList();
    list[0] = {QStringLiteral("Kiss, Anna"), QStringLiteral("120")};
    list[2] = {QString(), QString()};
    list[4] = {QString::fromUtf8("Kőműves Ő Ű"), QStringLiteral("-3")};
    EXPECT_FALSE(TopListaFileKiiras(dir(), list).has_value());
    EXPECT_EQ(fileBytes(), QByteArray("\"Kiss, Anna\",\"120\",\"Vexo\",\"50\",\"\",\"\",\"Vexo\","
                                      "\"15\",\"K\xF5m\xFBves \xD5 \xDB\",\"-3\"\r\n"));
    const TopListRead read = TopListaBeolvasas(dir());
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(read.list, list);
}

TEST_F(TopListFileTest, ItemsAfterTheTenthAreDroppedByTheNextSave) {
    putFile(defaultForm + "\"Extra\",99\r\n");
    const TopListRead read = TopListaBeolvasas(dir());
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(read.list, defaultTopList());
    EXPECT_FALSE(TopListaFileKiiras(dir(), read.list).has_value());
    EXPECT_EQ(fileBytes(), savedForm);
}

TEST_F(TopListFileTest, UndefinedCodePageBytesSurviveAReadAndASave) {
    const QByteArray bytes(
        "\"\x81\x83\x88\x90\x98\",\"5\",\"\xF5\",\"4\",\"c\",\"3\",\"d\",\"2\","
        "\"e\",\"1\"\r\n");
    putFile(bytes);
    const TopListRead read = TopListaBeolvasas(dir());
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(read.list[0].name, QString::fromUtf16(u"\u0081\u0083\u0088\u0090\u0098"));
    EXPECT_FALSE(TopListaFileKiiras(dir(), read.list).has_value());
    EXPECT_EQ(fileBytes(), bytes);
}

TEST_F(TopListFileTest, UnencodableCharactersAreSavedAsQuestionMarks) {
    TopList list = defaultTopList();
    list[1].name = QString::fromUtf8("Anna😀漢");
    EXPECT_FALSE(TopListaFileKiiras(dir(), list).has_value());
    EXPECT_TRUE(fileBytes().contains("\"Vexo\",\"75\",\"Anna??\",\"50\",")) << fileBytes().data();
}

TEST_F(TopListFileTest, ReadFailuresNameTheFile) {
    expectNamesTheFile(TopListaBeolvasas(dir()).error, QStringLiteral("nem létezik"));

    putFile("\"Vexo\",75,\"Vexo\",50\r\n");
    const TopListRead shortRead = TopListaBeolvasas(dir());
    expectNamesTheFile(shortRead.error, QStringLiteral("tíz tétel helyett 4 tételt"));
    EXPECT_EQ(shortRead.list, TopList{});
}

TEST_F(TopListFileTest, ADirectoryInPlaceOfTheFileIsAnErrorEverywhere) {
    ASSERT_TRUE(dir().mkdir(QStringLiteral("vurmalo.pont")));
    const QString inTheWay = QStringLiteral("mappa");
    expectNamesTheFile(FileMegletVizsgalat(dir()), inTheWay);
    expectNamesTheFile(AlapTopListaKiiras(dir()), inTheWay);
    expectNamesTheFile(TopListaFileKiiras(dir(), defaultTopList()), inTheWay);
    expectNamesTheFile(TopListaBeolvasas(dir()).error, inTheWay);
    EXPECT_TRUE(QFileInfo(filePath()).isDir());
}

// Gives the file a time of last change the given time ago.

// A save killed between naming its temporary file and renaming it leaves the name; a later save

// under the lock file removes every such file of the list that was last written long before, and

// nothing else: not a file of another name that looks alike, not a link or a folder of such a

// name, and not the temporary file of another game that is saving beside this one right now (a

// game under the record lock alone, on a folder without unnamed files).

TEST_F(TopListFileTest, ReadsUpToTheSizeLimitAndRefusesLargerFiles) {
    putFile(defaultForm);
    {
        QFile file(filePath());
        ASSERT_TRUE(file.resize(maxTopListFileSize));
    }
    const TopListRead atLimit = TopListaBeolvasas(dir());
    ASSERT_FALSE(atLimit.error.has_value()) << atLimit.error->message.toStdString();
    EXPECT_EQ(atLimit.list, defaultTopList());
    {
        QFile file(filePath());
        ASSERT_TRUE(file.resize(maxTopListFileSize + 1));
    }
    expectNamesTheFile(TopListaBeolvasas(dir()).error, QStringLiteral("túl nagy"));
}

}  // namespace
}  // namespace vurmalo
