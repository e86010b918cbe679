#pragma once

#include <QString>

#include <windows.h>

#include <string>

namespace vurmalo {

// A file's name as Windows' wide-character calls take it: UTF-16 with backslashes, so that
// accented and non-Latin folder names pass whole. A relative name stays relative, and is found in
// the folder the game runs in at the moment of the call.
[[nodiscard]] std::wstring wideName(const QString& path);

// An open handle of a file, closed when the object goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    [[nodiscard]] bool valid() const;
    [[nodiscard]] HANDLE get() const { return handle_; }
    // Closes the handle; false, with GetLastError telling why, where the system reported an error
    // only then (a network folder's late write error).
    bool close();

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Whether two handles are of the same file: the same volume and the same file number.
[[nodiscard]] bool sameFile(HANDLE a, HANDLE b);

}  // namespace vurmalo
