// A library that a test puts in front of the C library with LD_PRELOAD, so that one call fails
// for the files of one folder as a broken disk, a full share or an exhausted quota makes it fail:
//
//   VURMALO_FAIL_CALL    write (write, pwrite, pwrite64), fsync (fsync, fdatasync) or close
//   VURMALO_FAIL_ERROR   EIO, EDQUOT, ENOSPC, EINVAL or ENOTSUP
//   VURMALO_FAIL_FOLDER  the folder whose files fail: the ordinary files in it, the lock file
//                        "vurmalo.pont.lock" and the folder itself excepted
//   VURMALO_FAIL_LOG_FD  an open file that is told of every failure made, one line each: the
//                        call as above, the function and the file
//
// A failed write writes nothing; a failed fsync leaves what was written unsynced, as a file
// system that cannot put it on the disk does; a failed close does close the file, as Linux always
// does, and only reports the error, as a network file system does whose flush at closing failed.
// A close fails only for a file opened for writing. Every other call and every other file (the
// program's own output among them) goes to the C library untouched.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

enum class Call { None, Write, Fsync, Close };

struct Named {
    const char* name;
    int value;
};

constexpr Named calls[] = {
    {"write", static_cast<int>(Call::Write)},
    {"fsync", static_cast<int>(Call::Fsync)},
    {"close", static_cast<int>(Call::Close)},
};

constexpr Named errors[] = {
    {"EIO", EIO}, {"EDQUOT", EDQUOT}, {"ENOSPC", ENOSPC}, {"EINVAL", EINVAL}, {"ENOTSUP", ENOTSUP},
};

[[nodiscard]] int lookUp(const Named* table, std::size_t size, const char* name, int none) {
    for (std::size_t i = 0; name != nullptr && i < size; ++i) {
        if (std::strcmp(table[i].name, name) == 0) {
            return table[i].value;
        }
    }
    return none;
}

// The next definition of a function after this library's: the C library's, or a sanitizer's
// that wraps it.
template <typename Function>
[[nodiscard]] Function* next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t(int, const void*, size_t);
using PwriteFn = ssize_t(int, const void*, size_t, off_t);
using SyncFn = int(int);

struct Config {
    Call call = Call::None;
    int error = 0;
    std::string folder;
    int logFd = -1;
};

// What the environment asks for, read at the first call.
[[nodiscard]] const Config& config() {
    static const Config read = [] {
        Config c;
        c.call = static_cast<Call>(lookUp(calls, std::size(calls), std::getenv("VURMALO_FAIL_CALL"),
                                          static_cast<int>(Call::None)));
        c.error = lookUp(errors, std::size(errors), std::getenv("VURMALO_FAIL_ERROR"), 0);
        char resolved[PATH_MAX];
        const char* folder = std::getenv("VURMALO_FAIL_FOLDER");
        if (folder != nullptr && realpath(folder, resolved) != nullptr) {
            c.folder = resolved;
        }
        if (const char* log = std::getenv("VURMALO_FAIL_LOG_FD")) {
            c.logFd = std::atoi(log);
        }
        if (c.error == 0 || c.folder.empty()) {
            c.call = Call::None;
        }
        return c;
    }();
    return read;
}

// The name of the open file, as the kernel shows it: a file without a name yet (O_TMPFILE) and a
// removed one end in " (deleted)", which is cut off.
[[nodiscard]] std::string nameOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) {
        return {};
    }
    std::string name(target, static_cast<std::size_t>(length));
    constexpr std::string_view deleted = " (deleted)";
    if (name.ends_with(deleted)) {
        name.resize(name.size() - deleted.size());
    }
    return name;
}

// Whether a call on the file is to fail, and if so, tells the log.
[[nodiscard]] bool fails(Call call, const char* callName, int fd, const char* function) {
    const Config& c = config();
    if (c.call != call) {
        return false;
    }
    struct stat info = {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    if (call == Call::Close && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        return false;
    }
    const std::string name = nameOf(fd);
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos || name.compare(0, slash, c.folder) != 0 ||
        slash != c.folder.size() ||
        name.compare(slash + 1, std::string::npos, "vurmalo.pont.lock") == 0) {
        return false;
    }
    if (c.logFd >= 0) {
        const std::string line = std::string(callName) + ' ' + function + ' ' + name + '\n';
        static WriteFn* const realWrite = next<WriteFn>("write");
        (void)realWrite(c.logFd, line.data(), line.size());
    }
    return true;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
    static WriteFn* const real = next<WriteFn>("write");
    if (fails(Call::Write, "write", fd, "write")) {
        errno = config().error;
        return -1;
    }
    return real(fd, buffer, count);
}

// With a 64-bit off_t, pwrite and pwrite64 are one function under two names, and a program calls
// whichever its headers chose.
ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    static PwriteFn* const real = next<PwriteFn>("pwrite");
    if (fails(Call::Write, "write", fd, "pwrite")) {
        errno = config().error;
        return -1;
    }
    return real(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
    static PwriteFn* const real = next<PwriteFn>("pwrite64");
    if (fails(Call::Write, "write", fd, "pwrite64")) {
        errno = config().error;
        return -1;
    }
    return real(fd, buffer, count, offset);
}

int fsync(int fd) {
    static SyncFn* const real = next<SyncFn>("fsync");
    if (fails(Call::Fsync, "fsync", fd, "fsync")) {
        errno = config().error;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd) {
    static SyncFn* const real = next<SyncFn>("fdatasync");
    if (fails(Call::Fsync, "fsync", fd, "fdatasync")) {
        errno = config().error;
        return -1;
    }
    return real(fd);
}

int close(int fd) {
    static SyncFn* const real = next<SyncFn>("close");
    const bool failing = fails(Call::Close, "close", fd, "close");
    const int result = real(fd);
    if (failing && result == 0) {
        errno = config().error;
        return -1;
    }
    return result;
}

}  // extern "C"
