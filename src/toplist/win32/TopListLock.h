#pragma once

#include "toplist/TopListStorage.h"
#include "toplist/win32/FileHandle.h"

#include <QDir>
#include <QString>

#include <chrono>
#include <optional>
#include <string>

namespace vurmalo {

class LockWait;

// Keeps games that share one top-list file from reading and writing it at the same moment, also
// games of other accounts and of other computers on a network folder, by Windows' own means. Two
// locks are taken, for one file operation and never while a window waits for the player:
// - the lock file "vurmalo.pont.lock" next to the list, made new and deleted by Windows when its
//   handle closes: also when its game is killed, and when its computer leaves a network folder,
//   so no lock file outlives its game and none has to be judged stale. While its game holds it,
//   no other program may open it for deletion or writing. It names its owner's process and
//   computer for a person who looks into it;
// - an exclusive lock (LockFileEx) on one byte of the list far past anything a list holds, which
//   every game takes where it can open the list. Reads and writes of the list are not stopped by
//   it, and a game that cannot make the lock file (a folder that takes no new file) goes on under
//   this lock alone and is still kept apart from every other game.
class TopListLock {
public:
    explicit TopListLock(const QDir& dir);
    // Lets go of both locks.
    ~TopListLock();
    TopListLock(const TopListLock&) = delete;
    TopListLock& operator=(const TopListLock&) = delete;

    // Takes the locks, waiting at most the given time for another game to let go of them. When
    // one was held all that time, the reason for the error report of the file operation, and
    // neither is held.
    [[nodiscard]] std::optional<QString> lock(std::chrono::milliseconds wait = longestLockWait);
    // Whether the lock file next to the list is this game's.
    [[nodiscard]] bool holdsLockFile() const { return lockFile_.valid(); }
    // Whether this game holds the lock on the list file.
    [[nodiscard]] bool holdsListLock() const { return listFile_.valid(); }

private:
    enum class Attempt { Taken, HeldByAnother, Unusable };
    void release();
    [[nodiscard]] Attempt createLockFile();
    // What stands at the lock file's name, when making it failed with the error.
    [[nodiscard]] Attempt judgeExistingLock(DWORD createError) const;
    [[nodiscard]] std::optional<QString> lockListFile(std::chrono::steady_clock::time_point end,
                                                      LockWait& shown);

    std::wstring listName_;
    std::wstring lockName_;
    FileHandle lockFile_;
    FileHandle listFile_;
};

}  // namespace vurmalo
