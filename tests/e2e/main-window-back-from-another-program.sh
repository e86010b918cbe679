#!/usr/bin/env bash
# The main window under a window manager (openbox), with another program on the desktop. The
# player comes back from the other program with a click into the category list and types a
# category: it goes into the list, not into the letter box, and "Mehet!" applies it. Back from
# another window of the game (a message box), the letter box has the focus again.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# The category box of the puzzle, txtMufaj at 304,272 177x25, inside its frame.
readonly MUFAJ_X=306 MUFAJ_Y=274 MUFAJ_W=173 MUFAJ_H=21
# The inside of the letter box.
readonly LETTER_IN_X=187 LETTER_IN_Y=403 LETTER_IN_W=19 LETTER_IN_H=19

start_openbox
start_other_application
start_game
activate_window "$GAME_WIN"
shot=$TEST_WORK/shot.png

# How the category box looks with "Hardware" in it.
select_category Hardware
screenshot "$GAME_WIN" "$shot"
convert "$shot" -crop "${MUFAJ_W}x${MUFAJ_H}+$MUFAJ_X+$MUFAJ_Y" +repage "$TEST_WORK/hardware.png"
shows_hardware() {
    screenshot "$GAME_WIN" "$shot"
    convert "$shot" -crop "${MUFAJ_W}x${MUFAJ_H}+$MUFAJ_X+$MUFAJ_Y" +repage "$TEST_WORK/now.png"
    [[ $(compare -metric AE "$TEST_WORK/hardware.png" "$TEST_WORK/now.png" null: 2>&1) == 0 ]]
}
# "Minden" draws from every category but "Hardware".
minden_puzzle() {
    select_category Minden
    shows_hardware && fail "the category box still shows Hardware after Minden"
    true
}
# The rest of the typing goes into the category list: the letter box stays empty and "Mehet!"
# applies the category.
typed_into_the_list() {
    xdotool type --delay 40 "$1"
    screenshot "$GAME_WIN" "$shot"
    # Inside the letter box nothing but white, and at most the text cursor: one column.
    local ink
    ink=$(convert "$shot" -crop "${LETTER_IN_W}x${LETTER_IN_H}+$LETTER_IN_X+$LETTER_IN_Y" +repage \
        -depth 8 txt:- | grep -vc -e '^#' -e '(255,255,255)') || true
    ((ink <= LETTER_IN_H)) || fail "the letter box took some of the typing ($ink pixels of ink)"
    click "$GAME_WIN" $MEHET_X $MEHET_Y
    retry 10 shows_hardware || fail "the category typed into the list was not applied"
}

# The player is typing a category, switches to the other program and back through the window
# manager (a task bar, Alt+Tab): the focus is still in the category list.
minden_puzzle
click "$GAME_WIN" $COMBO_EDIT_X $COMBO_EDIT_Y
xdotool key ctrl+a
xdotool type --delay 40 Hard
activate_window "$OTHER_WIN"
activate_window "$GAME_WIN"
typed_into_the_list ware
note "back through the window manager, the typing went on in the category list"

# Away to the other program and back with a click into the category list.
minden_puzzle
activate_window "$OTHER_WIN"
click "$GAME_WIN" $COMBO_EDIT_X $COMBO_EDIT_Y
wait_active "$GAME_WIN" 10 || fail "a click did not activate the main window"
xdotool key ctrl+a
typed_into_the_list Hardware
note "back with a click into the category list, the category typed went there"

# A message box is another window of the game: an unknown category is refused in one, and when
# it closes the letter box has the focus again, so a letter typed then is a guess.
click "$GAME_WIN" $COMBO_EDIT_X $COMBO_EDIT_Y
xdotool key ctrl+a
xdotool type --delay 40 Nincs
click "$GAME_WIN" $MEHET_X $MEHET_Y
box=$(wait_window "$BOX_TITLE" 10) || fail "no message box for an unknown category"
wait_active "$box" 10 || fail "the message box did not become active"
xdotool key Return
wait_window_gone "$BOX_TITLE" 10 || fail "Return did not close the message box"
wait_active "$GAME_WIN" 10 || fail "the main window was not active again after the box"
# None of the 20 "Hardware" puzzles holds a Q: a wrong letter, recorded above the score.
xdotool type Q
xdotool key Return
recorded() {
    screenshot "$GAME_WIN" "$shot"
    # txtEzMarVolt at 248,32 201x25: no longer a single colour inside.
    [[ $(region_colours "$shot" 252 36 150 17 | wc -l) -gt 1 ]]
}
retry 10 recorded || fail "the letter typed after the message box was not guessed"
note "passed"
