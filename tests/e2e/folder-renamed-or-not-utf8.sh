#!/usr/bin/env bash
# The list stays in the folder the game runs in: the folder renamed while the game runs (the list
# goes with it) and a round played there, and a folder whose name is not UTF-8 (Latin-2). Each
# time the game plays on and saves the name typed in the closing window into the file in its
# folder.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
use_hungarian_keyboard

readonly LIST='"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","-5","Ede","-10"\r\n'

# save_name TOTAL_TEXT: "Kilépés", "Ödön" typed in the box of place 4, Enter; the game ends with
# 0 and the list in GAME_DIR holds the name with the total on place 4.
save_name() {
    click "$GAME_WIN" $KILEPES_X $KILEPES_Y
    local closing
    closing=$(wait_window_of "$GAME_PID" "$TOPLIST_TITLE" 10) ||
        fail "Kilépés did not open the closing window"
    focus_window "$closing"
    xdotool key --delay 40 shift+Odiaeresis d odiaeresis n Return
    wait_game_exit 15
    [[ $GAME_STATUS == 0 ]] || fail "the game ended with status $GAME_STATUS"
    printf '"Anna","30","B\xe9la","25","Csaba","5","\xd6d\xf6n","%s","D\xf3ra","-5"\r\n' "$1" \
        >"$TEST_WORK/expected.pont"
    cmp "$TEST_WORK/expected.pont" "$GAME_DIR/vurmalo.pont" || {
        od -c "$GAME_DIR/vurmalo.pont" >&2
        fail "the saved list is not the expected bytes"
    }
}

# 1. The folder is renamed while the game runs, and a round is played in the renamed folder: a
# round of "Hardware" lost, whose end checks the list again.
GAME_DIR=$TEST_WORK/terem
mkdir "$GAME_DIR"
printf "$LIST" >"$GAME_DIR/vurmalo.pont"
start_game
mv "$GAME_DIR" "$TEST_WORK/terem-2"
GAME_DIR=$TEST_WORK/terem-2
note "the folder renamed"
lose_round
focus_window "$GAME_WIN"
save_name -3
[[ ! -e $TEST_WORK/terem ]] || fail "something was made under the folder's old name"
note "saved into the renamed folder"

# 2. A folder named "Játékterem" in Latin-2.
GAME_DIR=$TEST_WORK/$'J\xe1t\xe9kterem'
mkdir "$GAME_DIR"
printf "$LIST" >"$GAME_DIR/vurmalo.pont"
start_game
save_name ""
note "saved in the Latin-2 folder"
note "passed"
