#include "toplist/LockWait.h"
#include "toplist/TopList.h"
#include "toplist/TopListFile.h"
#include "toplist/TopListStorage.h"

#include "CaseName.h"
#include "ChildGame.h"
#include "TestPrinters.h"
#include "TopListFolderTest.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace vurmalo {
namespace {

using namespace std::chrono_literals;

// "Őrző Ödön" and "Álmos Ágnes" in Windows-1250.
constexpr char odon[] =
    "\xD5rz\xF5 \xD6"
    "d\xF6n";
constexpr char agnes[] = "\xC1lmos \xC1gnes";

// A file operation that is to succeed, with its message where it did not.
void expectDone(const std::optional<FileError>& error) {
    EXPECT_FALSE(error.has_value()) << error->message.toStdString();
}

// The list of the storage's own tests, with the other games started in its folder.
class StorageTest : public TopListFolderTest {
protected:
    [[nodiscard]] QString lockPath() const {
        return dir().filePath(QStringLiteral("vurmalo.pont.lock"));
    }

    // Waits until the file exists, or until it is gone, at most the time.
    [[nodiscard]] static bool waitUntil(const QString& path, bool exists,
                                        std::chrono::milliseconds most) {
        const auto end = std::chrono::steady_clock::now() + most;
        while (QFile::exists(path) != exists) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // Reads a file as a person does who looks into it while a game holds it.
    [[nodiscard]] static QByteArray lookInto(const QString& path) {
        const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return {};
        }
        QByteArray bytes(512, '\0');
        DWORD got = 0;
        (void)ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
        CloseHandle(file);
        bytes.truncate(static_cast<qsizetype>(got));
        return bytes;
    }
};

// Two games that save into one list at once: each counts in its own place, and every save of
// both is in the list at the end, whole.
TEST_F(StorageTest, TwoGamesSavingAtOnceLoseNoSave) {
    putFile(QByteArray("\"\",\"0\",\"\",\"0\",\"\",\"0\",\"\",\"0\",\"\",\"0\"\r\n"));
    constexpr int times = 25;
    ChildGame first(dir().path(), QStringLiteral("count 1 %1").arg(times));
    ChildGame second(dir().path(), QStringLiteral("count 2 %1").arg(times));
    ASSERT_TRUE(first.started() && second.started());
    EXPECT_EQ(first.exitCode(180'000), std::optional<DWORD>(0));
    EXPECT_EQ(second.exitCode(180'000), std::optional<DWORD>(0));
    EXPECT_EQ(fileBytes(), QByteArray("\"") + odon + "\",\"25\",\"" + agnes +
                               "\",\"25\",\"\",\"0\",\"\",\"0\",\"\",\"0\"\r\n");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vurmalo.pont")});
}

// A game killed while it holds the lock leaves no lock behind: Windows deletes its lock file, and
// the next game takes the lock at once, without any stale time. While it lived, its lock file
// named it, and another game's wait was shown and ended in the Hungarian reason.
TEST_F(StorageTest, AKilledGamesLockGoesWithIt) {
    putFile(savedForm);
    ChildGame holder(dir().path(), QStringLiteral("hold"));
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(waitUntil(dir().filePath(QStringLiteral("held")), true, 60s));
    EXPECT_TRUE(lookInto(lockPath()).startsWith(QByteArray::number(holder.processId()) + "\r\n"))
        << lookInto(lockPath()).constData();

    int started = 0;
    int ended = 0;
    setLockWaitHandlers({[&] { ++started; }, {}, [&] { ++ended; }});
    {
        StorageLock waiting{dir()};
        EXPECT_EQ(waiting.lock(1500ms),
                  std::optional<QString>(QStringLiteral("egy másik program zárolja (%1)")
                                             .arg(QLatin1String("vurmalo.pont.lock"))));
    }
    setLockWaitHandlers({});
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);

    holder.kill();
    EXPECT_TRUE(waitUntil(lockPath(), false, 1s));
    const auto before = std::chrono::steady_clock::now();
    {
        StorageLock next{dir()};
        EXPECT_EQ(next.lock(2s), std::nullopt);
        EXPECT_TRUE(
            lookInto(lockPath())
                .startsWith(QByteArray::number(static_cast<qulonglong>(GetCurrentProcessId())) +
                            "\r\n"));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_FALSE(QFile::exists(lockPath()));
    EXPECT_EQ(fileBytes(), savedForm);
}

// A game killed at any moment of its saves leaves one whole list, the old or the new one, and no
// lock; the next save leaves no temporary file of it behind.
TEST_F(StorageTest, ASaveKilledMidwayLeavesOneWholeList) {
    const QByteArray other = QByteArray("\"") + odon +
                             "\",\"99\",\"Vexo\",\"50\",\"Vexo\",\"30\",\"Vexo\",\"15\","
                             "\"Vexo\",\"5\"\r\n";
    putFile(savedForm);
    constexpr int kills = 8;
    for (int kill = 0; kill < kills; ++kill) {
        ChildGame saver(dir().path(), QStringLiteral("churn"));
        ASSERT_TRUE(saver.started());
        std::this_thread::sleep_for(
            std::chrono::milliseconds(QRandomGenerator::global()->bounded(300, 900)));
        saver.kill();
        EXPECT_TRUE(waitUntil(lockPath(), false, 1s)) << "kill " << kill;
        const QByteArray left = fileBytes();
        EXPECT_TRUE(left == savedForm || left == other) << "kill " << kill << ": " << left.data();
    }
    expectDone(TopListaFileKiiras(dir(), defaultTopList()));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("vurmalo.pont")});
}

// What stands at the lock file's name and is nobody's lock: a file that no game holds open (one
// copied in, or left by a game of another system) is removed by the next save, and a folder of
// that name leaves the games under the list's own lock.
TEST_F(StorageTest, WhatIsNobodysLockDoesNotStopTheSave) {
    putFile(defaultForm);
    {
        QFile left(lockPath());
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        ASSERT_EQ(left.write("4242\r\nmasik-gep\r\n"), 17);
    }
    expectDone(TopListaFileKiiras(dir(), defaultTopList()));
    EXPECT_FALSE(QFile::exists(lockPath()));
    EXPECT_EQ(fileBytes(), savedForm);

    ASSERT_TRUE(dir().mkdir(QStringLiteral("vurmalo.pont.lock")));
    expectDone(AlapTopListaKiiras(dir()));
    EXPECT_EQ(fileBytes(), defaultForm);
}

// The folder's name in any script: the list is made, saved and read there, also by a game
// started in it that names it QDir(), the folder it runs in.
class FolderNameTest : public TopListFolderTest, public testing::WithParamInterface<const char*> {};

TEST_P(FolderNameTest, TheListLivesInAFolderOfAnyName) {
    const QString name = QString::fromUtf8(GetParam());
    ASSERT_TRUE(dir().mkdir(name));
    const QDir folder(dir().filePath(name));
    expectDone(FileMegletVizsgalat(folder));
    EXPECT_EQ(QFile(folder.filePath(QStringLiteral("vurmalo.pont"))).size(), 50);

    ChildGame game(folder.path(), QStringLiteral("count 1 1"));
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.exitCode(120'000), std::optional<DWORD>(0));
    QFile file(folder.filePath(QStringLiteral("vurmalo.pont")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\"") + odon +
                                  "\",\"76\",\"Vexo\",\"50\",\"Vexo\",\"30\",\"Vexo\",\"15\","
                                  "\"Vexo\",\"5\"\r\n");
    const TopListRead read = TopListaBeolvasas(folder);
    expectDone(read.error);
    EXPECT_EQ(read.list[0].name, QString::fromUtf8("Őrző Ödön"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, FolderNameTest,
                         testing::Values("Játék mappa", "Őrző Ödön listája", "日本語のフォルダ",
                                         "Ελληνικά", "Кириллица"),
                         [](const testing::TestParamInfo<const char*>& row) {
                             return caseName(QString::fromUtf8(row.param));
                         });

}  // namespace
}  // namespace vurmalo
