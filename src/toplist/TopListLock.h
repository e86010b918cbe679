#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

#include <chrono>
#include <optional>

namespace vurmalo {

// Keeps games that share one top-list file from reading and writing it at the same moment, also
// from several computers on a network folder. The lock is the file "vurmalo.pont.lock" next to
// the list, made by an exclusive create, holding the process number and the computer's name of
// its game; where the folder takes no new file, the list file itself is locked instead. It is held
// for one file operation, never while a window waits for the player.
class TopListLock {
public:
    // How old a lock of another computer must be to count as left by a game that crashed. A lock
    // of this computer counts so as soon as its game has ended. A save holds the lock for
    // milliseconds, on a slow network folder for well under a second.
    static constexpr std::chrono::milliseconds staleAfter{10'000};
    // How long taking the lock waits at most: long enough to take over a stale lock of another
    // computer.
    static constexpr std::chrono::milliseconds longestWait{12'000};

    // How the lock is held.
    enum class Kind {
        None,      // not taken, or there was no way to lock: the file operation goes on without
        LockFile,  // the lock file next to the list
        ListFile,  // a record lock on the list file itself, in a folder that takes no new file
    };

    explicit TopListLock(const QDir& dir);
    // Lets go of the lock.
    ~TopListLock();
    TopListLock(const TopListLock&) = delete;
    TopListLock& operator=(const TopListLock&) = delete;

    // Takes the lock, waiting at most the given time for another game to let go of it. When it was
    // held all that time, the reason for the error report of the file operation.
    [[nodiscard]] std::optional<QString> lock(std::chrono::milliseconds wait = longestWait);
    [[nodiscard]] Kind kind() const { return kind_; }

private:
    enum class Attempt { Taken, HeldByAnother, NoLockFile };
    [[nodiscard]] Attempt createLockFile();
    [[nodiscard]] Attempt writeOwner(int fd);
    [[nodiscard]] bool removeIfStale() const;
    [[nodiscard]] std::optional<QString> lockListFile(std::chrono::steady_clock::time_point end);

    QByteArray listPath_;
    QByteArray lockPath_;
    // What this game's lock file holds: its process number, its computer, and a number of this
    // lock alone.
    QByteArray owner_;
    int lockFile_ = -1;
    int listFile_ = -1;
    Kind kind_ = Kind::None;
};

}  // namespace vurmalo
