// Two accounts sharing one top list, each operation run in a forked process that has changed its
// user and group ids to the account's, as a game of that account would run. Needs root to change
// ids; skipped otherwise. A watchdog in every child turns a hang into a failure.

#include "toplist/EntrySave.h"
#include "toplist/TopListFile.h"
#include "toplist/TopListFormat.h"
#include "toplist/posix/LockOwner.h"
#include "toplist/posix/StaleLock.h"
#include "toplist/posix/TopListLock.h"

#include "ChildProcess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vurmalo {
namespace {

using Clock = std::chrono::steady_clock;

// The accounts are plain numbers that no user or group of the machine has: the kernel needs no
// more to give files owners and to check rights.
struct Account {
    const char* name;
    uid_t uid;
    gid_t ownGroup;
};
constexpr gid_t players = 47300;
constexpr Account anna{"anna", 47301, 47301};
constexpr Account bela{"bela", 47302, 47302};
// Outside "players": a user whom only the list's ACL lets write it.
constexpr Account carl{"carl", 47303, 47303};

// How long a child may take before its watchdog ends it: longer than the lock's longest wait.
constexpr std::chrono::seconds watchdog{30};

// How long a save may take that takes a lock at once: well under the stale time, which a save
// that watched the lock would take, and far over what a loaded machine adds. A save that watches
// a lock takes the stale time and may take half as long again.
constexpr std::chrono::milliseconds atOnce = staleAfter / 2;
constexpr std::chrono::milliseconds afterWatching = staleAfter + staleAfter / 2;

[[nodiscard]] bool idsAreFree() {
    return getpwuid(anna.uid) == nullptr && getpwuid(bela.uid) == nullptr &&
           getpwuid(carl.uid) == nullptr && getgrgid(players) == nullptr &&
           getgrgid(anna.ownGroup) == nullptr && getgrgid(bela.ownGroup) == nullptr &&
           getgrgid(carl.ownGroup) == nullptr;
}

// Runs the work as the account, a member of "players" (or of the groups given), under Debian's
// default umask (or the one given); the child's answer is the outcome as text, empty for success.
[[nodiscard]] ChildResult runAs(const Account& account, const std::function<std::string()>& work,
                                mode_t umaskBits = 022, std::vector<gid_t> groups = {players}) {
    return runInChild({account.uid, account.ownGroup, std::move(groups)}, umaskBits, watchdog,
                      [&work] { return QByteArray::fromStdString(work()); });
}

[[nodiscard]] std::string outcomeOf(const std::optional<FileError>& error) {
    return error ? error->message.toStdString() : std::string();
}

[[nodiscard]] TopList listWith(const QString& name, const QString& score) {
    TopList list = defaultTopList();
    list[0] = {name, score};
    return list;
}

// The closing window's save of a name with a total that takes place 1 of whatever the file
// holds, and a read of the list back.
[[nodiscard]] std::string saveName(const QDir& dir, const QString& name, int total) {
    const TopListRead read = TopListaBeolvasas(dir);
    if (read.error) {
        return "read: " + read.error->message.toStdString();
    }
    ClosingEntry entry{read.list, QString::number(total), 1, read.list};
    for (std::size_t i = entry.shown.size() - 1; i > 0; --i) {
        entry.shown[i] = entry.shown[i - 1];
    }
    entry.shown[0] = {name, entry.total};
    return outcomeOf(saveEntry(dir, entry));
}

class AccountsShareTest : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "changing to other accounts needs root";
        }
        if (!idsAreFree()) {
            GTEST_SKIP() << "the test's user or group numbers belong to this machine's accounts";
        }
        QByteArray base = QFile::encodeName(QDir::tempPath()) + "/vurmalo-accounts.XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        base_ = base;
        // The accounts must reach the folders inside.
        ASSERT_EQ(chmod(base_.constData(), 0755), 0);
    }

    void TearDown() override {
        if (!base_.isEmpty()) {
            (void)QDir(QFile::decodeName(base_)).removeRecursively();
        }
    }

    // A new folder inside, owned by root and the group, with the mode.
    [[nodiscard]] QByteArray folder(const char* name, mode_t mode, gid_t group = players) const {
        const QByteArray path = base_ + '/' + name;
        EXPECT_EQ(mkdir(path.constData(), 0700), 0);
        EXPECT_EQ(chown(path.constData(), 0, group), 0);
        EXPECT_EQ(chmod(path.constData(), mode), 0);
        return path;
    }

    static void put(const QByteArray& path, const QByteArray& bytes, uid_t owner, gid_t group,
                    mode_t mode) {
        QFile file(QFile::decodeName(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        ASSERT_EQ(chown(path.constData(), owner, group), 0);
        ASSERT_EQ(chmod(path.constData(), mode), 0);
    }

    [[nodiscard]] static QByteArray bytesOf(const QByteArray& path) {
        QFile file(QFile::decodeName(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QByteArray base_;
};

// The lock lines of a game of this system whose process has ended.
[[nodiscard]] QByteArray deadGamesLock() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return ownerLines(child, QSysInfo::machineHostName().toUtf8(), thisSystem(), 7);
}

struct LeftLockCase {
    const char* what;
    mode_t folderMode;
    // The list: its owner (anna, or root where false), its mode.
    bool annasList;
    mode_t listMode;
    // What stands at the lock's name: anna's dead lock with this mode, a folder, or a link that
    // leads nowhere.
    enum class Put { DeadLock, Folder, DanglingLink } put;
    mode_t lockMode;
    // Whether bela's save must succeed, and what stands at the lock's name afterwards.
    bool saved;
    bool leftStays;
    // Whether bela takes the lock only after watching, for the stale time, a lock he may not read.
    bool watched;
};

// bela meets what another account's game left at the lock's name. Whatever it is, taking the
// lock ends within its bound, and the save succeeds wherever bela may write the list itself;
// what bela may not remove stays.
TEST_F(AccountsShareTest, WhatAnotherAccountLeftNeverStopsTheSave) {
    const LeftLockCase cases[] = {
        {"sticky folder, anna's dead lock, root's list", 01777, false, 0666,
         LeftLockCase::Put::DeadLock, 0644, true, true, false},
        {"sticky folder, anna's dead lock, anna's group list", 01777, true, 0664,
         LeftLockCase::Put::DeadLock, 0644, true, true, false},
        {"read-only folder, anna's dead lock", 0555, false, 0666, LeftLockCase::Put::DeadLock, 0644,
         true, true, false},
        {"read-only folder, anna's dead lock, a list bela may not write", 0555, false, 0644,
         LeftLockCase::Put::DeadLock, 0644, false, true, false},
        {"group folder, anna's dead lock, bela may remove it", 02775, true, 0664,
         LeftLockCase::Put::DeadLock, 0644, true, false, false},
        {"group folder, a link that leads nowhere", 02775, true, 0664,
         LeftLockCase::Put::DanglingLink, 0, true, true, false},
        {"group folder, a folder of that name", 02775, true, 0664, LeftLockCase::Put::Folder, 0,
         true, true, false},
        {"sticky folder, anna's dead lock that bela may not read", 01777, false, 0666,
         LeftLockCase::Put::DeadLock, 0600, true, true, true},
        {"group folder, anna's dead lock that bela may not read", 02775, true, 0664,
         LeftLockCase::Put::DeadLock, 0600, true, false, true},
    };
    int index = 0;
    for (const LeftLockCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "left-" + std::to_string(index++);
        const QByteArray path = folder(name.c_str(), 0755);
        const QByteArray list = path + "/vurmalo.pont";
        const QByteArray lock = path + "/vurmalo.pont.lock";
        const QByteArray old = formatDefault();
        put(list, old, c.annasList ? anna.uid : 0, players, c.listMode);
        switch (c.put) {
            case LeftLockCase::Put::DeadLock:
                put(lock, deadGamesLock(), anna.uid, anna.ownGroup, c.lockMode);
                break;
            case LeftLockCase::Put::Folder:
                ASSERT_EQ(mkdir(lock.constData(), 0755), 0);
                break;
            case LeftLockCase::Put::DanglingLink:
                ASSERT_EQ(symlink("nowhere", lock.constData()), 0);
                break;
        }
        ASSERT_EQ(chmod(path.constData(), c.folderMode), 0);

        const QDir dir(QFile::decodeName(path));
        const ChildResult save = runAs(
            bela, [&dir] { return outcomeOf(TopListaFileKiiras(dir, listWith("Béla", "80"))); });
        ASSERT_FALSE(save.hung) << "bela's save hung";
        ASSERT_TRUE(save.ran);
        EXPECT_LT(save.took, c.watched ? afterWatching : atOnce);
        if (c.watched) {
            EXPECT_GE(save.took, staleAfter) << "a lock bela may not read was not watched";
        }
        if (c.saved) {
            EXPECT_EQ(save.answer, "");
            EXPECT_EQ(bytesOf(list), formatSaved(listWith("Béla", "80")));
        } else {
            EXPECT_NE(save.answer.indexOf("nem"), -1) << save.answer.toStdString();
            EXPECT_EQ(bytesOf(list), old);
        }
        struct stat left = {};
        EXPECT_EQ(lstat(lock.constData(), &left) == 0, c.leftStays) << "what stands at the name";
        ASSERT_EQ(chmod(path.constData(), 0755), 0);
    }
}

struct SharingCase {
    const char* what;
    mode_t folderMode;
    // The list anna made before: its mode, or none, and then anna's game makes it.
    std::optional<mode_t> listMode;
    // The list's mode and group after every save.
    mode_t mode;
    gid_t group;
};

// anna's and bela's games take turns on one list: each save lands, and after each the other can
// still read and save. The list is shared as its folder is, and keeps that through every save.
TEST_F(AccountsShareTest, BothAccountsKeepSavingIntoOneList) {
    const SharingCase cases[] = {
        {"group folder, new list", 0775, std::nullopt, 0664, players},
        {"group folder, anna's list 0664", 0775, 0664, 0664, players},
        {"group folder, anna's list 0666", 0775, 0666, 0666, players},
        {"setgid group folder, new list", 02775, std::nullopt, 0664, players},
        {"setgid group folder, anna's list 0664", 02775, 0664, 0664, players},
        {"setgid group folder, anna's list 0666", 02775, 0666, 0666, players},
        {"everyone's sticky folder, new list", 01777, std::nullopt, 0666, anna.ownGroup},
        {"everyone's sticky folder, anna's list 0664", 01777, 0664, 0664, players},
        {"everyone's sticky folder, anna's list 0666", 01777, 0666, 0666, players},
    };
    int index = 0;
    for (const SharingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "share-" + std::to_string(index++);
        const gid_t folderGroup = (c.folderMode & S_IWOTH) != 0 ? gid_t{0} : players;
        const QByteArray path = folder(name.c_str(), c.folderMode, folderGroup);
        const QByteArray list = path + "/vurmalo.pont";
        if (c.listMode) {
            put(list, formatDefault(), anna.uid, players, *c.listMode);
        }
        const QDir dir(QFile::decodeName(path));
        if (!c.listMode) {
            // anna's game starts in the folder and makes the list.
            const ChildResult made =
                runAs(anna, [&dir] { return outcomeOf(FileMegletVizsgalat(dir)); });
            ASSERT_TRUE(made.ran);
            ASSERT_EQ(made.answer, "");
        }
        const Account* const turns[] = {&anna, &bela, &anna, &bela};
        int total = 100;
        for (const Account* account : turns) {
            SCOPED_TRACE(account->name);
            const QString player = QString::fromLatin1(account->name);
            const ChildResult saved =
                runAs(*account, [&dir, &player, total] { return saveName(dir, player, total); });
            ASSERT_FALSE(saved.hung);
            ASSERT_TRUE(saved.ran);
            ASSERT_EQ(saved.answer, "");
            const TopListRead read = TopListaBeolvasas(dir);
            ASSERT_FALSE(read.error.has_value());
            EXPECT_EQ(read.list[0], (TopListEntry{player, QString::number(total)}));
            struct stat info = {};
            ASSERT_EQ(stat(list.constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << (info.st_mode & 07777);
            EXPECT_EQ(info.st_gid, c.group);
            ++total;
        }
        // Four saves, four entries, in the order of their totals.
        const TopListRead read = TopListaBeolvasas(dir);
        ASSERT_FALSE(read.error.has_value());
        EXPECT_EQ(read.list[3].score, QStringLiteral("100"));
        EXPECT_EQ(read.list[0].score, QStringLiteral("103"));
        const QStringList rest =
            QDir(QFile::decodeName(path))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_EQ(rest, QStringList{QStringLiteral("vurmalo.pont")});
    }
}

// The raw access ACL of a file, empty where it has none.
[[nodiscard]] QByteArray aclBytesOf(const QByteArray& path) {
    QByteArray bytes(1024, '\0');
    const ssize_t size = getxattr(path.constData(), "system.posix_acl_access", bytes.data(),
                                  static_cast<std::size_t>(bytes.size()));
    return size < 0 ? QByteArray() : bytes.left(size);
}

struct WritersCase {
    const char* what;
    // The folder: anna's own (0755), or root's with the group "players" (02775).
    bool annasFolder;
    gid_t listGroup;
    mode_t listMode;
    // Whether the list's ACL lets carl write it too.
    bool carlInAcl;
    // Whether anna, who owns the list, is in "players".
    bool annaPlays;
    // The accounts that save in turn; the first save replaces the list or writes it in place.
    std::vector<const Account*> savers;
    bool replaced;
};

// anna owns a list that others may write: through its group, or as a named user of its ACL. After
// a save by any of them, every one of them may still save, and the list still has anna as its
// owner, its group, mode and ACL. A replacement that cannot keep all of that writes in place; one
// that can (anna's own save) still replaces the list, its ACL copied.
TEST_F(AccountsShareTest, EveryoneWhoMayWriteTheListStillMayAfterAnotherSaves) {
    const WritersCase cases[] = {
        {"the owner outside the list's group, a pupil saves",
         false,
         players,
         0664,
         false,
         false,
         {&bela, &anna, &bela},
         false},
        {"a named user of the ACL, a pupil saves",
         false,
         players,
         0664,
         true,
         true,
         {&bela, &carl, &anna},
         false},
        {"a named user of the ACL, the owner saves",
         true,
         anna.ownGroup,
         0644,
         true,
         false,
         {&anna, &carl, &anna},
         true},
        {"the owner alone in her own folder",
         true,
         anna.ownGroup,
         0644,
         false,
         false,
         {&anna},
         true},
        {"the owner in the group's folder",
         false,
         players,
         0664,
         false,
         true,
         {&anna, &bela},
         true},
    };
    int index = 0;
    for (const WritersCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "writers-" + std::to_string(index++);
        const QByteArray path = folder(name.c_str(), c.annasFolder ? 0755 : 02775);
        if (c.annasFolder) {
            ASSERT_EQ(chown(path.constData(), anna.uid, anna.ownGroup), 0);
        }
        const QByteArray list = path + "/vurmalo.pont";
        put(list, formatDefault(), anna.uid, c.listGroup, c.listMode);
        if (c.carlInAcl) {
            const int set =
                QProcess::execute(QStringLiteral("setfacl"),
                                  {QStringLiteral("-m"), QStringLiteral("u:%1:rw").arg(carl.uid),
                                   QFile::decodeName(list)});
            ASSERT_EQ(set, 0) << "setfacl (of the package acl) could not give carl the list";
        }
        struct stat before = {};
        ASSERT_EQ(stat(list.constData(), &before), 0);
        const QByteArray aclBefore = aclBytesOf(list);
        ASSERT_EQ(aclBefore.isEmpty(), !c.carlInAcl);

        const QDir dir(QFile::decodeName(path));
        int total = 100;
        bool firstSave = true;
        for (const Account* account : c.savers) {
            SCOPED_TRACE(account->name);
            const QString player = QString::fromLatin1(account->name);
            const std::vector<gid_t> groups = account == &carl || (account == &anna && !c.annaPlays)
                                                  ? std::vector<gid_t>{}
                                                  : std::vector{players};
            const ChildResult saved = runAs(
                *account,
                [&dir, &player, total] {
                    return outcomeOf(
                        TopListaFileKiiras(dir, listWith(player, QString::number(total))));
                },
                022, groups);
            ASSERT_FALSE(saved.hung);
            ASSERT_TRUE(saved.ran);
            EXPECT_EQ(saved.answer, "");
            EXPECT_EQ(bytesOf(list), formatSaved(listWith(player, QString::number(total))));
            struct stat after = {};
            ASSERT_EQ(stat(list.constData(), &after), 0);
            // The first save only, by its place in the row: the same account saving again later
            // may be given the old list's inode number, which the file system has freed by then.
            if (firstSave) {
                EXPECT_EQ(after.st_ino != before.st_ino, c.replaced) << "the list was replaced";
                firstSave = false;
            }
            EXPECT_EQ(after.st_uid, anna.uid);
            EXPECT_EQ(after.st_gid, c.listGroup);
            // With an ACL, the group's bits are its mask.
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777)
                << std::oct << (after.st_mode & 07777);
            EXPECT_EQ(aclBytesOf(list), aclBefore) << "the list's ACL";
            ++total;
        }
        const QStringList rest =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_EQ(rest, QStringList{QStringLiteral("vurmalo.pont")});
    }
}

// A game that died holding its lock, made under a umask that lets nobody else read: the lock is
// still readable by the other accounts of the folder, so bela's game sees at once that its owner
// has ended and takes it over instead of watching it for the stale time.
TEST_F(AccountsShareTest, ADeadGamesLockIsReadableByTheFolder) {
    const QByteArray path = folder("dead", 02775);
    const QDir dir(QFile::decodeName(path));
    put(path + "/vurmalo.pont", formatDefault(), anna.uid, players, 0664);
    const ChildResult died = runAs(
        anna,
        [&dir]() -> std::string {
            TopListLock lock(dir);
            if (lock.lock().has_value() || !lock.holdsLockFile()) {
                return "not locked";
            }
            // Ends without letting go, as a game killed in a save does.
            _exit(0);
        },
        077);
    ASSERT_TRUE(died.ran);
    struct stat left = {};
    ASSERT_EQ(stat((path + "/vurmalo.pont.lock").constData(), &left), 0);
    EXPECT_EQ(left.st_mode & 0777, 0644u) << std::oct << (left.st_mode & 0777);
    EXPECT_EQ(left.st_gid, players);

    const ChildResult save =
        runAs(bela, [&dir] { return outcomeOf(TopListaFileKiiras(dir, listWith("Béla", "80"))); });
    ASSERT_TRUE(save.ran);
    EXPECT_EQ(save.answer, "");
    EXPECT_LT(save.took, atOnce) << "the dead game's lock was watched";
    EXPECT_FALSE(QFile::exists(QFile::decodeName(path + "/vurmalo.pont.lock")));
}

// The cases with time bounds, run alone.
class AccountsShareTiming : public AccountsShareTest {};

// anna's lock file in everyone's sticky folder names a game of another computer that has died;
// bela's games may read it but not remove it. The first of bela's games watches it for the stale
// time and goes on under the list's record lock; every later game of this boot, each a process
// of its own, knows it from bela's runtime folder and goes on at once. The lock file stays.
TEST_F(AccountsShareTiming, ADeadLockThatMayNotBeRemovedCostsItsWaitOncePerBoot) {
    const QByteArray path = folder("sticky", 0755);
    put(path + "/vurmalo.pont", formatDefault(), 0, players, 0666);
    const SystemId otherComputer{"0f0f0f0f-0000-4000-8000-000000000000", thisSystem().pidNamespace};
    const QByteArray dead =
        ownerLines(4242, QSysInfo::machineHostName().toUtf8(), otherComputer, 7);
    put(path + "/vurmalo.pont.lock", dead, anna.uid, anna.ownGroup, 0644);
    ASSERT_EQ(chmod(path.constData(), 01777), 0);
    const QByteArray runtime = folder("runtime-bela", 0700);
    ASSERT_EQ(chown(runtime.constData(), bela.uid, bela.ownGroup), 0);

    const QDir dir(QFile::decodeName(path));
    const auto game = [&dir, &runtime]() -> std::string {
        qputenv("XDG_RUNTIME_DIR", runtime);
        TopListLock lock(dir);
        if (const std::optional<QString> held = lock.lock()) {
            return held->toStdString();
        }
        return lock.holdsListLock() && !lock.holdsLockFile() ? "" : "not the list's lock alone";
    };
    const ChildResult first = runAs(bela, game);
    ASSERT_TRUE(first.ran);
    EXPECT_EQ(first.answer, "");
    EXPECT_GE(first.took, staleAfter);
    for (int later = 0; later < 2; ++later) {
        SCOPED_TRACE(later);
        const ChildResult next = runAs(bela, game);
        ASSERT_TRUE(next.ran);
        EXPECT_EQ(next.answer, "");
        EXPECT_LT(next.took, std::chrono::seconds(2)) << "the dead lock was watched again";
    }
    EXPECT_EQ(bytesOf(path + "/vurmalo.pont.lock"), dead);
}

}  // namespace
}  // namespace vurmalo
