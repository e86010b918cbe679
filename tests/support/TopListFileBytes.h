#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

// The top-list file of a test directory, byte for byte.

inline constexpr char defaultFormBytes[] =
    "\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",5\r\n";
inline constexpr char savedDefaultBytes[] =
    "\"Vexo\",\"75\",\"Vexo\",\"50\",\"Vexo\",\"30\",\"Vexo\",\"15\",\"Vexo\",\"5\"\r\n";

[[nodiscard]] inline QString topListPath(const QDir& dir) {
    return dir.filePath(QStringLiteral("vurmalo.pont"));
}

[[nodiscard]] inline QByteArray readTopListBytes(const QDir& dir) {
    QFile file(topListPath(dir));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

[[nodiscard]] inline bool writeTopListBytes(const QDir& dir, const QByteArray& bytes) {
    QFile file(topListPath(dir));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
