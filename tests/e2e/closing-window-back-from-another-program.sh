#!/usr/bin/env bash
# The closing window under a window manager (openbox), with another program on the desktop.
# Back from another window of the game, the closing window reads the list and ranks the total
# again, and the name typed so far is gone; back from another program it stays as the player
# left it: the name typed stays and nothing is read. Proved by what Enter saves, which goes into
# the list the file holds at that moment.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# The total box is empty until a round ends, which counts as 0: place 3 of this list.
printf '"B\xe9la","75","Cili","50","Dani","-5","Emil","-10","Feri","-20"\r\n' >"$GAME_DIR/vurmalo.pont"

start_openbox
start_other_application
start_game
activate_window "$GAME_WIN"

# Client coordinates of spots that take a click without doing anything: the heading of the
# closing window, and the gallows picture of the main window (left of the closing window,
# which stands in the middle of the main window).
readonly HEADING_X=150 HEADING_Y=20
readonly PICTURE_X=30 PICTURE_Y=30

click "$GAME_WIN" $KILEPES_X $KILEPES_Y
closing=$(wait_window "$TOPLIST_TITLE" 10) || fail "Kilépés did not open the closing window"
wait_active "$closing" 10 || fail "the closing window did not become active"
note "closing window $closing"
xdotool type --delay 40 Anna

# Over to the main window with a click, where the file changes meanwhile, and back through the
# window manager (the main window now covers the closing window): the list is read again with
# the total on place 3 once more, and the name typed is gone.
click "$GAME_WIN" $PICTURE_X $PICTURE_Y
wait_active "$GAME_WIN" 10 || fail "a click did not activate the main window"
printf '"Gabi","60","Hanna","40","Ivo","30","Jani","-1","Kati","-2"\r\n' >"$GAME_DIR/vurmalo.pont"
activate_window "$closing"
note "back from the main window"
xdotool type --delay 40 Bea

# Now to the other program, while another game saves a list of its own, and back: once with a
# click into the window, once through the window manager. The name stays and the file is not read
# (a read would have emptied the name box); the save then ranks the name and the total into the
# list the file holds by then.
printf '"Vexo","75","Vexo","50","Vexo","30","Vexo","-3","Vexo","-5"\r\n' >"$GAME_DIR/vurmalo.pont"
activate_window "$OTHER_WIN"
click "$closing" $HEADING_X $HEADING_Y
wait_active "$closing" 10 || fail "a click did not activate the closing window again"
activate_window "$OTHER_WIN"
activate_window "$closing"
note "back from the other program twice"
# The typing goes on in the same box.
xdotool type --delay 40 ta
xdotool key Return

wait_game_exit 15
[[ $GAME_STATUS == 0 ]] || fail "the game ended with status $GAME_STATUS"
printf '"Vexo","75","Vexo","50","Vexo","30","Beata","","Vexo","-3"\r\n' >"$TEST_WORK/expected.pont"
cmp "$TEST_WORK/expected.pont" "$GAME_DIR/vurmalo.pont" || {
    od -c "$GAME_DIR/vurmalo.pont" >&2
    fail "the saved list is not the expected bytes"
}
note "passed"
