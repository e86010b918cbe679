#pragma once

#include <QByteArray>

namespace vurmalo {

// The dead lock files that this account may not remove (another account's in a sticky folder),
// remembered in the player's runtime folder ($XDG_RUNTIME_DIR, which lasts at most one boot), so
// that such a lock costs its wait once per folder and boot, not once in every game. A lock is
// known by its folder's device and inode and by what its file showed when it was judged (its
// identity, size, times and lines, and the boot); nothing of another account becomes a path.
// Without a runtime folder of this account's own nothing is remembered.

// Whether the lock file that the folder holds, seen as `seen`, was judged dead and kept.
[[nodiscard]] bool rememberedDead(const QByteArray& folder, const QByteArray& seen);
// Remembers that the lock file seen so in the folder is dead and may not be removed.
void rememberDead(const QByteArray& folder, const QByteArray& seen);

}  // namespace vurmalo
