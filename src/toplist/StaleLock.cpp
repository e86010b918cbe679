#include "toplist/StaleLock.h"

namespace vurmalo {

bool isStale(const LockSighting& seen, const SystemId& here,
             std::chrono::steady_clock::time_point firstSeen,
             std::chrono::steady_clock::time_point now) {
    if (seen.flock == FlockProbe::Held) {
        return false;
    }
    const auto watched = now - firstSeen;
    if (seen.owner && here.known() && seen.owner->system == here) {
        if (!seen.ownerRunning) {
            return true;
        }
        // The number runs, but nothing holds the file: a game that ended and whose number was
        // given to another program.
        if (seen.flock == FlockProbe::Free) {
            return watched >= unwrittenAfter;
        }
        return watched >= staleAfter;
    }
    if (!seen.owner && seen.readable) {
        // Made but not yet written, or not a lock file of this game.
        return watched >= unwrittenAfter;
    }
    // Another system's lock, or one this game may not read.
    return watched >= staleAfter;
}

}  // namespace vurmalo
