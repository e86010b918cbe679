#!/usr/bin/env bash
# A whole game through the real window: a round lost by eight wrong letters (total -3), then
# "Kilépés"; the total ranks on a hand-edited list, the player types an accented name and Enter
# saves the list in Windows-1250 and ends the program.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# A list low enough for -3 to take place 4: the old place 4 moves down, the old place 5 drops.
printf '"Anna","75","B\xe9la","50","Cili","30","Dani","-5","Emil","-10"\r\n' >"$GAME_DIR/vurmalo.pont"
cp "$GAME_DIR/vurmalo.pont" "$TEST_WORK/before.pont"

use_hungarian_keyboard
start_game
cmp "$TEST_WORK/before.pont" "$GAME_DIR/vurmalo.pont" || fail "the start changed an existing file"
shot=$TEST_WORK/shot.png
screenshot "$GAME_WIN" "$shot"
read -r x0 y0 < <(picture_origin "$shot") || fail "the inside of the picture was not found"

# None of the 20 "Hardware" puzzles holds Q, U, X or a digit; a digit typed as the letter counts
# as a wrong letter like any other.
select_category Hardware
for letter in Q U X 0 1 2 3; do
    guess "$letter"
done
guess 4
box=$(wait_window "$BOX_TITLE" 10) || fail "no message box after the eighth wrong letter"
note "lost-round message box $box"

# The complete figure is on screen while the box is open. The box is moved off the picture
# first (no window manager holds it in place); the box's own event loop repaints what it
# uncovers. Stage 8 is the legs and the feet: (1300,2400) to (1500,2400) and (2100,2400) to
# (2300,2400) in twips.
xdotool windowmove "$box" 600 560
feet_drawn() {
    screenshot "$GAME_WIN" "$shot"
    [[ $(pixel "$shot" $((x0 + 93)) $((y0 + 160))) == "$BLACK" &&
        $(pixel "$shot" $((x0 + 147)) $((y0 + 160))) == "$BLACK" ]]
}
retry 10 feet_drawn || fail "stage 8 (the feet) is not drawn while the lost round is reported"
note "stage 8 on screen while the box is open"

# A message box with only an OK button closes on Return (its default button). Without a window
# manager it may not have the input focus, so it gets it first.
focus_window "$box"
xdotool key Return
wait_window_gone "$BOX_TITLE" 10 || fail "Return did not close the message box"
note "message box closed"

# The next round starts on a clean picture.
picture_clear() {
    screenshot "$GAME_WIN" "$shot"
    region_is "$shot" "$x0" "$y0" 223 199 "$YELLOW"
}
retry 10 picture_clear || fail "the picture was not cleared after the lost round"

focus_window "$GAME_WIN"
click "$GAME_WIN" $KILEPES_X $KILEPES_Y
closing=$(wait_window "$TOPLIST_TITLE" 10) || fail "Kilépés did not open the closing window"
focus_window "$closing"
note "closing window $closing"

# The activation ranked -3 on place 4 and put the focus into that name box. Accented letters go
# as keysyms, which the Hungarian layout has keys for: "Pőű Kovács Ödön" is 15 characters, and
# the three after it are refused.
xdotool key --delay 40 P odoubleacute udoubleacute space K o v aacute c s space \
    shift+odiaeresis d odiaeresis n x y z
xdotool key Return

wait_game_exit 15
[[ $GAME_STATUS == 0 ]] || fail "the game ended with status $GAME_STATUS"
note "the game ended"

printf '"Anna","75","B\xe9la","50","Cili","30","P\xf5\xfb Kov\xe1cs \xd6d\xf6n","-3","Dani","-5"\r\n' \
    >"$TEST_WORK/expected.pont"
cmp "$TEST_WORK/expected.pont" "$GAME_DIR/vurmalo.pont" || {
    od -c "$GAME_DIR/vurmalo.pont" >&2
    fail "the saved list is not the expected bytes"
}
note "passed"
