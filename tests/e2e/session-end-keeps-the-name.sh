#!/usr/bin/env bash
# The desktop session ends while the closing window holds a typed name: through the session
# manager (a save request, then "die"), through SIGTERM and through SIGHUP. Each time the name
# is saved as Enter would save it and the game ends with status 0. In mid-game nothing is saved
# and the game ends with 0 as well.
#
#   session-end-keeps-the-name.sh GAME SESSION_MANAGER
source "$(dirname "$0")/lib.sh"
[[ $# -eq 2 ]] || fail "usage: $0 path-to-vurmalo path-to-e2e_session_manager"
session_manager=$(realpath -- "$2")
e2e_begin "$1"
use_hungarian_keyboard

readonly LIST='"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","-5","Ede","-10"\r\n'
# The total box is empty until a round ends, which counts as 0: place 4 of the list.
readonly SAVED='"Anna","30","B\xe9la","25","Csaba","5","Zs\xf3fi","","D\xf3ra","-5"\r\n'

# start_session_manager: a session manager of its own for the next game; sets SM_LOG and exports
# SESSION_MANAGER.
start_session_manager() {
    SM_LOG=$E2E_WORK/session-manager-$1.log
    rm -f "$E2E_WORK/ready"
    "$session_manager" "$E2E_WORK/ready" >"$SM_LOG" 2>&1 &
    SM_PID=$!
    E2E_HELPER_PIDS+=("$SM_PID")
    retry_file() { [[ -s $E2E_WORK/ready ]]; }
    local deadline=$((SECONDS + 10))
    until retry_file; do
        ((SECONDS < deadline)) || fail "the session manager did not start: $(cat "$SM_LOG")"
        sleep 0.05
    done
    export SESSION_MANAGER
    SESSION_MANAGER=$(cat "$E2E_WORK/ready")
}

# end_session_by_manager: the session manager ends the session; it has saw it through.
end_session_by_manager() {
    grep -q '^registered ' "$SM_LOG" || fail "the game did not register: $(cat "$SM_LOG")"
    kill -USR1 "$SM_PID"
    wait "$SM_PID" || fail "the session manager failed: $(cat "$SM_LOG")"
    grep -q '^save done, success yes$' "$SM_LOG" || fail "no successful save: $(cat "$SM_LOG")"
    grep -q '^die sent$' "$SM_LOG" || fail "no die: $(cat "$SM_LOG")"
    unset SESSION_MANAGER
}

# type_name_in_closing_window: "Kilépés", then the name "Zsófi" in the box of place 4.
type_name_in_closing_window() {
    click "$GAME_WIN" $KILEPES_X $KILEPES_Y
    local closing
    closing=$(wait_window_of "$E2E_GAME_PID" "$TOPLIST_TITLE" 10) ||
        fail "Kilépés did not open the closing window"
    focus_window "$closing"
    xdotool key --delay 40 Z s oacute f i
}

expect_ended_with_list() {
    wait_game_exit 15
    [[ $GAME_STATUS == 0 ]] || fail "$1: the game ended with status $GAME_STATUS"
    printf "$2" >"$E2E_WORK/expected.pont"
    cmp "$E2E_WORK/expected.pont" "$GAME_DIR/vurmalo.pont" || {
        od -c "$GAME_DIR/vurmalo.pont" >&2
        fail "$1: the list is not the expected bytes"
    }
    note "$1: ended with 0, the list as expected"
}

for how in manager TERM HUP; do
    printf "$LIST" >"$GAME_DIR/vurmalo.pont"
    [[ $how == manager ]] && start_session_manager "$how"
    start_game
    type_name_in_closing_window
    if [[ $how == manager ]]; then
        end_session_by_manager
    else
        kill -"$how" "$E2E_GAME_PID"
    fi
    expect_ended_with_list "$how with the name typed" "$SAVED"
done

for how in manager TERM; do
    printf "$LIST" >"$GAME_DIR/vurmalo.pont"
    [[ $how == manager ]] && start_session_manager "$how-mid-game"
    start_game
    if [[ $how == manager ]]; then
        end_session_by_manager
    else
        kill -"$how" "$E2E_GAME_PID"
    fi
    expect_ended_with_list "$how in mid-game" "$LIST"
done
note "passed"
