#pragma once

#include <QByteArray>

#include <optional>

namespace vurmalo {

// A file's access ACL beyond its mode bits (named users and groups, and the mask), as text with
// numeric ids, so that two files' entries can be compared and one file's given to another.

// The entries of the open file, or of the file at the path: empty where it has none or its file
// system keeps no ACLs, nothing where they could not be read.
[[nodiscard]] std::optional<QByteArray> extendedAclOf(int fd);
[[nodiscard]] std::optional<QByteArray> extendedAclOf(const QByteArray& path);

// Gives the open file the entries read above; false where the file system or the rights refuse.
[[nodiscard]] bool setExtendedAcl(int fd, const QByteArray& entries);

}  // namespace vurmalo
