#!/usr/bin/env bash
# Run natively on Wayland (QT_QPA_PLATFORM=wayland set by the player, on Weston as a window on
# the private X server), Qt draws the title bars itself, with minimise, maximise and close
# buttons on every window. No click on any of them may end the game: each window is maximised
# and made normal again, closed, opened again and minimised, and the game runs on; the main
# window's close button, with no other window open, ends it with status 0. The buttons are
# found on a screenshot of the title bar.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
start_weston
shot=$TEST_WORK/shot.png
printf '%s' "$DEFAULT_FORM" >"$GAME_DIR/vurmalo.pont"
cp "$GAME_DIR/vurmalo.pont" "$TEST_WORK/before.pont"

start_wayland_game() {
    (cd "$GAME_DIR" && exec env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WESTON_SOCKET" \
        DISPLAY="$XWAYLAND_DISPLAY" "$GAME_BIN") >"$TEST_WORK/game.log" 2>&1 &
    GAME_PID=$!
    local role
    read -r role _ < <(wait_weston_window 'Vurmalo V1.1' 30) ||
        fail "the main window did not appear in weston"
    [[ $role == xdg_toplevel ]] || fail "the main window is a $role, not a Wayland window"
    note "the game runs on Wayland"
}

# client_area TITLE: sets LEFT TOP RIGHT BOTTOM to the shown window's client area; false while
# the compositor does not show it.
client_area() {
    local role
    read -r role LEFT TOP RIGHT BOTTOM < <(weston_window "$1") && [[ -n $role ]]
}

# find_buttons TITLE: finds the three buttons at the right end of the window's title bar, above
# its client area, on a screenshot. Sets MINIMISE_X, MAXIMISE_X, CLOSE_X and BUTTONS_Y.
find_buttons() {
    local spans
    three_buttons() {
        client_area "$1" || return 1
        park_pointer
        screenshot "$WESTON_WIN" "$shot"
        mapfile -t spans < <(ink_spans "$shot" $((RIGHT - 120)) $((TOP - 26)) 120 22)
        ((${#spans[@]} == 3))
    }
    retry 10 three_buttons "$1" || fail "no three buttons in the title bar of $1: ${spans[*]}"
    local first last centres=()
    for span in "${spans[@]}"; do
        read -r first last <<<"$span"
        centres+=($(((first + last) / 2)))
    done
    MINIMISE_X=${centres[0]} MAXIMISE_X=${centres[1]} CLOSE_X=${centres[2]}
    read -r first last < <(ink_spans "$shot" $((RIGHT - 120)) $((TOP - 26)) 120 22 rows | head -n 1)
    BUTTONS_Y=$(((first + last) / 2))
}

# still_running WHAT: the game must survive the click: it has handled it and waits for events.
still_running() {
    game_alive || fail "the game ended after $1: $(tail -n 3 "$TEST_WORK/game.log")"
    wait_game_idle 10 || fail "the game did not settle after $1"
}

# maximise_and_back TITLE WIDTH HEIGHT: the window grows to fill the desktop and goes back to
# its size of WIDTH x HEIGHT, through its maximise button.
maximise_and_back() {
    find_buttons "$1"
    grown() { client_area "$1" && ((RIGHT - LEFT > $2 + 100 && BOTTOM - TOP > $3 + 100)); }
    press_until "$MAXIMISE_X" "$BUTTONS_Y" grown "$@" || fail "$1 did not grow when maximised"
    still_running "maximising $1"
    find_buttons "$1"
    normal() { client_area "$1" && ((RIGHT - LEFT == $2 && BOTTOM - TOP == $3)); }
    press_until "$MAXIMISE_X" "$BUTTONS_Y" normal "$@" ||
        fail "$1 did not go back to $2 x $3: $((RIGHT - LEFT)) x $((BOTTOM - TOP))"
    still_running "making $1 normal again"
    note "$1: maximised and back"
}

# gone_after BUTTON TITLE: presses the button of the window's title bar; the window goes away
# and the game runs on.
gone_after() {
    find_buttons "$2"
    local x=$CLOSE_X
    [[ $1 == minimise ]] && x=$MINIMISE_X
    gone() { ! client_area "$1"; }
    press_until "$x" "$BUTTONS_Y" gone "$2" || fail "$2 is still shown after its $1 button"
    still_running "the $1 button of $2"
    note "$2: $1"
}

# open_from_main X Y TITLE: clicks a button of the main window at client coordinates; another
# click on a window already open would only raise it.
open_from_main() {
    client_area 'Vurmalo V1.1' || fail "the main window is not shown"
    shown() { [[ -n $(weston_window "$1") ]]; }
    press_until $((LEFT + $1)) $((TOP + $2)) shown "$3" || fail "$3 did not open"
}

readonly INFO_X=308 INFO_Y=148  # cmdOpenInfo at 264,136 89x25

start_wayland_game
maximise_and_back 'Vurmalo V1.1' 495 435
# The information window, the viewer and the closing window, one at a time.
for window in "$INFO_X $INFO_Y Információ 404 272" "$TOPLIST_X $TOPLIST_Y Top%Lista 315 274" \
    "$KILEPES_X $KILEPES_Y Top%Lista 312 249"; do
    read -r x y title width height <<<"$window"
    title=${title//%/ }
    open_from_main "$x" "$y" "$title"
    maximise_and_back "$title" "$width" "$height"
    gone_after close "$title"
    open_from_main "$x" "$y" "$title"
    gone_after minimise "$title"
done
cmp "$TEST_WORK/before.pont" "$GAME_DIR/vurmalo.pont" || fail "closing the windows wrote the file"
# A click on the gallows picture makes the main window active again, its title bar drawn so.
client_area 'Vurmalo V1.1' || fail "the main window is not shown"
press $((LEFT + 30)) $((TOP + 30))
gone_after minimise 'Vurmalo V1.1'
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=

# The main window's close button, no other window open: the game ends as designed.
start_wayland_game
find_buttons 'Vurmalo V1.1'
press_until_ended "$CLOSE_X" "$BUTTONS_Y" "the main window's close button"
wait_game_exit 5
[[ $GAME_STATUS == 0 ]] || fail "the main window's close button ended the game with $GAME_STATUS"
note "passed"
