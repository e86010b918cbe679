#include "toplist/TopListFile.h"

#include "toplist/TopListErrors.h"
#include "toplist/TopListFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace vurmalo {

namespace {

[[nodiscard]] QString topListPath(const QDir& dir) {
    return dir.filePath(QLatin1String(topListFileName));
}

[[nodiscard]] QString directoryInTheWay() {
    return QStringLiteral("ezen a néven egy mappa áll");
}

// The new file takes the old one's mode. QSaveFile copies the permissions itself, but it reads them
// as the running user's rights, so for root a read-only file would come back writable; the
// owner, group and other bits alone are the file's own mode.
void keepFileMode(QSaveFile& file, const QString& path) {
    const QFileInfo old(path);
    if (!old.exists()) {
        return;
    }
    constexpr QFileDevice::Permissions userRights =
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    // A mode that cannot be set leaves Qt's copy in place; the save itself goes on.
    file.setPermissions(old.permissions() & ~userRights);
}

// Whether this user may create a file in the folder of the list file (behind a link, of the file
// it points to): the temporary file of the atomic save needs that.
[[nodiscard]] bool folderTakesNewFiles(const QString& path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    return QFileInfo(QFileInfo(target.isEmpty() ? path : target).absolutePath()).isWritable();
}

// The outcome of the atomic save, and whether the folder was what stopped it: it took no new
// file, or it did not let the new file replace the old one (a sticky folder where the list
// belongs to another user, a list mounted on its own).
struct AtomicSave {
    std::optional<FileError> error;
    bool folderRefused = false;
};

// Writes the whole file through a temporary file that is renamed over the old one, so the file
// on disk is always either the old list or the new one, never a half-written one.
[[nodiscard]] AtomicSave saveAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {writeError(QStringLiteral("nem hozható létre (%1)").arg(file.errorString())),
                !folderTakesNewFiles(path)};
    }
    keepFileMode(file, path);
    // The explicit flush matters: a short write found only while committing would not stop
    // QSaveFile from renaming the cut-off file over the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {writeError(QStringLiteral("az írás nem sikerült (%1)").arg(reason))};
    }
    if (!file.commit()) {
        // A refused rename leaves the old file as it was and the temporary file removed.
        return {writeError(QStringLiteral("a mentés nem sikerült (%1)").arg(file.errorString())),
                file.error() == QFileDevice::RenameError};
    }
    return {};
}

// Writes the list into the file itself, for a folder that lets this user change the file but not
// replace it. The file stays the same file, so it keeps its owner, group and mode; but a save
// broken off midway leaves it cut short. It is never created here, so nothing in the folder
// changes but the list.
[[nodiscard]] std::optional<FileError> writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly)) {
        return writeError(QStringLiteral("nem nyitható meg írásra (%1)").arg(file.errorString()));
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return writeError(QStringLiteral("az írás nem sikerült (%1)").arg(file.errorString()));
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        return writeError(QStringLiteral("a mentés nem sikerült (%1)").arg(file.errorString()));
    }
    return std::nullopt;
}

// Saves atomically wherever the folder allows it, and otherwise writes the existing file in place.
[[nodiscard]] std::optional<FileError> writeTopListFile(const QDir& dir, const QByteArray& bytes) {
    const QString path = topListPath(dir);
    if (QFileInfo(path).isDir()) {
        return writeError(directoryInTheWay());
    }
    AtomicSave atomic = saveAtomically(path, bytes);
    // Only an ordinary file is written in place: a pipe of that name could block the write.
    if (atomic.folderRefused && QFileInfo(path).isFile()) {
        return writeInPlace(path, bytes);
    }
    return std::move(atomic.error);
}

}  // namespace

std::optional<FileError> FileMegletVizsgalat(const QDir& dir) {
    // An existing ordinary file is left alone, whatever it holds: it is not even opened.
    if (QFileInfo(topListPath(dir)).isFile()) {
        return std::nullopt;
    }
    return AlapTopListaKiiras(dir);
}

std::optional<FileError> AlapTopListaKiiras(const QDir& dir) {
    return writeTopListFile(dir, formatDefault());
}

TopListRead TopListaBeolvasas(const QDir& dir) {
    const QString path = topListPath(dir);
    const QFileInfo info(path);
    if (info.isDir()) {
        return {TopList{}, readError(directoryInTheWay())};
    }
    if (!info.exists()) {
        return {TopList{}, readError(QStringLiteral("nem létezik"))};
    }
    // A pipe or a device of that name could block the read forever, so only a file is opened.
    if (!info.isFile()) {
        return {TopList{}, readError(QStringLiteral("nem közönséges fájl"))};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {TopList{},
                readError(QStringLiteral("nem nyitható meg (%1)").arg(file.errorString()))};
    }
    const QByteArray bytes = file.read(maxTopListFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        return {TopList{}, readError(QStringLiteral("olvasási hiba (%1)").arg(file.errorString()))};
    }
    if (bytes.size() > maxTopListFileSize) {
        return {TopList{}, readError(QStringLiteral("túl nagy (több mint %1 MiB)")
                                         .arg(maxTopListFileSize / (1024 * 1024)))};
    }
    return parseTopList(bytes);
}

std::optional<FileError> TopListaFileKiiras(const QDir& dir, const TopList& list) {
    return writeTopListFile(dir, formatSaved(list));
}

}  // namespace vurmalo
