#!/usr/bin/env bash
# The installer of the Windows game, run silently for one player in a fresh Wine prefix: the
# game started as its Start-menu shortcut starts it makes the player's data folder with the
# default list; a round lost there ranks on a low list, "Őrző Ödön" is typed in the closing window
# and Enter saves the list in Windows-1250; the silent uninstaller removes the program and keeps
# the list.
source "$(dirname "$0")/lib.sh"
wine_begin "$@"

note "installing: $(basename -- "$SETUP_EXE") /S"
timeout 120 wine "$SETUP_EXE" /S >"$TEST_WORK/setup.log" 2>&1 || fail "the installer failed"
installed=$WINE_USER_DIR/AppData/Local/Programs/Vurmalo
[[ -f $installed/vurmalo.exe ]] || fail "no vurmalo.exe in the player's program folder"
menu=$WINE_USER_DIR/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
shortcut=$(find "$menu" -iname 'Vurmalo.lnk' -print -quit)
[[ -n $shortcut ]] || fail "no Start-menu shortcut named Vurmalo"
note "installed, with the shortcut $(basename -- "$shortcut")"
data=$WINE_USER_DIR/AppData/Roaming/Vurmalo
[[ ! -e $data ]] || fail "the installer made the data folder already"

# start_from_menu: starts the game through its shortcut, as the Start menu does, and drives it.
start_from_menu() {
    wine start /unix "$shortcut" >>"$TEST_WORK/game.log" 2>&1 || fail "wine start failed"
    GAME_WIN=$(wait_window "$MAIN_TITLE" 60) || fail "the main window did not appear"
    GAME_PID=$(xdotool getwindowpid "$GAME_WIN") || fail "the main window names no process"
    GAME_PIDS+=("$GAME_PID")
    focus_window "$GAME_WIN"
    note "main window $GAME_WIN of process $GAME_PID"
}

# wait_menu_game_ended SECONDS: the game, which is no child of this script, has ended.
wait_menu_game_ended() {
    local deadline=$((SECONDS + $1))
    while game_alive; do
        ((SECONDS < deadline)) || fail "the game was still running after $1 s"
        sleep 0.1
    done
}

# 1. The first start makes the data folder and the default list in it; the total 0 ranks
# nowhere, so Enter in the closing window ends the game and leaves the list as it is.
start_from_menu
wait_file "$data/vurmalo.pont" 10 || fail "no list in the player's data folder"
GAME_DIR=$data expect_file '"Vexo",75,"Vexo",50,"Vexo",30,"Vexo",15,"Vexo",5\r\n' \
    "the new list is not the default list"
note "data folder made with the default list"
open_closing_window() {
    focus_window "$GAME_WIN"
    click "$GAME_WIN" $KILEPES_X $KILEPES_Y
    CLOSING_WIN=$(wait_window_of "$GAME_PID" "$TOPLIST_TITLE" 10) ||
        fail "Kilépés did not open the closing window"
    focus_window "$CLOSING_WIN"
}
open_closing_window
xdotool key Return
wait_menu_game_ended 15

# 2. A low list; a lost round (-3) takes place 4 and the name typed there is saved.
printf '"Anna","75","B\xe9la","50","Cili","30","Dani","-5","Emil","-10"\r\n' >"$data/vurmalo.pont"
start_from_menu
lose_round
open_closing_window
xdotool key --delay 60 shift+odoubleacute r z odoubleacute space shift+odiaeresis d odiaeresis n
xdotool key Return
wait_menu_game_ended 15
GAME_DIR=$data expect_file \
    '"Anna","75","B\xe9la","50","Cili","30","\xd5rz\xf5 \xd6d\xf6n","-3","Dani","-5"\r\n' \
    "the saved list is not the expected bytes"
note "the name is saved in Windows-1250"

# 3. The silent uninstaller removes the program and keeps the list.
cp -- "$data/vurmalo.pont" "$TEST_WORK/kept.pont"
uninstaller=$(find "$installed" -maxdepth 1 -iname 'uninst*.exe' -print -quit)
[[ -n $uninstaller ]] || fail "no uninstaller in the program folder"
timeout 120 wine "$uninstaller" /S >>"$TEST_WORK/setup.log" 2>&1 || fail "the uninstaller failed"
# The uninstaller copies itself away and runs from there, so its end is waited for by its work.
deadline=$((SECONDS + 60))
while [[ -e $installed/vurmalo.exe ]]; do
    ((SECONDS < deadline)) || fail "the uninstaller left the program"
    sleep 0.2
done
[[ -z $(find "$menu" -iname 'Vurmalo.lnk' -print -quit) ]] || fail "the shortcut is still there"
cmp -- "$TEST_WORK/kept.pont" "$data/vurmalo.pont" || fail "the uninstaller changed the list"
note "passed"
