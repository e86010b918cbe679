#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <optional>

// The user "nobody", whom a test running as root becomes where permission bits must count: they
// do not stop root.

namespace vurmalo::test {

struct NobodyIds {
    uid_t user = 0;
    gid_t group = 0;
};

// Nobody's user and main group; nothing where the system has no such user.
[[nodiscard]] inline std::optional<NobodyIds> nobodyIds() {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        return std::nullopt;
    }
    return NobodyIds{nobody->pw_uid, nobody->pw_gid};
}

// Gives up root for nobody in this process: no other groups, nobody's group, then nobody's user.
// False where that cannot be done. With the ids looked up before, it asks the system nothing, as a
// child between fork and exec must not.
[[nodiscard]] inline bool becomeNobody(const NobodyIds& ids) {
    return setgroups(0, nullptr) == 0 && setgid(ids.group) == 0 && setuid(ids.user) == 0;
}
[[nodiscard]] inline bool becomeNobody() {
    const std::optional<NobodyIds> ids = nobodyIds();
    return ids && becomeNobody(*ids);
}

}  // namespace vurmalo::test
