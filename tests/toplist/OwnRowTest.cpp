#include "toplist/OwnRow.h"

#include "toplist/TopListFile.h"
#include "toplist/TopListFormat.h"

#include "CaseName.h"
#include "OwnRowCases.h"
#include "TestPrinters.h"
#include "TopListFileBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vurmalo {
namespace {

class OwnRowTest : public testing::TestWithParam<test::OwnRowCase> {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

    [[nodiscard]] QDir dir() const { return QDir(temp_.path()); }

    void putFile(const QByteArray& bytes) const { ASSERT_TRUE(writeTopListBytes(dir(), bytes)); }
    [[nodiscard]] QByteArray fileBytes() const { return readTopListBytes(dir()); }

private:
    QTemporaryDir temp_;
};

// The row is looked for in the list as the file holds it now and only it takes the typed name;
// where it is gone, the file stays as it is. A second rename finds the same row again.
TEST_P(OwnRowTest, RenamesOnlyTheRowWhereItStandsNow) {
    const test::OwnRowCase& c = GetParam();
    putFile(c.atSave);
    const QByteArray expected = c.after ? formatSaved(*c.after) : c.atSave;
    EXPECT_EQ(findOwnRow(TopListaBeolvasas(dir()).list, c.row), c.found);

    OwnRow row = c.row;
    const QString typed = QString::fromUtf8(c.typed);
    const RenamedRow renamed = renameOwnRow(dir(), row, typed);
    ASSERT_FALSE(renamed.error.has_value()) << renamed.error->message.toStdString();
    EXPECT_EQ(fileBytes(), expected);
    EXPECT_EQ(renamed.list, TopListaBeolvasas(dir()).list);
    EXPECT_EQ(row.place, c.found);
    EXPECT_EQ(row.entry, (TopListEntry{c.found ? typed : c.row.entry.name, c.row.entry.score}));
    EXPECT_EQ(dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("vurmalo.pont")});

    // Renamed once more, the same row takes the new name: still one row of the entry.
    if (!c.found) {
        return;
    }
    const RenamedRow again = renameOwnRow(dir(), row, QStringLiteral("Zsófi"));
    ASSERT_FALSE(again.error.has_value()) << again.error->message.toStdString();
    TopList twice = renamed.list;
    twice[static_cast<std::size_t>(*c.found - 1)].name = QStringLiteral("Zsófi");
    EXPECT_EQ(fileBytes(), formatSaved(twice));
    EXPECT_EQ(row.place, c.found);
}

INSTANTIATE_TEST_SUITE_P(Renames, OwnRowTest, testing::ValuesIn(test::ownRowCases()),
                         [](const testing::TestParamInfo<test::OwnRowCase>& row) {
                             return caseName(row.param.name);
                         });

// A file that cannot be read when the row is renamed is the error, and nothing is written.
TEST(OwnRowFailureTest, AFailedReadIsTheErrorAndWritesNothing) {
    const QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir dir(temp.path());
    const QString path = dir.filePath(QStringLiteral("vurmalo.pont"));

    struct Case {
        const char* what;
        std::optional<QByteArray> bytes;  // nothing: the file was removed
        const char* reason;
    };
    const Case cases[] = {
        {"the file was removed", std::nullopt, "nem létezik"},
        {"the file was damaged",
         QByteArray("\"Anna\",\"30\",\"\xD6"
                    "d\xF6n\",\"-3\"\r\n"),
         "tíz tétel helyett 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        if (c.bytes) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(*c.bytes), c.bytes->size());
        }
        OwnRow row = test::odonsRow();
        const RenamedRow renamed = renameOwnRow(dir, row, QStringLiteral("Ödön Kiss"));
        ASSERT_TRUE(renamed.error.has_value());
        EXPECT_TRUE(renamed.error->message.contains(QLatin1String("vurmalo.pont")));
        EXPECT_TRUE(renamed.error->message.contains(QString::fromUtf8(c.reason)))
            << renamed.error->message.toStdString();
        EXPECT_EQ(row.entry, test::odonsRow().entry);
        EXPECT_EQ(row.place, test::odonsRow().place);
        QFile file(path);
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(),
                  c.bytes.value_or(QByteArray()));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("vurmalo.pont.lock"))));
    }
}

}  // namespace
}  // namespace vurmalo
