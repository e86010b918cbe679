#!/usr/bin/env bash
# The portable zip of the Windows game, unpacked into a folder with an accented name: the game
# started there keeps its list in that folder. Two games at once save into the one list, each
# entry kept; games killed right after Enter leave a whole list every time; and at the end of the
# Windows session a name typed in the closing window is saved.
source "$(dirname "$0")/lib.sh"
wine_begin "$@"

folder="$TEST_WORK/Játék mappa – Őrző"
mkdir -p -- "$folder"
unzip -q "$PORTABLE_ZIP" -d "$folder" || fail "the zip did not unpack"
exe=$(find "$folder" -name vurmalo.exe -print -quit)
[[ -n $exe ]] || fail "no vurmalo.exe in the zip"
GAME_DIR=$(dirname -- "$exe")
game_launcher vurmalo.exe
note "unpacked into $(basename -- "$folder")"
# A window manager activates the game's windows, as a desktop does.
start_openbox

# 1. One game: the list made in its own folder, a lost round, an accented name saved.
printf '"Anna","75","B\xe9la","50","Cili","30","Dani","-5","Emil","-10"\r\n' \
    >"$GAME_DIR/vurmalo.pont"
start_game
lose_round
open_closing_window
xdotool key --delay 60 shift+odoubleacute r z odoubleacute space shift+odiaeresis d odiaeresis n
save_and_end
expect_file '"Anna","75","B\xe9la","50","Cili","30","\xd5rz\xf5 \xd6d\xf6n","-3","Dani","-5"\r\n' \
    "the saved list is not the expected bytes"
note "the name is saved in the game's own folder"

# 2. Two games at once: B opens its closing window first (total 0, place 4), A loses a round,
# saves "Ádám" on place 4; B's save then goes into the list A left, so both entries stay.
printf '"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","-5","Ede","-10"\r\n' \
    >"$GAME_DIR/vurmalo.pont"
start_game
a_pid=$GAME_PID a_win=$GAME_WIN
start_game
b_pid=$GAME_PID b_win=$GAME_WIN
open_closing_window
b_closing=$CLOSING_WIN
use_game "$a_pid" "$a_win"
activate_window "$a_win"
lose_round
open_closing_window
xdotool key --delay 60 shift+Aacute d aacute m
save_and_end
use_game "$b_pid" "$b_win"
activate_window "$b_closing"
xdotool type --delay 60 Bori
save_and_end
expect_file '"Anna","30","B\xe9la","25","Csaba","5","Bori","","\xc1d\xe1m","-3"\r\n' \
    "the second save lost the first one's entry"
note "two games saved into one list"

# 3. Games killed at once after Enter, each at another moment of its save: the list is either
# the one before or the one after, never cut.
before='"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","-5","Ede","-10"\r\n'
after='"Anna","30","B\xe9la","25","Csaba","5","Kati","","D\xf3ra","-5"\r\n'
printf "$before" >"$TEST_WORK/before.pont"
printf "$after" >"$TEST_WORK/after.pont"
for delay in 0 0.002 0.005 0.01 0.02 0.05; do
    cp -- "$TEST_WORK/before.pont" "$GAME_DIR/vurmalo.pont"
    start_game
    open_closing_window
    xdotool type --delay 40 Kati
    xdotool key Return
    sleep "$delay"
    # A save quicker than the delay has ended its game already.
    kill -KILL "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    cmp -s -- "$GAME_DIR/vurmalo.pont" "$TEST_WORK/before.pont" ||
        cmp -s -- "$GAME_DIR/vurmalo.pont" "$TEST_WORK/after.pont" || {
        od -c "$GAME_DIR/vurmalo.pont" >&2
        fail "a game killed $delay s after Enter left a list that is neither before nor after"
    }
    # Windows deletes the lock file as the killed game's handles are closed.
    deadline=$((SECONDS + 10))
    while [[ -e $GAME_DIR/vurmalo.pont.lock ]]; do
        ((SECONDS < deadline)) || fail "a killed game's lock file stayed"
        sleep 0.1
    done
done
note "killed saves left a whole list"

# 4. The end of the Windows session: the name typed in the closing window is saved.
cp -- "$TEST_WORK/before.pont" "$GAME_DIR/vurmalo.pont"
start_game
open_closing_window
xdotool type --delay 40 Kati
timeout 60 wineboot --end-session >>"$TEST_WORK/game.log" 2>&1 || note "wineboot --end-session: $?"
deadline=$((SECONDS + 30))
until cmp -s -- "$GAME_DIR/vurmalo.pont" "$TEST_WORK/after.pont"; do
    ((SECONDS < deadline)) || {
        od -c "$GAME_DIR/vurmalo.pont" >&2
        fail "the end of the session did not save the typed name"
    }
    sleep 0.1
done
note "the end of the session saved the typed name"
note "passed"
