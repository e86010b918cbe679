#include "toplist/EntrySave.h"
#include "toplist/Ranking.h"
#include "toplist/TopListFile.h"
#include "toplist/TopListFormat.h"

#include "TestPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

namespace vurmalo {
namespace {

// A folder for the game to run in: its name as bytes, and whether it is renamed once the game
// has started there.
struct FolderCase {
    const char* what;
    QByteArray name;
    bool renamedWhilePlaying;
};

void PrintTo(const FolderCase& folder, std::ostream* out) {
    *out << folder.what;
}

// The game runs in the folder: the current directory is it, and the file operations get QDir(),
// as the program gives them.
class RelativeFolderTest : public testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.isValid());
        before_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(before_, 0);
        folder_ = QFile::encodeName(parent_.path()) + '/' + GetParam().name;
        ASSERT_EQ(mkdir(folder_.constData(), 0755), 0);
        ASSERT_EQ(chdir(folder_.constData()), 0);
    }

    void TearDown() override {
        if (before_ >= 0) {
            EXPECT_EQ(fchdir(before_), 0);
            close(before_);
        }
    }

    // Renames the folder the game runs in, the way another program would.
    void renameFolder() {
        const QByteArray renamed = folder_ + "-renamed";
        ASSERT_EQ(rename(folder_.constData(), renamed.constData()), 0);
        folder_ = renamed;
    }

    // The names in the folder, read by its bytes.
    [[nodiscard]] std::vector<std::string> entries() const {
        std::vector<std::string> names;
        DIR* dir = opendir(folder_.constData());
        EXPECT_NE(dir, nullptr);
        while (const dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        if (dir != nullptr) {
            closedir(dir);
        }
        return names;
    }

    [[nodiscard]] QByteArray fileBytes() const {
        QFile file;
        const int fd = ::open((folder_ + "/vurmalo.pont").constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            return QByteArray();
        }
        return file.readAll();
    }

private:
    QTemporaryDir parent_;
    QByteArray folder_;
    int before_ = -1;
};

// Every file operation finds the list in the folder the game runs in at that moment, and an error
// still names the file.
TEST_P(RelativeFolderTest, TheListStaysInTheFolderTheGameRunsIn) {
    const QDir here;
    ASSERT_FALSE(FileMegletVizsgalat(here).has_value());
    if (GetParam().renamedWhilePlaying) {
        renameFolder();
    }

    const TopListRead read = TopListaBeolvasas(here);
    ASSERT_FALSE(read.error.has_value()) << read.error->message.toStdString();
    ClosingEntry entry{read.list, QStringLiteral("50"), std::nullopt, read.list};
    entry.place = TopListaBeszuras(entry.shown, entry.total);
    ASSERT_EQ(entry.place, 2);
    entry.shown[1].name = QStringLiteral("Őrs");
    const std::optional<FileError> saved = saveEntry(here, entry);
    ASSERT_FALSE(saved.has_value()) << saved->message.toStdString();
    EXPECT_EQ(fileBytes(), formatSaved(entry.shown));
    EXPECT_EQ(entries(), std::vector<std::string>{"vurmalo.pont"});

    ASSERT_FALSE(AlapTopListaKiiras(here).has_value());
    EXPECT_EQ(fileBytes(), formatDefault());

    ASSERT_EQ(unlink("vurmalo.pont"), 0);
    const TopListRead missing = TopListaBeolvasas(here);
    ASSERT_TRUE(missing.error.has_value());
    EXPECT_TRUE(missing.error->message.contains(QLatin1String("vurmalo.pont")))
        << missing.error->message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RelativeFolderTest,
    testing::Values(FolderCase{"RenamedWhilePlaying", "jatek", true},
                    // "Játékterem" in Latin-2 (ISO 8859-2), which is not UTF-8.
                    FolderCase{"Latin2Name", "J\xE1t\xE9kterem", false},
                    FolderCase{"Latin2NameRenamedWhilePlaying", "J\xE1t\xE9kterem", true}),
    [](const testing::TestParamInfo<FolderCase>& row) { return std::string(row.param.what); });

}  // namespace
}  // namespace vurmalo
