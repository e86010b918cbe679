#pragma once

#include "windows/ProgramEnd.h"

namespace vurmalo {

// The end of the running program: every window is hidden and the event loop is left with the
// exit code.
class ApplicationEnd final : public ProgramEnd {
private:
    void leave(int exitCode) override;
};

// What main returns once the game's event loops have ended with the exit code. On Wayland the
// process ends right there, without the application object's teardown: Qt 6.8's Wayland client
// was seen to hang in it now and then (its display waits for its event thread, which waits in
// wl_display_read_events for a read that never comes), and the game, its windows gone, ran on
// for ever. By then the game has written all it keeps, so nothing is lost.
int exitCodeAfterEventLoop(int exitCode);

}  // namespace vurmalo
