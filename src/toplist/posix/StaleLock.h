#pragma once

#include "toplist/posix/LockOwner.h"

#include <chrono>
#include <optional>

namespace vurmalo {

// How long another system's lock file must stay unchanged, watched by this game's own clock, to
// count as left by a game that crashed. A save holds the lock for milliseconds, on a slow network
// folder for well under a second.
inline constexpr std::chrono::milliseconds staleAfter{10'000};
// How long a lock file of this system whose number now belongs to another program (nothing holds
// its flock) must stay unchanged. A lock file that names no owner waits the stale time: a game
// writes its lock whole before it links it to its name, but an older game made it at its name and
// wrote it after, and other computers of an NFS folder see such a file empty until its owner
// closes it.
inline constexpr std::chrono::milliseconds unwrittenAfter{2'000};

// Whether another open file holds an flock on the lock file, as far as this game could tell.
enum class FlockProbe { Free, Held, Unsupported, NotOpened };

// What one game has seen of a lock file that another game made.
struct LockSighting {
    // The owner it names; none where it cannot be read, names nobody yet or is not a lock file.
    std::optional<LockOwner> owner;
    bool readable = false;
    FlockProbe flock = FlockProbe::NotOpened;
    // Whether the owner's process number runs, asked only where the owner's system is this one.
    bool ownerRunning = false;
};

// Whether the lock was left by a game that can no longer let go of it. A lock of this system is
// judged by its owner's process; any other only by how long this game has watched it unchanged
// (since firstSeen, by this game's steady clock), so that no two computers' clocks are compared.
[[nodiscard]] bool isStale(const LockSighting& seen, const SystemId& here,
                           std::chrono::steady_clock::time_point firstSeen,
                           std::chrono::steady_clock::time_point now);

}  // namespace vurmalo
