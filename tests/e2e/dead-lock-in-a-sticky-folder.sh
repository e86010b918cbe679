#!/usr/bin/env bash
# A folder that every account may write, sticky (mode 1777, as a shared folder of a school server
# often is), holds a list of root's that everyone may write (0666). anna's game dies in a save and
# leaves its lock file, which bela may not remove: the sticky bit keeps another account's file.
# bela's game then saves all the same, under the list's record lock, within the lock's bound
# (12 s), pausing while it waits rather than spinning; anna's lock file stays. Once with the lock
# as anna's game made it, which bela may read: its owner's process has ended on this system, so
# bela's game goes on at once. Once with anna's lock made unreadable to others (0600): bela's game
# can tell nothing of it and watches it unchanged for the stale time first.
#
# anna's game dies truly in its save: another program holds a record lock on the list, so the
# game, having made its lock file, waits for the list, and is killed then.
source "$(dirname "$0")/lib.sh"
need_accounts
command -v python3 >/dev/null || fail "missing tool: python3"
e2e_begin "$@"
use_hungarian_keyboard
start_openbox
make_account anna
make_account bela

GAME_DIR=$TEST_WORK/shared
mkdir -m 1777 "$GAME_DIR"
readonly LIST=$GAME_DIR/vurmalo.pont LOCK=$GAME_DIR/vurmalo.pont.lock
# The total box is empty until a round ends, which counts as 0: place 3 of this list.
readonly ROOM='"Anna","30","B\xe9la","25","D\xf3ra","-5","Ede","-10","Feri","-20"\r\n'
readonly SAVED='"Anna","30","B\xe9la","25","Bori","","D\xf3ra","-5","Ede","-10"\r\n'
# How long taking the lock waits at most, and what the test allows beyond it for the rest of the
# step (drawing a window, a busy machine).
readonly LOCK_BOUND_MS=12000 SLACK_MS=3000
# A lock judged by its owner's process is taken over at once; one watched for the stale time
# (10 s) would take longer than this.
readonly AT_ONCE_MS=6000

# hold_record_lock: another program holds a write lock on the whole list (a POSIX record lock,
# which the games' own record locks honour) until release_record_lock.
hold_record_lock() {
    rm -f "$TEST_WORK/held"
    python3 -c '
import fcntl, signal, sys
f = open(sys.argv[1], "r+b")
fcntl.lockf(f, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
signal.pause()
' "$LIST" "$TEST_WORK/held" &
    HOLDER_PID=$!
    E2E_HELPER_PIDS+=("$HOLDER_PID")
    local deadline=$((SECONDS + 10))
    until [[ -e $TEST_WORK/held ]]; do
        ((SECONDS < deadline)) || fail "the record lock on the list was not taken"
        sleep 0.05
    done
}
release_record_lock() {
    kill "$HOLDER_PID"
    wait "$HOLDER_PID" || true
}

# anna_dies_in_a_save: anna's game presses Enter in its closing window while the list is held;
# once its lock file names its process, the game is killed. The list stays as it was.
anna_dies_in_a_save() {
    start_game anna
    open_closing_window
    xdotool type --delay 40 Anna
    hold_record_lock
    xdotool key Return
    local deadline=$((SECONDS + 10))
    until [[ -f $LOCK && $(stat -c %U "$LOCK") == "$(account anna)" &&
        $(head -n 1 "$LOCK" 2>/dev/null) == "$GAME_PID" ]]; do
        ((SECONDS < deadline)) || fail "anna's game made no lock file of its own in its save"
        sleep 0.02
    done
    kill -KILL "$GAME_PID"
    wait_game_exit 10
    [[ $GAME_STATUS == 137 ]] || fail "anna's game ended with $GAME_STATUS, not by the kill"
    release_record_lock
    expect_file "$ROOM" "anna's killed save changed the list"
}

# Each case: how anna's lock file is left (its mode, or "as-made"), and the most the opening of
# bela's closing window (its activation reads the list under the lock) may take.
cases=(
    "as-made $AT_ONCE_MS"
    "0600 $((LOCK_BOUND_MS + SLACK_MS))"
)
for case in "${cases[@]}"; do
    read -r lock_mode open_limit_ms <<<"$case"
    rm -f "$LOCK"
    printf "$ROOM" >"$LIST"
    chown root:root "$LIST"
    chmod 0666 "$LIST"

    anna_dies_in_a_save
    [[ $lock_mode == as-made ]] || as_account anna chmod "$lock_mode" "$LOCK"
    cp -p "$LOCK" "$TEST_WORK/anna.lock"
    lock_stat=$(stat -c '%U %a %i %s %Y' "$LOCK")
    # The lock file as made is readable by everyone who may write the folder.
    if as_account bela cat "$LOCK" >/dev/null 2>&1; then
        [[ $lock_mode == as-made ]] || fail "bela may read anna's $lock_mode lock"
    else
        [[ $lock_mode != as-made ]] || fail "bela may not read anna's lock as her game made it"
    fi
    note "$lock_mode: anna's game died in its save, its lock stays ($lock_stat)"

    start_game bela
    activate_window "$GAME_WIN"
    cpu_before=$(game_cpu_ms) busy_before=$(game_busy_ms)
    started=$EPOCHREALTIME
    click "$GAME_WIN" $KILEPES_X $KILEPES_Y
    closing=$(wait_window_of "$GAME_PID" "$TOPLIST_TITLE" 10) ||
        fail "$lock_mode: Kilépés did not open the closing window"
    wait_active "$closing" 10 || fail "$lock_mode: the closing window did not become active"
    wait_game_idle $(((LOCK_BOUND_MS + SLACK_MS) / 1000)) ||
        fail "$lock_mode: the closing window's read was still busy after the lock's bound"
    opened_ms=$(elapsed_ms "$started")
    xdotool type --delay 40 Bori
    cpu_at_enter=$(game_cpu_ms) busy_at_enter=$(game_busy_ms)
    entered=$EPOCHREALTIME
    save_and_end $(((LOCK_BOUND_MS + SLACK_MS) / 1000))
    saved_ms=$(elapsed_ms "$entered")
    total_ms=$(elapsed_ms "$started")
    cpu_ms=$((${GAME_CPU_MS:-$cpu_at_enter} - cpu_before))
    busy_ms=$((${GAME_BUSY_MS:-$busy_at_enter} - busy_before))
    note "$lock_mode: closing window ready in $opened_ms ms, saved $saved_ms ms after Enter;" \
        "in $total_ms ms the game used $cpu_ms ms of processor time, and its main thread" \
        "wanted a processor for $busy_ms ms"

    ((opened_ms <= open_limit_ms)) ||
        fail "$lock_mode: the closing window's read took $opened_ms ms (at most $open_limit_ms)"
    ((saved_ms <= LOCK_BOUND_MS + SLACK_MS)) ||
        fail "$lock_mode: the save took $saved_ms ms, beyond the lock's bound"
    # A game that spins while it waits wants a processor for the whole wait, however busy the
    # machine is; one that pauses between its tries only for moments. Half the time, and 1 s for
    # drawing the window, lie between the two.
    ((busy_ms * 2 <= total_ms + 2000)) ||
        fail "$lock_mode: the game wanted a processor for $busy_ms ms of $total_ms ms:" \
            "its wait does not pause"
    expect_file "$SAVED" "$lock_mode: bela's entry is not in the list"
    [[ $(stat -c '%U %G %a' "$LIST") == 'root root 666' ]] ||
        fail "$lock_mode: the list is now $(stat -c '%U %G %a' "$LIST"), not root's 0666"
    cmp -s "$TEST_WORK/anna.lock" "$LOCK" &&
        [[ $(stat -c '%U %a %i %s %Y' "$LOCK") == "$lock_stat" ]] ||
        fail "$lock_mode: anna's lock file changed or went"
    [[ $(ls -A "$GAME_DIR" | tr '\n' ' ') == 'vurmalo.pont vurmalo.pont.lock ' ]] ||
        fail "$lock_mode: the folder holds $(ls -A "$GAME_DIR")"
    note "$lock_mode: bela's entry saved, anna's lock untouched"
done
note "passed"
