#include "toplist/win32/TopListFileIo.h"

#include "toplist/TopListErrors.h"
#include "toplist/TopListFormat.h"
#include "toplist/win32/ErrorReason.h"
#include "toplist/win32/FileHandle.h"
#include "toplist/win32/TemporaryFile.h"
#include "toplist/win32/TopListLock.h"

#include <algorithm>
#include <utility>

// Every call takes the file's name as a wide-character string, so that a folder of any name is
// found; a relative name is found in the folder the game runs in at that moment.

namespace vurmalo {

namespace {

// What every game asks of a file that another game may hold, replace or delete meanwhile.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The most that one call reads or writes.
constexpr qsizetype largestChunk = 1024 * 1024;

// The outcome of the atomic save, and whether the list is to be written in place instead: the
// folder took no new file, or did not let the new file replace the old one.
struct AtomicSave {
    std::optional<FileError> error;
    bool inPlaceInstead = false;
};

[[nodiscard]] FileError failedWrite(DWORD error) {
    return writeError(QStringLiteral("az írás nem sikerült (%1)").arg(errorReason(error)));
}

[[nodiscard]] FileError replaceFailed(DWORD error) {
    return writeError(QStringLiteral("a mentés nem sikerült (%1)").arg(errorReason(error)));
}

[[nodiscard]] HANDLE openExisting(const QString& path, DWORD access) {
    return CreateFileW(wideName(path).c_str(), access, shareAll, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Writes all the bytes from the file's position; GetLastError tells why it failed.
[[nodiscard]] bool writeAll(HANDLE file, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const auto chunk = static_cast<DWORD>(std::min(bytes.size() - done, largestChunk));
        DWORD written = 0;
        if (WriteFile(file, bytes.constData() + done, chunk, &written, nullptr) == 0) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

// Reads up to the given number of bytes from the file's position; nothing where a read fails,
// and GetLastError tells why.
[[nodiscard]] std::optional<QByteArray> readUpTo(HANDLE file, qsizetype most) {
    QByteArray bytes(most, '\0');
    qsizetype done = 0;
    while (done < bytes.size()) {
        const auto chunk = static_cast<DWORD>(std::min(bytes.size() - done, largestChunk));
        DWORD got = 0;
        if (ReadFile(file, bytes.data() + done, chunk, &got, nullptr) == 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

// Puts what was written on the disk. A network folder may report only here that the share is
// full; a file system that cannot flush a file says so, and the save goes on.
[[nodiscard]] bool flushFile(HANDLE file) {
    if (FlushFileBuffers(file) != 0) {
        return true;
    }
    const DWORD error = GetLastError();
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
}

[[nodiscard]] bool seek(HANDLE file, qsizetype offset) {
    LARGE_INTEGER at = {};
    at.QuadPart = offset;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

// Writes the bytes from the start of the open file and cuts the file to their length.
[[nodiscard]] bool writeWhole(HANDLE file, const QByteArray& bytes) {
    return seek(file, 0) && writeAll(file, bytes) && SetEndOfFile(file) != 0 && flushFile(file);
}

// Writes the whole file into a temporary file that then replaces the old one, so the file on
// disk is always either the old list or the new one, never a half-written one.
[[nodiscard]] AtomicSave saveAtomically(const QString& path, const QByteArray& bytes, bool exists) {
    // A list that this user may not write stays as it is, even where the folder would let a new
    // file take its place: a list the player made read-only is respected, and one that another
    // program holds open against writers is left to it.
    if (exists) {
        const FileHandle probe(openExisting(path, GENERIC_WRITE));
        if (!probe.valid()) {
            return {writeError(
                QStringLiteral("nem módosítható (%1)").arg(errorReason(GetLastError())))};
        }
    }
    TemporaryFile file(path);
    if (!file.valid()) {
        const DWORD error = GetLastError();
        return {writeError(QStringLiteral("nem hozható létre (%1)").arg(errorReason(error))),
                error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT};
    }
    if (!writeAll(file.handle(), bytes) || !flushFile(file.handle())) {
        return {failedWrite(GetLastError())};
    }
    if (!file.keep()) {
        return {failedWrite(GetLastError())};
    }
    // A refused replacement leaves the old file as it was.
    if (!file.replaceTarget(exists)) {
        return {replaceFailed(GetLastError()), true};
    }
    return {};
}

// Puts the old content back after a write that the file system refused to complete. The disk
// may refuse this as well; the file then shows what it can.
void putBack(HANDLE file, const QByteArray& old) {
    (void)writeWhole(file, old);
}

// Writes the list into the file itself, for a folder that lets this user change the file but not
// replace it. The file stays the same file, so it keeps its ACL and attributes. The new bytes go
// over the old ones, then the file is cut to their length and flushed: a save broken off at any
// point leaves the old list, or the new one followed by the rest of the old, which the reader
// does not read past the tenth item. Where the write, the flush or the close fails, the old
// content is put back. It is never created here, so nothing in the folder changes but the list.
[[nodiscard]] std::optional<FileError> writeInPlace(const QString& path, const QByteArray& bytes) {
    FileHandle file(openExisting(path, GENERIC_READ | GENERIC_WRITE));
    if (!file.valid() && GetLastError() == ERROR_ACCESS_DENIED) {
        // A list this user may write but not read cannot be put back, but it is still written.
        file = FileHandle(openExisting(path, GENERIC_WRITE));
    }
    if (!file.valid()) {
        return writeError(
            QStringLiteral("nem nyitható meg írásra (%1)").arg(errorReason(GetLastError())));
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return writeError(QStringLiteral("nem közönséges fájl"));
    }
    LARGE_INTEGER size = {};
    std::optional<QByteArray> old;
    if (GetFileSizeEx(file.get(), &size) != 0 && size.QuadPart <= maxTopListFileSize) {
        old = readUpTo(file.get(), static_cast<qsizetype>(size.QuadPart));
    }
    if (!writeWhole(file.get(), bytes)) {
        const DWORD error = GetLastError();
        if (old) {
            putBack(file.get(), *old);
        }
        return failedWrite(error);
    }
    if (!file.close()) {
        const DWORD error = GetLastError();
        // The handle is closed all the same; the file is opened once more to put the old list
        // back.
        const FileHandle again(openExisting(path, GENERIC_WRITE));
        if (old && again.valid()) {
            putBack(again.get(), *old);
        }
        return failedWrite(error);
    }
    return std::nullopt;
}

}  // namespace

StoredBytes readTopListFile(const QString& path) {
    const DWORD attributes = GetFileAttributesW(wideName(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {{}, readError(QStringLiteral("nem létezik"))};
        }
        return {{}, readError(QStringLiteral("nem nyitható meg (%1)").arg(errorReason(error)))};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {{}, readError(directoryInTheWay())};
    }
    const FileHandle file(openExisting(path, GENERIC_READ));
    if (!file.valid()) {
        return {
            {},
            readError(QStringLiteral("nem nyitható meg (%1)").arg(errorReason(GetLastError())))};
    }
    // A device or a pipe of that name could block the read forever, so only a file is read.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return {{}, readError(QStringLiteral("nem közönséges fájl"))};
    }
    // One byte past the size or the limit, whichever is smaller, so that a larger file shows.
    LARGE_INTEGER size = {};
    std::optional<QByteArray> start;
    if (GetFileSizeEx(file.get(), &size) != 0) {
        start = readUpTo(
            file.get(),
            static_cast<qsizetype>(std::min<LONGLONG>(size.QuadPart, maxTopListFileSize)) + 1);
    }
    if (!start) {
        return {{},
                readError(QStringLiteral("olvasási hiba (%1)").arg(errorReason(GetLastError())))};
    }
    return {std::move(*start), std::nullopt};
}

std::optional<FileError> writeTopListBytes(const QString& path, const QByteArray& bytes,
                                           const TopListLock& lock) {
    const DWORD attributes = GetFileAttributesW(wideName(path).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return writeError(directoryInTheWay());
    }
    AtomicSave atomic = saveAtomically(path, bytes, exists);
    // Only an existing file is written in place, never made: a folder that takes no new file
    // keeps the reason of the failed save.
    if (atomic.inPlaceInstead && exists) {
        atomic.error = writeInPlace(path, bytes);
    }
    // With the lock file held no other game is between the steps of a save.
    if (!atomic.error && lock.holdsLockFile()) {
        removeLeftoverTemporaries(path);
    }
    return std::move(atomic.error);
}

}  // namespace vurmalo
