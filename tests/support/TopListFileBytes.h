#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

// The top-list file of a test directory, byte for byte.

inline constexpr char defaultFormBytes[] =
    "\"Vexo\",75,\"Vexo\",50,\"Vexo\",30,\"Vexo\",15,\"Vexo\",5\r\n";
inline constexpr char savedDefaultBytes[] =
    "\"Vexo\",\"75\",\"Vexo\",\"50\",\"Vexo\",\"30\",\"Vexo\",\"15\",\"Vexo\",\"5\"\r\n";

// The ten texts of the default list, as the two top-list windows show them: name 1, score 1, ...
[[nodiscard]] inline QStringList defaultListTexts() {
    return {QStringLiteral("Vexo"), QStringLiteral("75"),   QStringLiteral("Vexo"),
            QStringLiteral("50"),   QStringLiteral("Vexo"), QStringLiteral("30"),
            QStringLiteral("Vexo"), QStringLiteral("15"),   QStringLiteral("Vexo"),
            QStringLiteral("5")};
}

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
