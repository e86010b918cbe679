#include "toplist/LockWait.h"

#include <utility>

namespace vurmalo {

namespace {

// The program has one set of windows, so one set of handlers serves every wait.
LockWaitHandlers& handlers() {
    static LockWaitHandlers set;
    return set;
}

void call(const std::function<void()>& handler) {
    if (handler) {
        handler();
    }
}

}  // namespace

void setLockWaitHandlers(LockWaitHandlers handlers_) {
    handlers() = std::move(handlers_);
}

LockWait::LockWait() : start_(std::chrono::steady_clock::now()) {}

LockWait::~LockWait() {
    if (told_) {
        call(handlers().ended);
    }
}

void LockWait::retrying() {
    if (told_) {
        call(handlers().goesOn);
    } else if (std::chrono::steady_clock::now() - start_ >= lockWaitNoticeAfter) {
        told_ = true;
        call(handlers().started);
    }
}

}  // namespace vurmalo
