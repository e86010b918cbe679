#include "toplist/posix/DeadLockMemory.h"

#include "toplist/posix/LockOwner.h"

#include <QRandomGenerator>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

namespace vurmalo {

namespace {

// What one remembered lock file takes at most: its key is short, its lines are short.
constexpr qsizetype memoryBytes = 4096;

// The game's own folder in the player's runtime folder, made for this account alone where it is
// missing; nothing where the runtime folder is unset, not absolute, not this account's or open to
// others, or where what stands at the name is not this account's private folder.
[[nodiscard]] std::optional<QByteArray> memoryFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.startsWith('/')) {
        return std::nullopt;
    }
    const auto ownPrivateFolder = [](const QByteArray& path) {
        struct stat info = {};
        return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
               info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    };
    if (!ownPrivateFolder(runtime)) {
        return std::nullopt;
    }
    const QByteArray folder = runtime + "/vurmalo";
    (void)mkdir(folder.constData(), 0700);
    if (!ownPrivateFolder(folder)) {
        return std::nullopt;
    }
    return folder;
}

// The name of the memory of one lock folder: its device and inode, numbers only.
[[nodiscard]] std::optional<QByteArray> memoryFile(const QByteArray& lockFolder) {
    struct stat info = {};
    if (stat(lockFolder.constData(), &info) != 0) {
        return std::nullopt;
    }
    const std::optional<QByteArray> folder = memoryFolder();
    if (!folder) {
        return std::nullopt;
    }
    return *folder + "/dead-lock-" + QByteArray::number(static_cast<quint64>(info.st_dev), 16) +
           '-' + QByteArray::number(static_cast<quint64>(info.st_ino), 16);
}

// What the memory holds for a lock seen so: the boot too, should the runtime folder outlast it.
[[nodiscard]] QByteArray entryFor(const QByteArray& seen) {
    return thisSystem().boot + '\n' + seen;
}

}  // namespace

bool rememberedDead(const QByteArray& folder, const QByteArray& seen) {
    const std::optional<QByteArray> name = memoryFile(folder);
    if (!name) {
        return false;
    }
    const int fd = open(name->constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    QByteArray bytes(memoryBytes, '\0');
    const ssize_t got = read(fd, bytes.data(), static_cast<std::size_t>(bytes.size()));
    struct stat info = {};
    const bool own = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
    close(fd);
    bytes.truncate(got < 0 ? 0 : got);
    return own && bytes == entryFor(seen);
}

void rememberDead(const QByteArray& folder, const QByteArray& seen) {
    const std::optional<QByteArray> name = memoryFile(folder);
    if (!name) {
        return;
    }
    // Written whole under another name, then put in place, so that no game reads half of it.
    const QByteArray fresh =
        *name + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    const int fd =
        open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    const QByteArray entry = entryFor(seen);
    const bool written =
        write(fd, entry.constData(), static_cast<std::size_t>(entry.size())) == entry.size();
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(fresh.constData(), name->constData()) != 0) {
        unlink(fresh.constData());
    }
}

}  // namespace vurmalo
