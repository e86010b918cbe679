/*
 * Works out the mode and group a new top-list or lock file takes from its folder, and compares two
 * files' write rights. shared is the common rule, which listSharing and lockSharing call with
 * different write bits; shareNewFile stats the open file and its folder, asks the given rule, and
 * changes only what differs.
 */
#include "toplist/posix/FolderSharing.h"

#include "toplist/TopListPath.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vurmalo {

namespace {

constexpr mode_t readByAll = S_IRUSR | S_IRGRP | S_IROTH;

// A folder writable by everyone wins over a group-writable one. Example: createdMode 0644 in a
// 0775 folder under listSharing gives 0644|0444|0020 = 0664, with the folder's group.
[[nodiscard]] Sharing shared(mode_t folderMode, gid_t folderGroup, mode_t createdMode,
                             mode_t groupBits, mode_t everyoneBits) {
    // Keeps only the permission bits, dropping the file type and the setuid, setgid and sticky
    // bits.
    const mode_t created = createdMode & 0777;
    if ((folderMode & S_IWOTH) != 0) {
        return {created | readByAll | everyoneBits | groupBits, std::nullopt};
    }
    if ((folderMode & S_IWGRP) != 0) {
        return {created | readByAll | groupBits, folderGroup};
    }
    return {created, std::nullopt};
}

}  // namespace

Sharing listSharing(mode_t folderMode, gid_t folderGroup, mode_t createdMode) {
    return shared(folderMode, folderGroup, createdMode, S_IWGRP, S_IWOTH);
}

Sharing lockSharing(mode_t folderMode, gid_t folderGroup, mode_t createdMode) {
    // The lock is the owner's alone to write, whatever the umask allowed.
    Sharing sharing = shared(folderMode, folderGroup,
                             createdMode & ~static_cast<mode_t>(S_IWGRP | S_IWOTH), 0, 0);
    // shared never adds owner bits, and the umask may have taken them away.
    sharing.mode |= S_IRUSR | S_IWUSR;
    return sharing;
}

void shareNewFile(int fd, const QByteArray& path, SharingRule rule) {
    struct stat made = {};
    struct stat folder = {};
    // If either stat fails, the file stays as it was made.
    if (fstat(fd, &made) != 0 || stat(folderOf(path).constData(), &folder) != 0) {
        return;
    }
    const Sharing sharing = rule(folder.st_mode, folder.st_gid, made.st_mode);
    if (sharing.group && *sharing.group != made.st_gid) {
        (void)fchown(fd, static_cast<uid_t>(-1), *sharing.group);
    }
    if (sharing.mode != (made.st_mode & 0777)) {
        (void)fchmod(fd, sharing.mode);
    }
}

bool writersChange(const FileRights& old, const FileRights& replacement) {
    // An ACL that could not be read on either side counts as a change, so an unknown ACL is never
    // taken as equal.
    return replacement.owner != old.owner || replacement.group != old.group ||
           (replacement.mode & 0777) != (old.mode & 0777) || !old.acl || !replacement.acl ||
           *replacement.acl != *old.acl;
}

}  // namespace vurmalo
