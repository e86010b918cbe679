#pragma once

#include "windows/ProgramEnd.h"

namespace vurmalo {

// The end of the running program: every window is hidden and the event loop is left with the
// exit code.
class ApplicationEnd final : public ProgramEnd {
private:
    void leave(int exitCode) override;
};

}  // namespace vurmalo
