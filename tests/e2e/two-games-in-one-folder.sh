#!/usr/bin/env bash
# Two games in one folder on one desktop (openbox), as in a computer room: every save goes into
# the list the file holds at that moment, so the entry saved first stays, and a reset made by
# the other game meanwhile is not undone. Game B opens its closing window before game A saves or
# resets; coming back to B from A's windows is coming back from another program, so B does not
# read the file again before its save.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
use_hungarian_keyboard
start_openbox

# start_two_games LIST: the list in the folder, then game A and game B started in it.
start_two_games() {
    printf "$1" >"$GAME_DIR/vurmalo.pont"
    start_game
    a_pid=$GAME_PID a_win=$GAME_WIN
    start_game
    b_pid=$GAME_PID b_win=$GAME_WIN
}

# 1. Both save. B (total 0, no round played) takes place 4 of the list it read; A then loses a
# round (-3), takes place 4 of the same list and saves "Ádám"; B saves "Bori" afterwards.
start_two_games '"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","-5","Ede","-10"\r\n'
open_closing_window
b_closing=$CLOSING_WIN
use_game "$a_pid" "$a_win"
activate_window "$a_win"
lose_round
open_closing_window
xdotool key --delay 40 shift+Aacute d aacute m
save_and_end
expect_file '"Anna","30","B\xe9la","25","Csaba","5","\xc1d\xe1m","-3","D\xf3ra","-5"\r\n' \
    "A's save is not the expected list"
use_game "$b_pid" "$b_win"
activate_window "$b_closing"
xdotool type --delay 40 Bori
save_and_end
expect_file '"Anna","30","B\xe9la","25","Csaba","5","Bori","","\xc1d\xe1m","-3"\r\n' \
    "B's save lost A's entry"
note "both entries saved"

# 2. A's viewer resets the list while B's closing window shows its entry on place 4; B's save
# then goes into the default list, where its total of 0 ranks nowhere: the reset stays.
start_two_games '"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","-5","Ede","-10"\r\n'
open_closing_window
b_closing=$CLOSING_WIN
xdotool type --delay 40 Bori
use_game "$a_pid" "$a_win"
activate_window "$a_win"
click "$a_win" $TOPLIST_X $TOPLIST_Y
viewer=$(wait_window_of "$a_pid" "$TOPLIST_TITLE" 10) || fail "the viewer did not open"
wait_active "$viewer" 10 || fail "the viewer did not become active"
xdotool key alt+t
question=$(wait_window_of "$a_pid" "$BOX_TITLE" 10) || fail "no question before the reset"
focus_window "$question"
# Yes is the first button and has the focus.
xdotool key Return
retry 10 grep -q '^"Vexo",75,' "$GAME_DIR/vurmalo.pont" || fail "the reset did not happen"
use_game "$b_pid" "$b_win"
activate_window "$b_closing"
save_and_end
expect_file '"Vexo","75","Vexo","50","Vexo","30","Vexo","15","Vexo","5"\r\n' \
    "B's save undid the reset"
kill -TERM "$a_pid"
use_game "$a_pid" "$a_win"
wait_game_exit 15
note "the reset stayed"

# 3. B loses a round (-3), which ranks nowhere; A (total 0) saves "Ádám" on place 5 while B's
# closing window is open, and B's Enter, which saves too, keeps it.
start_two_games '"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","3","Ede","0"\r\n'
lose_round
open_closing_window
b_closing=$CLOSING_WIN
use_game "$a_pid" "$a_win"
open_closing_window
xdotool key --delay 40 shift+Aacute d aacute m
save_and_end
use_game "$b_pid" "$b_win"
activate_window "$b_closing"
save_and_end
expect_file '"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","3","\xc1d\xe1m",""\r\n' \
    "B's save lost A's entry"
note "passed"
