/*
 * Runs a callback in a forked child that has taken other user and group ids, an optional umask and
 * a SIGALRM watchdog, and passes the callback's bytes back through a pipe. runAsNobody gives
 * runInChild the nobody account with no extra groups and keeps the answer only when the child
 * exited with status 0.
 */
#include "ChildProcess.h"

#include "Nobody.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace vurmalo {

ChildResult runInChild(const ChildIds& ids, std::optional<mode_t> umaskBits,
                       std::chrono::seconds watchdog, const std::function<QByteArray()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Left uncaught, SIGALRM ends the child, which the parent reads as hung. A watchdog of
        // zero seconds sets no alarm.
        alarm(static_cast<unsigned>(watchdog.count()));
        // The groups must change before the user: once root is given up, setgroups and setgid
        // would be refused.
        if (setgroups(ids.groups.size(), ids.groups.data()) != 0 || setgid(ids.group) != 0 ||
            setuid(ids.user) != 0) {
            _exit(3);
        }
        if (umaskBits) {
            umask(*umaskBits);
        }
        const QByteArray answer = work();
        const bool written = write(pipeEnds[1], answer.constData(),
                                   static_cast<std::size_t>(answer.size())) == answer.size();
        _exit(written ? 0 : 4);
    }
    // Closing the parent's write end lets read return 0 once the child exits; otherwise the loop
    // would never end.
    close(pipeEnds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        result.answer.append(buffer, got);
    }
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return {};
    }
    result.took = std::chrono::steady_clock::now() - started;
    result.hung = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    result.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

std::optional<QByteArray> runAsNobody(std::chrono::seconds watchdog,
                                      const std::function<QByteArray()>& work) {
    const std::optional<test::NobodyIds> nobody = test::nobodyIds();
    if (!nobody) {
        return std::nullopt;
    }
    const ChildResult child =
        runInChild({nobody->user, nobody->group, {}}, std::nullopt, watchdog, work);
    if (!child.ran) {
        return std::nullopt;
    }
    return child.answer;
}

}  // namespace vurmalo
