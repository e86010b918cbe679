#pragma once

#include <QString>

#include <windows.h>

#include <optional>

// Another game, the program toplist_storage_child next to the test program, started in a folder
// with its arguments; killed when the object goes, if it still runs.
class ChildGame {
public:
    ChildGame(const QString& folder, const QString& arguments);
    ~ChildGame();
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    [[nodiscard]] bool started() const { return process_.hProcess != nullptr; }
    [[nodiscard]] DWORD processId() const { return process_.dwProcessId; }
    // Its exit code once it has ended within the time; nothing where it still runs.
    [[nodiscard]] std::optional<DWORD> exitCode(DWORD waitMs);
    // Ends it at once, as the task manager or a power cut would, and waits until it has gone.
    void kill();

private:
    PROCESS_INFORMATION process_ = {};
};
