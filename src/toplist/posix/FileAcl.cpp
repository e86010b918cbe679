#include "toplist/posix/FileAcl.h"

#include <acl/libacl.h>
#include <sys/acl.h>

#include <cerrno>

namespace vurmalo {

namespace {

// A file system without ACLs: its files have their mode bits and nothing more.
[[nodiscard]] bool keepsNoAcls(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// The text of the ACL, which it frees. Numeric ids, so that no account database is asked and
// two files' texts are equal exactly when their entries are.
[[nodiscard]] std::optional<QByteArray> textOf(acl_t acl) {
    if (acl == nullptr) {
        return std::nullopt;
    }
    char* const text = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    acl_free(acl);
    if (text == nullptr) {
        return std::nullopt;
    }
    QByteArray entries(text);
    acl_free(text);
    return entries;
}

// extended is what acl_extended_fd or acl_extended_file said; read reads the whole ACL.
template <typename Read>
[[nodiscard]] std::optional<QByteArray> entriesIf(int extended, Read read) {
    if (extended == 0 || (extended < 0 && keepsNoAcls(errno))) {
        return QByteArray();
    }
    if (extended < 0) {
        return std::nullopt;
    }
    return textOf(read());
}

}  // namespace

std::optional<QByteArray> extendedAclOf(int fd) {
    return entriesIf(acl_extended_fd(fd), [fd] { return acl_get_fd(fd); });
}

std::optional<QByteArray> extendedAclOf(const QByteArray& path) {
    return entriesIf(acl_extended_file(path.constData()),
                     [&path] { return acl_get_file(path.constData(), ACL_TYPE_ACCESS); });
}

bool setExtendedAcl(int fd, const QByteArray& entries) {
    const acl_t acl = acl_from_text(entries.constData());
    if (acl == nullptr) {
        return false;
    }
    const bool set = acl_set_fd(fd, acl) == 0;
    acl_free(acl);
    return set;
}

}  // namespace vurmalo
