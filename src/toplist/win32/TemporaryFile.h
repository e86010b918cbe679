#pragma once

#include "toplist/win32/FileHandle.h"

#include <QString>

#include <string>

namespace vurmalo {

// The temporary file of one save: "<target>.<13 letters and digits>.tmp" next to the file it
// will replace, open to no other program. Until it is complete it is marked for deletion, so that
// Windows deletes it when a save is killed midway; a file left after all (a save killed between
// keeping it and the replacement, or a file system without the mark) a later save removes.
class TemporaryFile {
public:
    // Makes the file; handle() is not valid and GetLastError tells why where it cannot be made.
    explicit TemporaryFile(const QString& target);
    // A file that did not take the target's place is gone.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] HANDLE handle() const { return file_.get(); }
    [[nodiscard]] bool valid() const { return file_.valid(); }

    // Takes off the mark for deletion and closes the file, complete; false, with GetLastError
    // telling why, where either failed.
    [[nodiscard]] bool keep();
    // Puts the kept file in the target's place: ReplaceFileW for an existing target (which keeps
    // its ACL and attributes), MoveFileExW with write-through where there is none. False, with
    // GetLastError telling why, and the target as it was, where that failed.
    [[nodiscard]] bool replaceTarget(bool targetExists);

private:
    std::wstring target_;
    std::wstring name_;
    FileHandle file_;
    bool placed_ = false;
};

// Removes the temporary files that killed saves left next to the target: only those that no
// program holds open, so that the file of a save going on beside this one stays.
void removeLeftoverTemporaries(const QString& target);

}  // namespace vurmalo
