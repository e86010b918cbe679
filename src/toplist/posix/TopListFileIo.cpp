#include "toplist/posix/TopListFileIo.h"

#include "toplist/TopListErrors.h"
#include "toplist/TopListFormat.h"
#include "toplist/TopListPath.h"
#include "toplist/posix/ErrorReason.h"
#include "toplist/posix/FileAcl.h"
#include "toplist/posix/FolderSharing.h"
#include "toplist/posix/TemporaryFile.h"
#include "toplist/posix/TopListLock.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

// The atomic save is made of plain system calls on the names as given rather than with
// QSaveFile: QSaveFile turns the folder into an absolute path, which Qt holds as UTF-8 text, so a
// folder whose name is not UTF-8 (a Latin-2 name, say) could not be saved into, and a folder
// renamed while the game runs would be looked for under its old name. Given a relative name, every
// call here finds the file in the folder the game runs in at that moment.

namespace vurmalo {

namespace {

// Following a chain of links stops here, as the system itself would with ELOOP.
constexpr int maxLinkDepth = 40;

// The name of the file that a save really replaces: the list, or where its link leads.
[[nodiscard]] QByteArray followLinks(QByteArray path) {
    for (int depth = 0; depth < maxLinkDepth; ++depth) {
        struct stat info = {};
        if (lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length =
            readlink(path.constData(), target.data(), static_cast<std::size_t>(target.size()));
        if (length <= 0 || length >= target.size()) {
            return path;
        }
        target.truncate(length);
        if (target.startsWith('/')) {
            path = target;
        } else {
            // A relative target counts from the folder of the link.
            const qsizetype slash = path.lastIndexOf('/');
            path = (slash < 0 ? QByteArray() : path.left(slash + 1)) + target;
        }
    }
    return path;
}

// The outcome of the atomic save, and whether the list is to be written in place instead: the
// folder took no new file, or did not let the new file replace the old one (a sticky folder
// where the list belongs to another user, a list mounted on its own), or the new file could not
// keep the owner, group, mode and ACL that say who may write the list.
struct AtomicSave {
    std::optional<FileError> error;
    bool inPlaceInstead = false;
};

// The reason in the game's own words: the system's text would be in English, or in whatever
// language the locale names.
[[nodiscard]] QString reasonOf(int error) {
    return errorReason(error);
}

[[nodiscard]] FileError failedWrite(int error) {
    return writeError(QStringLiteral("az írás nem sikerült (%1)").arg(reasonOf(error)));
}

[[nodiscard]] FileError replaceFailed(int error) {
    return writeError(QStringLiteral("a mentés nem sikerült (%1)").arg(reasonOf(error)));
}

// Writes all the bytes at the offset, going on after a short write; errno tells why it failed.
[[nodiscard]] bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = pwrite(fd, bytes.constData() + done,
                                       static_cast<std::size_t>(bytes.size() - done), done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        done += written;
    }
    return true;
}

// Puts what was written on the disk. A network folder may report only here that the share is
// full; a file system that cannot sync a file says so, and the save goes on.
[[nodiscard]] bool syncFile(int fd) {
    return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
}

// Puts the folder's new entry on the disk, so that a power cut cannot bring the old list back.
// The list is in place by then, so a folder that cannot be synced leaves the save as it is.
void syncFolder(const QByteArray& folder) {
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

// Gives the new file the old one's mode, group and ACL, and its owner where the saver may (root
// may; anyone else's new file stays his own). What cannot be kept is left as it is.
void keepRights(int fd, const FileRights& old) {
    (void)fchmod(fd, old.mode);
    struct stat made = {};
    if (fstat(fd, &made) == 0 && (made.st_uid != old.owner || made.st_gid != old.group)) {
        (void)fchown(fd, made.st_uid != old.owner ? old.owner : static_cast<uid_t>(-1),
                     made.st_gid != old.group ? old.group : static_cast<gid_t>(-1));
    }
    // Set last: the ACL's mask is the group's bits of the mode.
    if (old.acl && !old.acl->isEmpty()) {
        (void)setExtendedAcl(fd, *old.acl);
    }
}

[[nodiscard]] FileRights rightsOf(const struct stat& info, std::optional<QByteArray> acl) {
    return {info.st_uid, info.st_gid, info.st_mode & 0777, std::move(acl)};
}

// Writes the whole file into a temporary file that then replaces the old one, so the file on
// disk is always either the old list or the new one, never a half-written one.
[[nodiscard]] AtomicSave saveAtomically(const QByteArray& target, const QByteArray& bytes) {
    struct stat old = {};
    const bool exists = stat(target.constData(), &old) == 0;
    // A list that this user may not write stays as it is, even where the folder would let a new
    // file take its place: a file the player made read-only is respected.
    if (exists && access(target.constData(), W_OK) != 0) {
        return {writeError(QStringLiteral("nem módosítható (%1)").arg(reasonOf(errno)))};
    }
    // Until it takes the old file's mode, the new file is open to no one else.
    TemporaryFile file(target, exists ? 0600 : 0666);
    if (file.fd() < 0) {
        const int error = errno;
        return {writeError(QStringLiteral("nem hozható létre (%1)").arg(reasonOf(error))),
                error == EACCES || error == EPERM || error == EROFS};
    }
    if (exists) {
        const FileRights before = rightsOf(old, extendedAclOf(target));
        keepRights(file.fd(), before);
        // Whoever may write the list now must keep that right, and nobody may gain it: the owner
        // outside the list's group, the group, everyone, and the users and groups of its ACL.
        // Where the new file cannot keep all of it, the list is written in place.
        struct stat made = {};
        if (fstat(file.fd(), &made) != 0 ||
            writersChange(before, rightsOf(made, extendedAclOf(file.fd())))) {
            return {std::nullopt, true};
        }
    } else {
        // Shared as its folder is: with the folder's group, or with everyone.
        shareNewFile(file.fd(), target, listSharing);
    }
    if (!writeAll(file.fd(), bytes) || !syncFile(file.fd())) {
        return {failedWrite(errno)};
    }
    if (!file.giveName()) {
        return {replaceFailed(errno), true};
    }
    if (!file.closeFile()) {
        return {failedWrite(errno)};
    }
    // A refused replacement leaves the old file as it was.
    if (!file.replaceTarget()) {
        return {replaceFailed(errno), true};
    }
    syncFolder(folderOf(target));
    return {};
}

// The whole content of an open file, for putting it back after a failed write; nothing where it
// cannot be read or is larger than any list the reader takes.
[[nodiscard]] std::optional<QByteArray> contentOf(int fd, const struct stat& info) {
    if (info.st_size > maxTopListFileSize) {
        return std::nullopt;
    }
    QByteArray bytes(static_cast<qsizetype>(info.st_size), '\0');
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            pread(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done), done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        done += got;
    }
    return bytes;
}

// Puts the old content back after a write that the file system refused to complete: the same
// steps as the write, so a kill in between leaves the old list again. The disk may refuse these
// as well; the file then shows what it can.
void putBack(int fd, const QByteArray& old) {
    if (writeAll(fd, old) && ftruncate(fd, old.size()) == 0) {
        (void)fsync(fd);
    }
}

// Writes the list into the file itself, for a folder that lets this user change the file but not
// replace it. The file stays the same file, so it keeps its owner, group and mode. The new bytes
// go over the old ones, then the file is cut to their length and synced: a save broken off at any
// point leaves the old list, or the new one followed by the rest of the old, which the reader
// does not read past the tenth item. Where the sync or the close fails, the old content is put
// back. It is never created here, so nothing in the folder changes but the list.
[[nodiscard]] std::optional<FileError> writeInPlace(const QByteArray& target,
                                                    const QByteArray& bytes) {
    int fd = open(target.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        // A list this user may write but not read cannot be put back, but it is still written.
        fd = open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        return writeError(QStringLiteral("nem nyitható meg írásra (%1)").arg(reasonOf(errno)));
    }
    struct stat info = {};
    // Only an ordinary file is written in place: a pipe of that name could block the write.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return writeError(QStringLiteral("nem közönséges fájl"));
    }
    const std::optional<QByteArray> old = contentOf(fd, info);
    if (!writeAll(fd, bytes) || ftruncate(fd, bytes.size()) != 0 || !syncFile(fd)) {
        const int error = errno;
        if (old) {
            putBack(fd, *old);
        }
        close(fd);
        return failedWrite(error);
    }
    if (close(fd) != 0) {
        const int error = errno;
        // The file is closed all the same; it is opened once more to put the old list back.
        const int again = open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (old && again >= 0) {
            putBack(again, *old);
        }
        if (again >= 0) {
            close(again);
        }
        return failedWrite(error);
    }
    return std::nullopt;
}

// The start of an open file: one byte past its size or the limit, whichever is smaller, so that
// a file larger than the limit shows, while no more room is set aside than a list needs (some 60
// bytes). Nothing where the read fails; errno tells why.
[[nodiscard]] std::optional<QByteArray> readStart(int fd) {
    struct stat info = {};
    if (fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    QByteArray bytes(std::min<qsizetype>(info.st_size, maxTopListFileSize) + 1, '\0');
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            read(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

}  // namespace

StoredBytes readTopListFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return {{}, readError(directoryInTheWay())};
    }
    if (!info.exists()) {
        return {{}, readError(QStringLiteral("nem létezik"))};
    }
    // A pipe or a device of that name could block the read forever, so only a file is opened.
    if (!info.isFile()) {
        return {{}, readError(QStringLiteral("nem közönséges fájl"))};
    }
    // Opened and read with plain system calls, so that a failure leaves its errno for the reason.
    const int fd =
        open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {{}, readError(QStringLiteral("nem nyitható meg (%1)").arg(reasonOf(error)))};
    }
    std::optional<QByteArray> start = readStart(fd);
    const int error = errno;
    close(fd);
    if (!start) {
        return {{}, readError(QStringLiteral("olvasási hiba (%1)").arg(reasonOf(error)))};
    }
    return {std::move(*start), std::nullopt};
}

std::optional<FileError> writeTopListBytes(const QString& path, const QByteArray& bytes,
                                           const TopListLock& lock) {
    if (QFileInfo(path).isDir()) {
        return writeError(directoryInTheWay());
    }
    const QByteArray target = followLinks(QFile::encodeName(path));
    AtomicSave atomic = saveAtomically(target, bytes);
    // Only an ordinary file is written in place, never made: a folder that takes no new file
    // keeps the reason of the failed save.
    if (atomic.inPlaceInstead && QFileInfo(path).isFile()) {
        atomic.error = writeInPlace(target, bytes);
    } else if (atomic.inPlaceInstead && !atomic.error) {
        atomic.error = writeError(QStringLiteral("nem közönséges fájl"));
    }
    // With the lock file held no other game that uses it is saving; a game under the record lock
    // alone may be, since the replacement freed the list, and keeps its temporary file.
    if (!atomic.error && lock.holdsLockFile()) {
        removeLeftoverTemporaries(target);
    }
    return std::move(atomic.error);
}

}  // namespace vurmalo
