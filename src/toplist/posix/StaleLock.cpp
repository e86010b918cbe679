#include "toplist/posix/StaleLock.h"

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
    // Another system's lock, one that names nobody (an older game's not yet written, as a network
    // folder may show it, or no lock file of this game) or one that this game may not read.
    return watched >= staleAfter;
}

}  // namespace vurmalo
