#!/usr/bin/env bash
# A name box that an earlier activation opened shows a name of 21 characters from a hand-edited
# file. The player types a double quote and letters into it, which are refused while the name is
# longer than 15 characters, shortens it to 14, types two letters, of which only the first fits,
# and saves with Enter: the file holds the edited name and every other item in its place.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# "Egy nagyon hosszú név" on place 2 with 0 points: the empty total (worth 0) takes place 2 at the
# first activation, and after a lost round -3 takes place 5 while box 2 stays open.
printf '"Anna","75","Egy nagyon hossz\xfa n\xe9v","0","Cili","-1","Dani","-2","Emil","-10"\r\n' \
    >"$GAME_DIR/vurmalo.pont"

use_hungarian_keyboard
start_game

click "$GAME_WIN" $KILEPES_X $KILEPES_Y
closing=$(wait_window "$TOPLIST_TITLE" 10) || fail "Kilépés did not open the closing window"
focus_window "$closing"
note "closing window $closing, place 2 opened"
# It opens centred over the main window, on the category row. Without a window manager nothing
# stacks the main window above it again, so it is moved into the corner, where it covers only
# the picture, before the clicks into the main window.
xdotool windowmove "$closing" 0 0

# Back in the main window: a round lost by eight wrong letters.
focus_window "$GAME_WIN"
select_category Hardware
for letter in Q U X 0 1 2 3 4; do
    guess "$letter"
done
box=$(wait_window "$BOX_TITLE" 10) || fail "no message box after the eighth wrong letter"
focus_window "$box"
xdotool key Return
wait_window_gone "$BOX_TITLE" 10 || fail "Return did not close the message box"
note "round lost"

# The closing window again: the list is read anew, so box 2 shows the long name, and -3 opens
# place 5, which takes the focus.
focus_window "$GAME_WIN"
click "$GAME_WIN" $KILEPES_X $KILEPES_Y
focus_window "$closing"
wait_game_idle 10 || fail "the closing window did not settle after the list was read anew"

# Into box 2 (txtTopNev2 at 40,80, 201x26), at the end of the name: a quote, a letter and ő are
# refused; seven characters deleted leave 14, and of ő, y and a quote typed then only ő goes in:
# y would be the 16th character.
click "$closing" 230 93
xdotool key --delay 40 End quotedbl x odoubleacute \
    BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
    odoubleacute y quotedbl
# Box 5, where the focus went: a name with a quote in it.
click "$closing" 120 189
xdotool key --delay 40 Z quotedbl o eacute
xdotool key Return

wait_game_exit 15
[[ $GAME_STATUS == 0 ]] || fail "the game ended with status $GAME_STATUS"
note "the game ended"

printf '"Anna","75","Egy nagyon hos\xf5","0","Cili","-1","Dani","-2","Zo\xe9","-3"\r\n' \
    >"$TEST_WORK/expected.pont"
cmp "$TEST_WORK/expected.pont" "$GAME_DIR/vurmalo.pont" || {
    od -c "$GAME_DIR/vurmalo.pont" >&2
    fail "the saved list is not the expected bytes"
}
note "passed"
