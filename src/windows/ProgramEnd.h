#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vurmalo {

// Ends the program at once: every window is hidden and the event loop is left with the code.
// Before the event loop runs, main() asks programEndRequested() and returns instead of starting it.
void endProgram(int exitCode);
[[nodiscard]] bool programEndRequested();
[[nodiscard]] int programExitCode();

// Tests replace what ending the program does; an empty function restores the default.
void setProgramEndHandler(std::function<void(int)> handler);

// The error report of a failed top-list file operation: a stop message, then the program ends.
void reportFileErrorAndEnd(QWidget* parent, const QString& message);

}  // namespace vurmalo
