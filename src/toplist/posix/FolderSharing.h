#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <optional>

namespace vurmalo {

// How a file that the game makes in a folder is shared with the other accounts that may write
// the folder: read by all and written by the folder's group where the folder is group-writable,
// by everyone where everyone may write it, otherwise as the creator's umask made it.
struct Sharing {
    mode_t mode = 0;
    // The group the file must take: the folder's, where the group shares the folder.
    std::optional<gid_t> group;
};

// The sharing of a new top-list file. createdMode is the mode the creator's umask gave it.
[[nodiscard]] Sharing listSharing(mode_t folderMode, gid_t folderGroup, mode_t createdMode);
// The sharing of a new lock file: readable by everyone who may write the folder, written by its
// owner alone.
[[nodiscard]] Sharing lockSharing(mode_t folderMode, gid_t folderGroup, mode_t createdMode);

// One of the two rules above.
using SharingRule = Sharing (*)(mode_t folderMode, gid_t folderGroup, mode_t createdMode);

// Gives the new file open at fd, named path, the mode and group the rule asks of its folder. A
// mode or group the file system refuses leaves the file as it was made.
void shareNewFile(int fd, const QByteArray& path, SharingRule rule);

// Who may write a file: its owner, its group, its mode, and the entries of its access ACL (text
// with numeric ids, empty where it has none; nothing where they could not be read).
struct FileRights {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::optional<QByteArray> acl = QByteArray();
};

// Whether a replacement with these rights could change who may write the file. Only one that keeps
// the owner, the group, the mode and the ACL as they are is sure to keep every account's right,
// since this program cannot tell which groups another account is in.
[[nodiscard]] bool writersChange(const FileRights& old, const FileRights& replacement);

}  // namespace vurmalo
