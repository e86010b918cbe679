#!/usr/bin/env bash
# The desktop session ends while the closing window holds a typed name: through the session
# manager (a save request, then "die"), through SIGTERM and through SIGHUP. Each time the name
# is saved as Enter would save it and the game ends with status 0. In mid-game nothing is saved
# and the game ends with 0 as well. Last, under openbox, the player cancels a logout after the
# save request: back in the closing window from the main window, or in a new one opened after the
# first was closed, Enter keeps the one row saved.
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
    SM_LOG=$TEST_WORK/session-manager-$1.log
    rm -f "$TEST_WORK/ready"
    "$session_manager" "$TEST_WORK/ready" >"$SM_LOG" 2>&1 &
    SM_PID=$!
    E2E_HELPER_PIDS+=("$SM_PID")
    retry_file() { [[ -s $TEST_WORK/ready ]]; }
    local deadline=$((SECONDS + 10))
    until retry_file; do
        ((SECONDS < deadline)) || fail "the session manager did not start: $(cat "$SM_LOG")"
        sleep 0.05
    done
    export SESSION_MANAGER
    SESSION_MANAGER=$(cat "$TEST_WORK/ready")
}

# wait_for_log LINE: waits until the session manager has logged the line.
wait_for_log() {
    local deadline=$((SECONDS + 10))
    until grep -q "^$1\$" "$SM_LOG"; do
        ((SECONDS < deadline)) || fail "the session manager did not log \"$1\": $(cat "$SM_LOG")"
        sleep 0.05
    done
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
    closing=$(wait_window_of "$GAME_PID" "$TOPLIST_TITLE" 10) ||
        fail "Kilépés did not open the closing window"
    focus_window "$closing"
    xdotool key --delay 40 Z s oacute f i
    # The session ends only once the game has every key: it waits for events again.
    wait_game_idle 10 || fail "the game did not settle after the typed name"
}

expect_ended_with_list() {
    wait_game_exit 15
    [[ $GAME_STATUS == 0 ]] || fail "$1: the game ended with status $GAME_STATUS"
    printf "$2" >"$TEST_WORK/expected.pont"
    cmp "$TEST_WORK/expected.pont" "$GAME_DIR/vurmalo.pont" || {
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
        kill -"$how" "$GAME_PID"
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
        kill -"$how" "$GAME_PID"
    fi
    expect_ended_with_list "$how in mid-game" "$LIST"
done

# A logout that the player cancels after the save request, on a desktop with a window manager.
# The closing window holds "Ödön" on place 3 with the total -3 of a lost round. The save request
# saves the row; the player then goes on in one of two ways and presses Enter in the closing
# window: the list keeps one row of Ödön, and Dóra stays.
#   back: clicks the main window and comes back to the closing window through the window manager;
#   reopened: closes the closing window by the window manager's close (Alt+F4, the title bar's
#   close button's action) and opens it again with "Kilépés".
readonly ROOM='"Anna","30","B\xe9la","25","Csaba","-5","D\xf3ra","-6","Elek","-7"\r\n'
readonly WITH_ODON='"Anna","30","B\xe9la","25","\xd6d\xf6n","-3","Csaba","-5","D\xf3ra","-6"\r\n'
readonly PICTURE_X=30 PICTURE_Y=30

cancelled_logout() {
    local way=$1 closing
    printf "$ROOM" >"$GAME_DIR/vurmalo.pont"
    start_session_manager "cancelled-$way"
    start_game
    activate_window "$GAME_WIN"
    lose_round
    click "$GAME_WIN" $KILEPES_X $KILEPES_Y
    closing=$(wait_window_of "$GAME_PID" "$TOPLIST_TITLE" 10) ||
        fail "$way: Kilépés did not open the closing window"
    wait_active "$closing" 10 || fail "$way: the closing window did not become active"
    xdotool key --delay 40 shift+odiaeresis d odiaeresis n
    wait_game_idle 10 || fail "$way: the game did not settle after the typed name"
    grep -q '^registered ' "$SM_LOG" || fail "$way: the game did not register: $(cat "$SM_LOG")"
    kill -USR2 "$SM_PID"
    wait_for_log 'save done, success yes'
    wait_for_log 'shutdown cancelled sent'
    printf "$WITH_ODON" >"$TEST_WORK/expected.pont"
    cmp -s "$TEST_WORK/expected.pont" "$GAME_DIR/vurmalo.pont" || {
        od -c "$GAME_DIR/vurmalo.pont" >&2
        fail "$way: the save request did not save the row of Ödön"
    }
    note "$way: the save request saved the row, the logout was cancelled"
    game_alive || fail "$way: the game ended with the cancelled logout"
    case $way in
        back)
            click "$GAME_WIN" $PICTURE_X $PICTURE_Y
            wait_active "$GAME_WIN" 10 || fail "a click did not activate the main window"
            activate_window "$closing"
            note "back from the main window"
            ;;
        reopened)
            activate_window "$closing"
            xdotool key alt+F4
            wait_window_gone "$TOPLIST_TITLE" 10 ||
                fail "the window manager's close did not close the closing window"
            game_alive || fail "the game ended with the closing window's close"
            cmp -s "$TEST_WORK/expected.pont" "$GAME_DIR/vurmalo.pont" ||
                fail "the closing window's close changed the list"
            activate_window "$GAME_WIN"
            click "$GAME_WIN" $KILEPES_X $KILEPES_Y
            closing=$(wait_window_of "$GAME_PID" "$TOPLIST_TITLE" 10) ||
                fail "Kilépés did not open the closing window again"
            wait_active "$closing" 10 || fail "the new closing window did not become active"
            note "the closing window closed by the window manager and opened again"
            ;;
    esac
    xdotool key Return
    expect_ended_with_list "$way: Enter after the cancelled logout" "$WITH_ODON"
    wait "$SM_PID" || fail "$way: the session manager failed: $(cat "$SM_LOG")"
    unset SESSION_MANAGER
}

start_openbox
for way in back reopened; do
    cancelled_logout "$way"
done
note "passed"
