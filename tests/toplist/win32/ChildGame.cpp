/*
 * Starts the child game program, found in this test program's own folder, with a quoted command
 * line and the given folder as its working directory, and keeps its process and thread handles. A
 * failed start leaves the handles zeroed, which started() reports and which the destructor and
 * exitCode skip. The destructor kills a child that still runs, then closes both handles.
 */
#include "ChildGame.h"

#include <QDir>

#include <array>
#include <string>

namespace {

// The child's program: next to this test program.
[[nodiscard]] QString childProgram() {
    std::array<wchar_t, 32768> own = {};
    const DWORD length = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
    const QString self = QString::fromWCharArray(own.data(), static_cast<qsizetype>(length));
    // Where the path has no backslash, slash is -1 and left(0) is empty, so the bare program name
    // is used.
    const qsizetype slash = self.lastIndexOf(u'\\');
    return self.left(slash + 1) + QStringLiteral("toplist_storage_child.exe");
}

[[nodiscard]] std::wstring wide(const QString& text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

}  // namespace

ChildGame::ChildGame(const QString& folder, const QString& arguments) {
    const QString program = childProgram();
    // The program path is quoted so spaces in it stay one word; command stays a mutable buffer
    // because CreateProcessW takes a writable command line.
    std::wstring command = wide(u'"' + program + QStringLiteral("\" ") + arguments);
    const std::wstring workingFolder = wide(QDir::toNativeSeparators(folder));
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    if (CreateProcessW(wide(program).c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       workingFolder.c_str(), &startup, &process_) == 0) {
        process_ = {};
    }
}

ChildGame::~ChildGame() {
    if (!started()) {
        return;
    }
    // A zero wait only asks whether the child has already ended.
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
        kill();
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

std::optional<DWORD> ChildGame::exitCode(DWORD waitMs) {
    DWORD code = 0;
    if (!started() || WaitForSingleObject(process_.hProcess, waitMs) != WAIT_OBJECT_0 ||
        GetExitCodeProcess(process_.hProcess, &code) == 0) {
        return std::nullopt;
    }
    return code;
}

void ChildGame::kill() {
    constexpr UINT killedCode = 9;
    TerminateProcess(process_.hProcess, killedCode);
    // Waiting here means the child has fully gone, and its files are released, before kill
    // returns.
    WaitForSingleObject(process_.hProcess, INFINITE);
}
