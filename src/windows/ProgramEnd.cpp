/*
 * Keeps the first exit code asked for, then runs leave() at every end.
 */
#include "windows/ProgramEnd.h"

#include "forms/MessageBox.h"
#include "windows/Version.h"

namespace vurmalo {

void ProgramEnd::end(int exitCode) {
    // A later code never replaces the first one.
    if (!exitCode_) {
        exitCode_ = exitCode;
    }
    leave(exitCode);
}

void ProgramEnd::reportFileErrorAndEnd(QWidget* parent, const QString& message) {
    showMessageBox(parent, programName, message, MessageIcon::Stop);
    end(1);
}

}  // namespace vurmalo
