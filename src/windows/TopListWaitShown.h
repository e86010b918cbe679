#pragma once

#include "forms/BusyWait.h"

namespace vurmalo {

// While it lives, every file operation that waits for another game to let go of the top list
// shows the player the wait: the busy pointer over windows kept painted, and the words
// "Várakozás a toplistára: egy másik játék használja." for a screen reader, once a wait.
class TopListWaitShown {
public:
    TopListWaitShown();
    ~TopListWaitShown();
    TopListWaitShown(const TopListWaitShown&) = delete;
    TopListWaitShown& operator=(const TopListWaitShown&) = delete;

private:
    BusyWait busy_;
};

}  // namespace vurmalo
