#include "toplist/posix/LockOwner.h"
#include "toplist/posix/StaleLock.h"

#include <QList>

#include <gtest/gtest.h>

#include <string>

namespace vurmalo {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const SystemId here{"boot-a", "pid:[4026531836]"};

// Owners as the lock file names them, each on another system than the last: this one, a cloned
// computer with the same host name and another boot, a container of this computer (same boot,
// its own process namespace), a computer that says nothing of its system (an older game).
const LockOwner sameSystem{4242, "gep", here};
const LockOwner clonedComputer{4242, "gep", {"boot-b", "pid:[4026531836]"}};
const LockOwner container{4242, "gep", {"boot-a", "pid:[4026532001]"}};
const LockOwner olderGame{4242, "gep", {}};

struct StaleCase {
    const char* what;
    std::optional<LockOwner> owner;
    bool readable;
    FlockProbe flock;
    bool ownerRunning;
    milliseconds watched;
    bool stale;
};

// Only a lock of this very system is judged by its owner's process; every other lock, however
// old its file says it is, by how long this game has watched it unchanged.
TEST(StaleLockTest, OnlyThisSystemsLocksAreJudgedByTheirProcess) {
    const milliseconds justSeen{0};
    const milliseconds almostUnwritten = unwrittenAfter - milliseconds(1);
    const milliseconds almostStale = staleAfter - milliseconds(1);
    const StaleCase cases[] = {
        {"this system, its game ended, just seen", sameSystem, true, FlockProbe::Free, false,
         justSeen, true},
        {"this system, its game ended, no flock here", sameSystem, true, FlockProbe::Unsupported,
         false, justSeen, true},
        {"this system, its game holds the flock", sameSystem, true, FlockProbe::Held, true,
         staleAfter * 5, false},
        {"this system, held even though the number is gone", sameSystem, true, FlockProbe::Held,
         false, justSeen, false},
        {"this system, its number runs, no flock on it, just seen", sameSystem, true,
         FlockProbe::Free, true, almostUnwritten, false},
        {"this system, its number runs, no flock on it, watched long enough", sameSystem, true,
         FlockProbe::Free, true, unwrittenAfter, true},
        {"this system, its number runs, no flocks here", sameSystem, true, FlockProbe::Unsupported,
         true, almostStale, false},
        {"this system, its number runs, no flocks here, watched long enough", sameSystem, true,
         FlockProbe::Unsupported, true, staleAfter, true},
        {"cloned computer with the same name, number not running here", clonedComputer, true,
         FlockProbe::Free, false, justSeen, false},
        {"cloned computer, almost stale", clonedComputer, true, FlockProbe::Free, false,
         almostStale, false},
        {"cloned computer, watched unchanged for the stale time", clonedComputer, true,
         FlockProbe::Free, false, staleAfter, true},
        {"container of this computer, number not running here", container, true, FlockProbe::Free,
         false, almostStale, false},
        {"container of this computer, watched for the stale time", container, true,
         FlockProbe::Free, false, staleAfter, true},
        {"container of this computer, its game holds the flock", container, true, FlockProbe::Held,
         false, staleAfter * 5, false},
        {"an older game that names its computer only", olderGame, true, FlockProbe::Free, false,
         almostStale, false},
        {"an older game, watched for the stale time", olderGame, true, FlockProbe::Free, false,
         staleAfter, true},
        {"no owner written yet, just made", std::nullopt, true, FlockProbe::Free, false,
         almostUnwritten, false},
        {"no owner seen, as an NFS folder shows an older game's lock until it is closed",
         std::nullopt, true, FlockProbe::Free, false, almostStale, false},
        {"no owner written, watched for the stale time", std::nullopt, true, FlockProbe::Free,
         false, staleAfter, true},
        {"not readable for this account", std::nullopt, false, FlockProbe::NotOpened, false,
         almostStale, false},
        {"not readable, watched for the stale time", std::nullopt, false, FlockProbe::NotOpened,
         false, staleAfter, true},
    };
    const Clock::time_point firstSeen = Clock::now();
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        LockSighting seen;
        seen.owner = c.owner;
        seen.readable = c.readable;
        seen.flock = c.flock;
        seen.ownerRunning = c.ownerRunning;
        EXPECT_EQ(isStale(seen, here, firstSeen, firstSeen + c.watched), c.stale);
    }
}

// A system this game cannot identify (no /proc) is never taken for the owner's, even where both
// say nothing: their process numbers cannot be compared.
TEST(StaleLockTest, AnUnknownSystemIsNeverThisOne) {
    const SystemId unknown{};
    LockSighting seen;
    seen.owner = olderGame;
    seen.readable = true;
    seen.flock = FlockProbe::Free;
    const Clock::time_point firstSeen = Clock::now();
    EXPECT_FALSE(isStale(seen, unknown, firstSeen, firstSeen));
    EXPECT_TRUE(isStale(seen, unknown, firstSeen, firstSeen + staleAfter));
}

struct OwnerCase {
    const char* what;
    QByteArray bytes;
    std::optional<LockOwner> owner;
};

// The owner's lines as this game writes them, as an older game wrote them, and what is no lock.
TEST(StaleLockTest, OwnerLinesReadBack) {
    const QByteArray written = ownerLines(4242, "iskola gep 3", here, 123456789);
    const OwnerCase cases[] = {
        {"this game's own lines, a host name with blanks", written,
         LockOwner{4242, "iskola_gep_3", here}},
        {"an older game's lines", "4242\ngep\nt0k3n\n", LockOwner{4242, "gep", {}}},
        {"empty", "", std::nullopt},
        {"not ended", "4242\ngep\nt0k3n", std::nullopt},
        {"no number", "x\ngep\nt0k3n\n", std::nullopt},
        {"a number of nothing", "0\ngep\nt0k3n\n", std::nullopt},
        {"a line too many", "4242\ngep\nt0k3n\nmore\n", std::nullopt},
        {"two words of a system", "4242\ngep boot\nt0k3n\n", std::nullopt},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<LockOwner> owner = parseOwner(c.bytes);
        ASSERT_EQ(owner.has_value(), c.owner.has_value());
        if (owner) {
            EXPECT_EQ(owner->pid, c.owner->pid);
            EXPECT_EQ(owner->host, c.owner->host);
            EXPECT_EQ(owner->system, c.owner->system);
        }
    }
    // An older game reads the second line as the name of another computer.
    EXPECT_EQ(written.split('\n').size(), 4);
}

// This process's own system is known where /proc is: the boot's number and the namespace.
TEST(StaleLockTest, ThisSystemIsKnown) {
    EXPECT_TRUE(thisSystem().known());
    EXPECT_EQ(thisSystem().boot.size(), 36) << thisSystem().boot.toStdString();
    EXPECT_TRUE(thisSystem().pidNamespace.startsWith("pid:["))
        << thisSystem().pidNamespace.toStdString();
}

}  // namespace
}  // namespace vurmalo
