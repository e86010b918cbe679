#!/usr/bin/env bash
# Started in a folder where a folder stands in the place of the top-list file, the game's check
# of the file fails before its main window is shown. Under a window manager (openbox), the error
# box stands in the middle of the screen, not at its left edge where a box over the main window
# not yet shown would stand; answered, it ends the game with 1, the main window never shown.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
start_openbox

mkdir "$GAME_DIR/vurmalo.pont"
(cd "$GAME_DIR" && exec "$GAME_BIN") >"$TEST_WORK/game.log" 2>&1 &
GAME_PID=$!
box=$(wait_window "$BOX_TITLE" 20) || fail "no error box appeared"
note "error box $box"

# The box's client area and the frame openbox puts around it, once the window manager has placed
# it and it stays where it is.
box_geometry() {
    local extents
    extents=$(xprop -id "$box" _NET_FRAME_EXTENTS) || return 1
    [[ $extents =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+)$ ]] || return 1
    xwininfo -id "$box" | awk -v frame="${BASH_REMATCH[*]:1}" '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x, y, w, h, frame }'
}
settled() {
    local first
    first=$(box_geometry) && sleep 0.3 && [[ $(box_geometry) == "$first" ]]
}
retry 10 settled || fail "the error box did not settle"
read -r x y width height left right top bottom < <(box_geometry)
read -r screen_width screen_height < <(xwininfo -root |
    awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
note "client area ${width}x$height at $x,$y, frame $left,$right,$top,$bottom," \
    "screen ${screen_width}x$screen_height"

# Twice the distance of the client area's centre from the screen's. Qt places a window before
# the window manager has framed it: the client area stands in the middle, or the frame does,
# which puts the client area lower by half the title bar. Either is the middle, to a pixel.
dx=$((2 * x + width - screen_width)) dy=$((2 * y + height - screen_height))
note "client area's centre off by $((dx / 2)),$((dy / 2))"
near() {
    (($1 >= -2 && $1 <= 2 && $2 >= -2 && $2 <= 2))
}
near $dx $dy || near $((dx - (left - right))) $((dy - (top - bottom))) ||
    fail "the error box is not in the middle of the screen"

# The box is the game's only window: the main window is not shown behind it.
if xdotool search --onlyvisible --name "$MAIN_TITLE" >/dev/null 2>&1; then
    fail "the main window is shown behind the error box"
fi

activate_window "$box"
xdotool key Return
wait_game_exit 10
[[ $GAME_STATUS == 1 ]] || fail "the game ended with $GAME_STATUS, not 1"
[[ -d $GAME_DIR/vurmalo.pont && -z $(ls -A "$GAME_DIR/vurmalo.pont") ]] ||
    fail "the folder named vurmalo.pont was changed"
[[ $(ls -A "$GAME_DIR") == vurmalo.pont ]] || fail "other files appeared: $(ls -A "$GAME_DIR")"
note "passed"
