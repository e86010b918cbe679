#include "toplist/TopListFileIo.h"

#include "toplist/TopListErrors.h"
#include "toplist/TopListFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

// The outcome of the atomic save, and whether the folder was what stopped it: it took no new
// file, or it did not let the new file replace the old one (a sticky folder where the list
// belongs to another user, a list mounted on its own).
struct AtomicSave {
    std::optional<FileError> error;
    bool folderRefused = false;
};

[[nodiscard]] QString reasonOf(int error) {
    return qt_error_string(error);
}

[[nodiscard]] bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += written;
    }
    return true;
}

[[nodiscard]] QByteArray randomName(const QByteArray& target) {
    // The system's source: a forked process would repeat the numbers of Qt's global generator,
    // and so the names of the temporary files its parent's other children left.
    return target + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

// The folder of a file name, as a name that opens it.
[[nodiscard]] QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The temporary file of one save: an open file next to the target, without a name as long as the
// file system allows that, so that a save killed midway leaves nothing behind.
class TemporaryFile {
public:
    TemporaryFile(const QByteArray& target, mode_t mode) : target_(target) {
        // A file without a name is given one through /proc when it is complete.
        static const bool procFs = access("/proc/self/fd", F_OK) == 0;
        if (procFs) {
            fd_ = open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) {
                return;
            }
        }
        // A file system without unnamed files (network ones among them) gets a named one.
        constexpr int attempts = 100;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            name_ = randomName(target);
            fd_ = open(name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ >= 0 || errno != EEXIST) {
                return;
            }
        }
    }

    ~TemporaryFile() {
        if (fd_ >= 0) {
            close(fd_);
        }
        if (!name_.isEmpty()) {
            unlink(name_.constData());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] int fd() const { return fd_; }

    // Puts the complete file in the target's place; errno tells why when it fails.
    [[nodiscard]] bool replaceTarget() {
        if (name_.isEmpty()) {
            // Named and in place at once, so that a save killed in between leaves hardly a
            // moment for a stray file.
            if (!giveName() || rename(name_.constData(), target_.constData()) != 0) {
                return false;
            }
        } else {
            // A network file system may report a failed write only when the file is closed.
            const int closed = close(std::exchange(fd_, -1));
            if (closed != 0 || rename(name_.constData(), target_.constData()) != 0) {
                return false;
            }
        }
        name_.clear();
        return true;
    }

private:
    [[nodiscard]] bool giveName() {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        constexpr int attempts = 100;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const QByteArray name = randomName(target_);
            if (linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) ==
                0) {
                name_ = name;
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    QByteArray target_;
    QByteArray name_;
    int fd_ = -1;
};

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
    // The new file takes the old one's owner, group and other bits; a mode that cannot be set
    // leaves the save going on.
    if (exists) {
        (void)fchmod(file.fd(), old.st_mode & 0777);
    }
    if (!writeAll(file.fd(), bytes)) {
        return {writeError(QStringLiteral("az írás nem sikerült (%1)").arg(reasonOf(errno)))};
    }
    // On the disk before the name points at it; a file system without the sync still saves.
    (void)fsync(file.fd());
    if (!file.replaceTarget()) {
        // A refused replacement leaves the old file as it was.
        return {writeError(QStringLiteral("a mentés nem sikerült (%1)").arg(reasonOf(errno))),
                true};
    }
    return {};
}

// Writes the list into the file itself, for a folder that lets this user change the file but not
// replace it. The file stays the same file, so it keeps its owner, group and mode; but a save
// broken off midway leaves it cut short. It is never created here, so nothing in the folder
// changes but the list.
[[nodiscard]] std::optional<FileError> writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly)) {
        return writeError(QStringLiteral("nem nyitható meg írásra (%1)").arg(file.errorString()));
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return writeError(QStringLiteral("az írás nem sikerült (%1)").arg(file.errorString()));
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        return writeError(QStringLiteral("a mentés nem sikerült (%1)").arg(file.errorString()));
    }
    return std::nullopt;
}

}  // namespace

TopListRead readTopListFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return {TopList{}, readError(directoryInTheWay())};
    }
    if (!info.exists()) {
        return {TopList{}, readError(QStringLiteral("nem létezik"))};
    }
    // A pipe or a device of that name could block the read forever, so only a file is opened.
    if (!info.isFile()) {
        return {TopList{}, readError(QStringLiteral("nem közönséges fájl"))};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {TopList{},
                readError(QStringLiteral("nem nyitható meg (%1)").arg(file.errorString()))};
    }
    // One byte past the size or the limit, whichever is smaller: Qt sets aside room for all that
    // is asked before it reads, and a list is some 60 bytes.
    const QByteArray bytes = file.read(std::min<qint64>(file.size(), maxTopListFileSize) + 1);
    if (file.error() != QFileDevice::NoError) {
        return {TopList{}, readError(QStringLiteral("olvasási hiba (%1)").arg(file.errorString()))};
    }
    if (bytes.size() > maxTopListFileSize) {
        return {TopList{}, readError(QStringLiteral("túl nagy (több mint %1 MiB)")
                                         .arg(maxTopListFileSize / (1024 * 1024)))};
    }
    return parseTopList(bytes);
}

std::optional<FileError> writeTopListBytes(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isDir()) {
        return writeError(directoryInTheWay());
    }
    AtomicSave atomic = saveAtomically(followLinks(QFile::encodeName(path)), bytes);
    // Only an ordinary file is written in place: a pipe of that name could block the write.
    if (atomic.folderRefused && QFileInfo(path).isFile()) {
        return writeInPlace(path, bytes);
    }
    return std::move(atomic.error);
}

}  // namespace vurmalo
