#include "toplist/posix/TemporaryFile.h"

#include "toplist/TopListPath.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

namespace vurmalo {

namespace {

// The random part of a temporary name: a 64-bit number in 13 digits of base 36, zeros in front.
constexpr qsizetype randomDigits = 13;
constexpr char temporarySuffix[] = ".tmp";
// Longer than any save's temporary file lives, from its last write to its rename: a save holds
// the list's lock, which other computers take for dead when it stays unchanged for seconds.
constexpr std::chrono::seconds longestSave = std::chrono::minutes(10);

[[nodiscard]] QByteArray randomName(const QByteArray& target) {
    // The system's source: a forked process would repeat the numbers of Qt's global generator,
    // and so the names of the temporary files its parent's other children left.
    const QByteArray digits = QByteArray::number(QRandomGenerator::system()->generate64(), 36)
                                  .rightJustified(randomDigits, '0');
    return target + '.' + digits + temporarySuffix;
}

// Whether a name in the target's folder is one of the target's temporary names.
[[nodiscard]] bool isTemporaryName(const QByteArray& name, const QByteArray& targetName) {
    const QByteArray prefix = targetName + '.';
    const QByteArray suffix(temporarySuffix);
    if (name.size() != prefix.size() + randomDigits + suffix.size() || !name.startsWith(prefix) ||
        !name.endsWith(suffix)) {
        return false;
    }
    const QByteArray digits = name.mid(prefix.size(), randomDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

TemporaryFile::TemporaryFile(const QByteArray& target, mode_t mode) : target_(target) {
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
        if (fd_ >= 0) {
            return;
        }
        if (errno != EEXIST) {
            name_.clear();
            return;
        }
    }
    name_.clear();
}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) {
        close(fd_);
    }
    if (!name_.isEmpty()) {
        unlink(name_.constData());
    }
}

bool TemporaryFile::giveName() {
    if (!name_.isEmpty()) {
        return true;
    }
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

bool TemporaryFile::closeFile() {
    return close(std::exchange(fd_, -1)) == 0;
}

bool TemporaryFile::replaceTarget() {
    if (rename(name_.constData(), target_.constData()) != 0) {
        return false;
    }
    name_.clear();
    return true;
}

void removeLeftoverTemporaries(const QByteArray& target) {
    // Times on a network folder come from its server, whose clock may differ from this
    // computer's; the list was written just now, so its time is the folder's now.
    struct stat saved = {};
    if (stat(target.constData(), &saved) != 0) {
        return;
    }
    const time_t oldest = saved.st_mtim.tv_sec - static_cast<time_t>(longestSave.count());
    const QByteArray folder = folderOf(target);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray targetName = slash < 0 ? target : target.mid(slash + 1);
    DIR* entries = opendir(folder.constData());
    if (entries == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryName(name, targetName)) {
            continue;
        }
        // Only ordinary files: a link or a folder of such a name is not a save's leftover.
        struct stat info = {};
        if (fstatat(dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_mtim.tv_sec < oldest) {
            (void)unlinkat(dirfd(entries), entry->d_name, 0);
        }
    }
    closedir(entries);
}

}  // namespace vurmalo
