#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace vurmalo {

// The temporary file of one save: an open file next to the file it will replace, without a name
// as long as the file system allows that, so that a save killed midway leaves nothing behind;
// otherwise named "<target>.<13 letters and digits>.tmp", which a later save removes.
class TemporaryFile {
public:
    // Makes the file with the given mode, which the umask narrows; fd() is -1 and errno tells
    // why where it cannot be made.
    TemporaryFile(const QByteArray& target, mode_t mode);
    // A file that did not take the target's place is gone with its name.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    [[nodiscard]] int fd() const { return fd_; }

    // The three steps that put the complete file in the target's place; errno tells why one
    // failed, and the target is then as it was. A file without a name is named at the last
    // moment, so that a save killed before leaves nothing, and one killed after leaves a name
    // that the next save removes.
    [[nodiscard]] bool giveName();
    // Closes the file, so that an error the file system reports only then (network folders)
    // fails the save.
    [[nodiscard]] bool closeFile();
    [[nodiscard]] bool replaceTarget();

private:
    QByteArray target_;
    QByteArray name_;
    int fd_ = -1;
};

// Removes the temporary files that saves of the target killed midway left next to it: only those
// last written longer ago than any save can take, by the clock of the folder's file system (the
// time of the target, which the caller has just saved). A game that saves beside the caller (one
// under the record lock alone once the caller's replacement freed the list, or one on another
// computer of a network folder, whose locks this one may not see) keeps its live temporary file.
void removeLeftoverTemporaries(const QByteArray& target);

}  // namespace vurmalo
