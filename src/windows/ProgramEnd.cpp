#include "windows/ProgramEnd.h"

#include "forms/MessageBox.h"
#include "windows/Version.h"

#include <QApplication>
#include <QWidget>

#include <optional>

namespace vurmalo {
namespace {

std::optional<int> requestedExitCode;
std::function<void(int)> endHandler;

void endForReal(int exitCode) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    QCoreApplication::exit(exitCode);
}

}  // namespace

void endProgram(int exitCode) {
    if (!requestedExitCode) {
        requestedExitCode = exitCode;
    }
    if (endHandler) {
        endHandler(exitCode);
    } else {
        endForReal(exitCode);
    }
}

bool programEndRequested() {
    return requestedExitCode.has_value();
}

int programExitCode() {
    return requestedExitCode.value_or(0);
}

void setProgramEndHandler(std::function<void(int)> handler) {
    endHandler = std::move(handler);
    requestedExitCode.reset();
}

void reportFileErrorAndEnd(QWidget* parent, const QString& message) {
    showMessageBox(parent, programName, message, MessageIcon::Stop);
    endProgram(1);
}

}  // namespace vurmalo
