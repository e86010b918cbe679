#pragma once

#include "toplist/TopListStorage.h"
#include "toplist/posix/LockOwner.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <chrono>
#include <optional>

namespace vurmalo {

class LockWait;
struct LockFileState;

// How a game sees the lock files of the other games in a folder: the system it runs in, and
// whether their flocks reach it. A game sees them as the computer it runs on does; one that sees
// no flocks is as a game of another computer on a network folder that does not pass them on.
struct LockView {
    SystemId system = thisSystem();
    bool seesFlocks = true;
};

// Keeps games that share one top-list file from reading and writing it at the same moment, also
// games of other accounts and of other computers on a network folder. Two locks are taken, for
// one file operation and never while a window waits for the player:
// - the lock file "vurmalo.pont.lock" next to the list, which holds across computers on network
//   folders and names its owner. It is written whole under a name of its own first and then
//   linked to its name, so that no game ever sees it empty or half written; while its game waits
//   for the record lock, the game rewrites its last line every second, so that a lock file that
//   stays unchanged for the stale time really is dead; and a dead one is moved aside before it is
//   removed, so that a game removes only the very file it judged;
// - a record lock on the list file itself, which every game takes where it can open the list.
// A game that cannot use the lock file (the folder takes no new file, something else stands in
// its place, or a dead game's lock file is there and this account may not remove it) goes on
// under the record lock alone, and is still kept apart from every other game, since they all
// take the record lock too.
class TopListLock {
public:
    // How long taking the lock waits at most: long enough to watch a stale lock of another
    // computer for its stale time.
    static constexpr std::chrono::milliseconds longestWait = longestLockWait;

    // How often a game that holds the lock file while it waits shows that it lives: well within
    // the stale time.
    static constexpr std::chrono::milliseconds aliveEvery{1'000};

    explicit TopListLock(const QDir& dir, LockView view = {});
    // Lets go of both locks.
    ~TopListLock();
    TopListLock(const TopListLock&) = delete;
    TopListLock& operator=(const TopListLock&) = delete;

    // Takes the locks, waiting at most the given time for another game to let go of them. When
    // one was held all that time, the reason for the error report of the file operation, and
    // neither is held.
    [[nodiscard]] std::optional<QString> lock(std::chrono::milliseconds wait = longestWait);
    // Whether the lock file next to the list is this game's.
    [[nodiscard]] bool holdsLockFile() const { return lockFile_ >= 0; }
    // Whether this game holds the record lock on the list file.
    [[nodiscard]] bool holdsListLock() const { return listFile_ >= 0; }

private:
    enum class Attempt { Taken, HeldByAnother, Unusable };
    // What a look at a lock file that another game made concluded.
    enum class Verdict { Live, Gone, Removed, DeadButKept, NotALockFile };
    void release();
    [[nodiscard]] Attempt createLockFile();
    [[nodiscard]] Attempt createInPlace();
    [[nodiscard]] bool shareAndWriteOwner(int fd, const QByteArray& path);
    [[nodiscard]] Verdict judgeExistingLock() const;
    [[nodiscard]] Verdict removeDeadLock(const LockFileState& judged) const;
    void showAlive();
    [[nodiscard]] std::optional<QString> lockListFile(std::chrono::steady_clock::time_point end,
                                                      LockWait& shown);

    LockView view_;
    QByteArray folderPath_;
    QByteArray listPath_;
    QByteArray lockPath_;
    // What this game's lock file holds: its process, its system and a number of this lock alone.
    QByteArray owner_;
    int lockFile_ = -1;
    int listFile_ = -1;
    // When the lock file last showed that this game lives.
    std::chrono::steady_clock::time_point shownAlive_;
};

}  // namespace vurmalo
