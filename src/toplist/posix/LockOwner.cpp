#include "toplist/posix/LockOwner.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <unistd.h>
#include <climits>

namespace vurmalo {

namespace {

// The kernel's number of this boot, a new random one at every start of the computer.
[[nodiscard]] QByteArray bootId() {
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readLine(64).trimmed();
}

// The process namespace, as the kernel names it ("pid:[4026531836]").
[[nodiscard]] QByteArray pidNamespace() {
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length =
        readlink("/proc/self/ns/pid", target.data(), static_cast<std::size_t>(target.size()));
    if (length <= 0 || length >= target.size()) {
        return {};
    }
    target.truncate(length);
    return target;
}

// A word without blanks, so that the second line splits back into its three parts.
[[nodiscard]] QByteArray word(const QByteArray& text) {
    QByteArray result = text.simplified();
    result.replace(' ', '_');
    return result;
}

}  // namespace

const SystemId& thisSystem() {
    static const SystemId system{word(bootId()), word(pidNamespace())};
    return system;
}

QByteArray ownerLines(qint64 pid, const QByteArray& host, const SystemId& system, quint64 token) {
    return QByteArray::number(pid) + '\n' + word(host) + ' ' + system.boot + ' ' +
           system.pidNamespace + '\n' + QByteArray::number(token, 36) + '\n';
}

std::optional<LockOwner> parseOwner(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    // Three lines, each ended: the number, the computer, this lock's own number, then nothing.
    if (lines.size() != 4 || !lines[3].isEmpty() || lines[2].isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 pid = lines[0].toLongLong(&ok);
    if (!ok || pid <= 0) {
        return std::nullopt;
    }
    const QList<QByteArray> computer = lines[1].split(' ');
    if (computer.size() == 3) {
        return LockOwner{pid, computer[0], {computer[1], computer[2]}};
    }
    if (computer.size() == 1) {
        return LockOwner{pid, computer[0], {}};
    }
    return std::nullopt;
}

}  // namespace vurmalo
