#include "toplist/EntrySave.h"

#include "toplist/Ranking.h"
#include "toplist/TopListFile.h"
#include "toplist/TopListFormat.h"

#include "CaseName.h"
#include "EntrySaveCases.h"
#include "TestPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vurmalo {
namespace {

class EntrySaveTest : public testing::TestWithParam<test::EntrySaveCase> {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }

    [[nodiscard]] QDir dir() const { return QDir(temp_.path()); }

    void putFile(const QByteArray& bytes) const {
        QFile file(dir().filePath(QStringLiteral("vurmalo.pont")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    [[nodiscard]] QByteArray fileBytes() const {
        QFile file(dir().filePath(QStringLiteral("vurmalo.pont")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // What the closing window holds after its activation over the file: the list read, the total
    // ranked into it and the name typed on the place taken.
    [[nodiscard]] ClosingEntry activate(const test::EntrySaveCase& c) const {
        const TopListRead read = TopListaBeolvasas(dir());
        EXPECT_FALSE(read.error.has_value());
        ClosingEntry entry{read.list, QString::fromUtf8(c.total), std::nullopt, read.list};
        entry.place = TopListaBeszuras(entry.shown, entry.total);
        if (entry.place) {
            entry.shown[static_cast<std::size_t>(*entry.place - 1)].name =
                QString::fromUtf8(c.typed);
        }
        if (c.firstBox != nullptr) {
            entry.shown[0].name = QString::fromUtf8(c.firstBox);
        }
        return entry;
    }

private:
    QTemporaryDir temp_;
};

// The save writes what the window shows while the file is as the window read it, and otherwise
// ranks the typed name and the total into what the file holds now.
TEST_P(EntrySaveTest, SavesIntoTheListTheFileHoldsNow) {
    const test::EntrySaveCase& c = GetParam();
    putFile(c.atRead);
    ClosingEntry entry = activate(c);
    putFile(c.atSave);

    const std::optional<FileError> error = saveEntry(dir(), entry);
    ASSERT_FALSE(error.has_value()) << error->message.toStdString();
    EXPECT_EQ(fileBytes(), formatSaved(c.after));
    EXPECT_EQ(dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("vurmalo.pont")});

    // The entry now holds what was written: saved again (a logout that saved it was cancelled,
    // then the player pressed Enter), it leaves the file as it is.
    EXPECT_EQ(entry.shown, c.after);
    ASSERT_FALSE(saveEntry(dir(), entry).has_value());
    EXPECT_EQ(fileBytes(), formatSaved(c.after));
}

INSTANTIATE_TEST_SUITE_P(Saves, EntrySaveTest, testing::ValuesIn(test::entrySaveCases()),
                         [](const testing::TestParamInfo<test::EntrySaveCase>& row) {
                             return caseName(row.param.name);
                         });

// A failed read before the write is the save's error, and the file stays as it is.
TEST(EntrySaveFailureTest, AFailedReadAgainIsTheErrorAndWritesNothing) {
    const QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir dir(temp.path());
    const QString path = dir.filePath(QStringLiteral("vurmalo.pont"));
    ClosingEntry entry{defaultTopList(), QStringLiteral("50"), std::nullopt, defaultTopList()};
    entry.place = TopListaBeszuras(entry.shown, entry.total);

    struct Case {
        const char* what;
        std::optional<QByteArray> bytes;  // nothing: the file was removed
        const char* reason;
    };
    const Case cases[] = {
        {"the file was removed", std::nullopt, "nem létezik"},
        {"the file was damaged", QByteArray("\"Vexo\",75,\"Vexo\",50\r\n"), "tíz tétel helyett 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        if (c.bytes) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(*c.bytes), c.bytes->size());
        }
        const std::optional<FileError> error = saveEntry(dir, entry);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->message.contains(QLatin1String("vurmalo.pont")));
        EXPECT_TRUE(error->message.contains(QString::fromUtf8(c.reason)))
            << error->message.toStdString();
        EXPECT_EQ(QFile::exists(path), c.bytes.has_value());
        QFile file(path);
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(),
                  c.bytes.value_or(QByteArray()));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("vurmalo.pont.lock"))));
    }
}

}  // namespace
}  // namespace vurmalo
