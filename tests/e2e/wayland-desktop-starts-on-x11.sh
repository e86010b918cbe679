#!/usr/bin/env bash
# On a Wayland desktop with Xwayland (Weston, as a window on the private X server), a start with
# no platform chosen runs the game on X11 through Xwayland, also where the session says Wayland:
# its main window stands in the middle of the desktop with a close button only, and that
# button ends the game with status 0. Where no X server can be reached, the same start runs on
# Wayland.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
start_weston

# A Wayland session as a desktop announces it; no platform chosen.
(cd "$GAME_DIR" && exec env -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$WESTON_SOCKET" \
    DISPLAY="$XWAYLAND_DISPLAY" XDG_SESSION_TYPE=wayland "$GAME_BIN") >"$TEST_WORK/game.log" 2>&1 &
GAME_PID=$!
read -r role left top right bottom < <(wait_weston_window 'Vurmalo V1.1' 30) ||
    fail "the main window did not appear in weston"
note "main window in weston: $role, client area $left,$top to $right,$bottom"
[[ $role == xwayland ]] || fail "the main window is a $role: the game did not run on X11"
DISPLAY=$XWAYLAND_DISPLAY xdotool search --name "$MAIN_TITLE" >/dev/null ||
    fail "the main window is not a window of the Xwayland server"

# The teal client area, found on a screenshot of the desktop, is where weston shows the window,
# in the middle. Qt centres the window before the window manager has framed it, and Weston's
# frame then moves it a little: across by at most 8 pixels, downwards by at most the height of
# the title bar it adds.
shot=$TEST_WORK/shot.png
teal_area() {
    screenshot "$WESTON_WIN" "$shot"
    teal=$(convert "$shot" -fill black +opaque "rgb($TEAL)" -fill white -opaque "rgb($TEAL)" \
        -format '%@' info:)
    [[ $teal =~ ^495x435\+([0-9]+)\+([0-9]+)$ ]] &&
        ((BASH_REMATCH[1] - left <= 1 && BASH_REMATCH[2] - top <= 1 &&
            BASH_REMATCH[1] >= left && BASH_REMATCH[2] >= top))
}
retry 10 teal_area || fail "the teal client area is at $teal, not where weston has the window"
x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]}
read -r width height < <(identify -format '%w %h\n' "$shot")
dx=$((2 * x + 495 - width)) dy=$((2 * y + 435 - height))
note "client area at $x,$y on a $width x $height desktop: off by $((dx / 2)),$((dy / 2))"
((dx >= -16 && dx <= 16)) || fail "the main window is not centred across"
((dy >= -60 && dy <= 60)) || fail "the main window is not centred downwards"

# The title bar above the client area: one button only at its right end, which closes the
# window and ends the game.
mapfile -t buttons < <(ink_spans "$shot" $((x + 495 - 150)) $((y - 26)) 150 22)
((${#buttons[@]} == 1)) || fail "the title bar has ${#buttons[@]} buttons at its right end"
read -r first last <<<"${buttons[0]}"
read -r button_top button_bottom < <(ink_spans "$shot" "$first" $((y - 26)) \
    $((last - first + 1)) 22 rows | head -n 1)
note "close button at columns $first-$last, rows $button_top-$button_bottom"
press_until_ended $(((first + last) / 2)) $(((button_top + button_bottom) / 2)) "the close button"
wait_game_exit 15
[[ $GAME_STATUS == 0 ]] || fail "the close button ended the game with status $GAME_STATUS"
note "the close button ended the game"

# No X server to be reached: Wayland after all.
deadline=$((SECONDS + 10))
while [[ -n $(weston_window 'Vurmalo V1.1') ]]; do
    ((SECONDS < deadline)) || fail "weston still shows the main window of the ended game"
    sleep 0.2
done
(cd "$GAME_DIR" && exec env -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DISPLAY="$WESTON_SOCKET" \
    XDG_SESSION_TYPE=wayland "$GAME_BIN") >"$TEST_WORK/game.log" 2>&1 &
GAME_PID=$!
read -r role _ < <(wait_weston_window 'Vurmalo V1.1' 30) ||
    fail "without an X server the main window did not appear in weston"
[[ $role == xdg_toplevel ]] || fail "without an X server the main window is a $role"
note "without an X server the game runs on Wayland"
note "passed"
