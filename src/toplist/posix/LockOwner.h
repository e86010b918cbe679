#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace vurmalo {

// Which running system a process belongs to: the boot of its kernel and its process namespace.
// Two processes whose systems are equal see the same process numbers, so one can tell whether the
// other's process still runs. Cloned computers and containers often share a host name, but never
// a boot and a namespace.
struct SystemId {
    QByteArray boot;
    QByteArray pidNamespace;

    // Whether both parts are known: an unknown system is never taken for this one.
    [[nodiscard]] bool known() const { return !boot.isEmpty() && !pidNamespace.isEmpty(); }
    friend bool operator==(const SystemId&, const SystemId&) = default;
};

// Who made a lock file: the process number, the computer's name (for a person who looks into the
// file), and the system the number belongs to.
struct LockOwner {
    qint64 pid = 0;
    QByteArray host;
    SystemId system;
};

// The system this process runs in, read once.
[[nodiscard]] const SystemId& thisSystem();

// What this game's lock file holds: three lines, the process number, the computer's name with the
// boot and the process namespace, and a number of this lock alone. An older game reads the second
// line as the name of another computer.
[[nodiscard]] QByteArray ownerLines(qint64 pid, const QByteArray& host, const SystemId& system,
                                    quint64 token);

// The owner a lock file names, in this game's form or in an older game's (whose second line is
// the computer's name alone, so its system is unknown); nothing for anything else.
[[nodiscard]] std::optional<LockOwner> parseOwner(const QByteArray& bytes);

}  // namespace vurmalo
