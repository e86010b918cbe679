#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace vurmalo {

// The end of the program, handed to every window that can end it. main owns the one that ends
// the running program and hands it to the main window, which hands it on to the windows it opens.
class ProgramEnd {
public:
    ProgramEnd() = default;
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;
    virtual ~ProgramEnd() = default;

    // Ends the program at once with the exit code. The first code asked for is the one that
    // stays; before the event loop runs, main asks requested() and returns instead of starting it.
    void end(int exitCode);
    // The error report of a failed top-list file operation: a stop message, then the end with 1.
    void reportFileErrorAndEnd(QWidget* parent, const QString& message);

    [[nodiscard]] bool requested() const { return exitCode_.has_value(); }
    // The code of the first end asked for; 0 while none was.
    [[nodiscard]] int exitCode() const { return exitCode_.value_or(0); }

private:
    // What an end does; it runs at every end asked for.
    virtual void leave(int exitCode) = 0;

    std::optional<int> exitCode_;
};

}  // namespace vurmalo
