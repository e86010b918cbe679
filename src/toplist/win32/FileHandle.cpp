/*
 * Owns one Win32 file handle, with INVALID_HANDLE_VALUE as the empty state, passes it on by moving
 * and closes it once. It also converts paths for wide-character calls and compares two handles by
 * file identity.
 */
#include "toplist/win32/FileHandle.h"

#include <QDir>

#include <utility>

namespace vurmalo {

std::wstring wideName(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    // Valid because wchar_t is 16 bits on Windows, matching UTF-16 units one for one.
    return std::wstring(reinterpret_cast<const wchar_t*>(native.utf16()),
                        static_cast<std::size_t>(native.size()));
}

FileHandle::~FileHandle() {
    close();
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    }
    return *this;
}

bool FileHandle::valid() const {
    return handle_ != INVALID_HANDLE_VALUE;
}

bool FileHandle::close() {
    if (!valid()) {
        return true;
    }
    // The handle is emptied before CloseHandle runs, so a failed close is never retried and a
    // later close returns true.
    return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
}

bool sameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION first = {};
    BY_HANDLE_FILE_INFORMATION second = {};
    return GetFileInformationByHandle(a, &first) != 0 &&
           GetFileInformationByHandle(b, &second) != 0 &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace vurmalo
