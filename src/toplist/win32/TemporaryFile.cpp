#include "toplist/win32/TemporaryFile.h"

#include <QRandomGenerator>

#include <algorithm>
#include <utility>

namespace vurmalo {

namespace {

// The random part of a temporary name: a 64-bit number in 13 digits of base 36, zeros in front.
constexpr qsizetype randomDigits = 13;
constexpr char temporarySuffix[] = ".tmp";

[[nodiscard]] QString temporaryName(const QString& target) {
    const QString digits = QString::number(QRandomGenerator::global()->generate64(), 36)
                               .rightJustified(randomDigits, u'0');
    return target + u'.' + digits + QLatin1String(temporarySuffix);
}

// Whether a name of the folder is a temporary name of the target's file name.
[[nodiscard]] bool isTemporaryName(const QString& name, const QString& targetName) {
    const QString prefix = targetName + u'.';
    if (name.size() != prefix.size() + randomDigits + 4 || !name.startsWith(prefix) ||
        !name.endsWith(QLatin1String(temporarySuffix))) {
        return false;
    }
    const QString middle = name.mid(prefix.size(), randomDigits);
    return std::all_of(middle.begin(), middle.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
    });
}

// The full name of a file, for a relative name the folder the game runs in now; the name as it
// is where it has no full name.
[[nodiscard]] std::wstring fullName(const std::wstring& name) {
    const DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return name;
    }
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) {
        return name;
    }
    full.resize(written);
    return full;
}

// Marks the open file for deletion when its last handle closes, or takes the mark off.
[[nodiscard]] bool markForDeletion(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof(disposition)) != 0;
}

}  // namespace

TemporaryFile::TemporaryFile(const QString& target)
    : target_(wideName(target)), name_(wideName(temporaryName(target))) {
    file_ = FileHandle(CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A file system that keeps no mark leaves the file to the removal of leftovers.
    if (file_.valid()) {
        (void)markForDeletion(file_.get(), true);
    }
}

TemporaryFile::~TemporaryFile() {
    if (file_.valid()) {
        (void)markForDeletion(file_.get(), true);
        file_.close();
    }
    if (!placed_) {
        (void)DeleteFileW(name_.c_str());
    }
}

bool TemporaryFile::keep() {
    if (!markForDeletion(file_.get(), false)) {
        const DWORD error = GetLastError();
        // A file system without the mark has nothing to take off.
        if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
            error != ERROR_INVALID_FUNCTION) {
            return false;
        }
    }
    return file_.close();
}

bool TemporaryFile::replaceTarget(bool targetExists) {
    if (targetExists) {
        // The new file takes the list's place and keeps the list's ACL, attributes and creation
        // time. Where the list went meanwhile, the new file is moved to its name.
        // Given as full names: Wine refuses relative ones here (ERROR_DIRECTORY).
        if (ReplaceFileW(fullName(target_).c_str(), fullName(name_).c_str(), nullptr,
                         REPLACEFILE_WRITE_THROUGH, nullptr, nullptr) != 0) {
            placed_ = true;
            return true;
        }
        if (GetLastError() != ERROR_FILE_NOT_FOUND) {
            return false;
        }
    }
    placed_ = MoveFileExW(name_.c_str(), target_.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    return placed_;
}

void removeLeftoverTemporaries(const QString& target) {
    const qsizetype slash = target.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : target.left(slash + 1);
    const QString targetName = target.mid(slash + 1);
    WIN32_FIND_DATAW found = {};
    const std::wstring pattern = wideName(target + QStringLiteral(".*") + temporarySuffix);
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
                0 &&
            isTemporaryName(name, targetName)) {
            // Opened to no one else: a save that still writes its file keeps it open, and the
            // open fails. A save between its keep and its replacement holds the list's lock, as
            // the caller does, so none is at that step now.
            FileHandle left(
                CreateFileW(wideName(folder + name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
            left.close();
        }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
}

}  // namespace vurmalo
