#pragma once

#include <chrono>
#include <functional>

namespace vurmalo {

// What the program does while a file operation waits for another game to let go of the top
// list's lock: after a short while its windows show that the game is busy, and when the wait is
// over that it is not. The core only tells; it knows no window.
struct LockWaitHandlers {
    // Once in a wait, when it has lasted lockWaitNoticeAfter.
    std::function<void()> started;
    // At every retry after that, so that the windows can stay painted.
    std::function<void()> goesOn;
    // Once, when a wait that was told has ended, whether the lock was taken or not.
    std::function<void()> ended;
};

// How long a wait lasts before it is told.
inline constexpr std::chrono::milliseconds lockWaitNoticeAfter{500};

// Sets what the program does during a wait; empty handlers (the default) do nothing.
void setLockWaitHandlers(LockWaitHandlers handlers);

// One wait for the lock, from its start to its end: it tells the handlers when it has lasted
// long enough, and its end when it was told.
class LockWait {
public:
    LockWait();
    ~LockWait();
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // Before each pause of the wait.
    void retrying();

private:
    std::chrono::steady_clock::time_point start_;
    bool told_ = false;
};

}  // namespace vurmalo
