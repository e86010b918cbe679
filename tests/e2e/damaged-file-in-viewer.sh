#!/usr/bin/env bash
# A top-list file with fewer than ten items: the start leaves it alone, the viewer's read fails,
# the error is reported in a "Vurmalo" message box and the program ends with a failure status,
# the file untouched.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

printf '"Vexo",75,"Vexo",50,"Vexo"\r\n' >"$GAME_DIR/vurmalo.pont"
cp "$GAME_DIR/vurmalo.pont" "$TEST_WORK/before.pont"

start_game
cmp "$TEST_WORK/before.pont" "$GAME_DIR/vurmalo.pont" || fail "the start changed the damaged file"

click "$GAME_WIN" $TOPLIST_X $TOPLIST_Y
box=$(wait_window "$BOX_TITLE" 10) || fail "no error report after opening the viewer"
note "error report $box"
game_alive || fail "the game ended before the report was closed"

focus_window "$box"
xdotool key Return
wait_game_exit 15
((GAME_STATUS != 0)) || fail "the game ended with status 0 after a failed read"
note "the game ended with status $GAME_STATUS"

cmp "$TEST_WORK/before.pont" "$GAME_DIR/vurmalo.pont" || fail "the damaged file was changed"
[[ $(ls -A "$GAME_DIR") == vurmalo.pont ]] || fail "other files appeared: $(ls -A "$GAME_DIR")"
note "passed"
