/*
 * Hooks a BusyWait to the start, continuation and end of a top-list lock wait for this object's
 * lifetime; the destructor clears the handlers so none reaches a destroyed object.
 */
#include "windows/TopListWaitShown.h"

#include "toplist/LockWait.h"

#include <QString>

namespace vurmalo {

namespace {

constexpr char16_t waitNews[] = u"Várakozás a toplistára: egy másik játék használja.";

}  // namespace

TopListWaitShown::TopListWaitShown() : busy_(QString::fromUtf16(waitNews)) {
    setLockWaitHandlers({
        .started = [this] { busy_.begin(); },
        .goesOn = [this] { busy_.goOn(); },
        .ended = [this] { busy_.end(); },
    });
}

TopListWaitShown::~TopListWaitShown() {
    setLockWaitHandlers({});
}

}  // namespace vurmalo
