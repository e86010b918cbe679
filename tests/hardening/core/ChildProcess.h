#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace vurmalo {

// The ids a child process takes before its work: the user, the main group and the other groups,
// as a game of that account would run.
struct ChildIds {
    uid_t user = 0;
    gid_t group = 0;
    std::vector<gid_t> groups;
};

// What a child process did: whether it ran its work to the end, whether its watchdog had to end
// it, what it answered and how long it took.
struct ChildResult {
    bool ran = false;
    bool hung = false;
    QByteArray answer;
    std::chrono::steady_clock::duration took{};
};

// Runs the work in a forked process that has changed to the ids (which needs root) and to the
// umask where one is given, and reads back what the work answers. A watchdog ends a child that runs
// longer than the given time, so that a hang fails a test instead of stopping it.
[[nodiscard]] ChildResult runInChild(const ChildIds& ids, std::optional<mode_t> umaskBits,
                                     std::chrono::seconds watchdog,
                                     const std::function<QByteArray()>& work);

// Runs the work in a child process that has given up root for the user "nobody" (see
// runInChild), and gives back what the work answered; nothing where there is no such user or the
// child did not run its work to the end.
[[nodiscard]] std::optional<QByteArray> runAsNobody(std::chrono::seconds watchdog,
                                                    const std::function<QByteArray()>& work);

}  // namespace vurmalo
