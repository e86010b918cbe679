#!/usr/bin/env bash
# What the screen reader Orca says to a blind player during a whole game: the real program and
# Orca on one private X server with openbox, one session bus and one accessibility bus, in a
# Hungarian locale. A Python client plays by keyboard only (orca_game.py): it tabs around the
# main window, picks a category, guesses letters, types a whole solution, loses a round, asks
# where it is and ranks in the closing window; then Orca's speech, read from its debug output,
# must have said the expected words after each key.
#
# Usage: orca-speaks-a-whole-game.sh PATH-TO-VURMALO
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"

[[ $# -eq 1 ]] || fail "usage: $0 path-to-vurmalo"
set_game_binary "$1"
begin_session orca openbox xprop setxkbmap localedef pgrep

# Orca refuses to start beside another Orca of the same user, and ending that one is not this
# test's business.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    fail "another Orca of this user is running"
fi

# A Hungarian locale of the test's own, whatever the system has generated: under C.UTF-8 Orca
# 43 stops speaking after its first words. Orca and the game both speak Hungarian.
mkdir -p "$TEST_WORK/locale"
localedef -i hu_HU -f UTF-8 "$TEST_WORK/locale/hu_HU.UTF-8" >"$TEST_WORK/localedef.out" 2>&1 ||
    fail "localedef could not make hu_HU.UTF-8: $(cat "$TEST_WORK/localedef.out")"
export LOCPATH=$TEST_WORK/locale LANG=hu_HU.UTF-8 LC_ALL=hu_HU.UTF-8 LANGUAGE=hu
# Orca's debug output is stamped with the local time of day, which the client compares with the
# times of its keys.
export TZ=UTC

# A Hungarian keyboard, as the player has; xdotool sends the accented letters by their keys.
setxkbmap -layout hu || fail "setxkbmap could not set the Hungarian layout"

mkdir -p "$TEST_WORK/openbox"
XDG_CONFIG_HOME=$TEST_WORK/openbox start_session openbox.log openbox --sm-disable
retry 20 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || fail "openbox did not start"
note "openbox manages the windows"

# Orca logs every utterance in its debug output, speech server or not. Speech Dispatcher is told
# not to start: there is no sound here, and a server it started would outlive the test.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo "DisableAutoSpawn" >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
start_session orca.log orca --user-prefs "$TEST_WORK/orca" --debug-file "$TEST_WORK/orca-debug.out"
orca_pid=$STARTED_PID

# Orca is listening once it has asked the registry for the events it presents.
orca_listens() {
    local events
    events=$(timeout 5 dbus-send --bus="$A11Y_BUS" --print-reply \
        --dest=org.a11y.atspi.Registry /org/a11y/atspi/registry \
        org.a11y.atspi.Registry.GetRegisteredEvents) || return 1
    [[ ${events,,} == *focused* ]]
}
retry 60 orca_listens || fail "Orca did not start listening"
note "Orca $(orca --version 2>/dev/null) listens, pid $orca_pid"

# A list that the game's total, whatever it is, ranks on place 2.
printf '"Anna","100","Bela","-20","Cili","-30","Dani","-40","Emil","-50"\r\n' \
    >"$TEST_WORK/game/vurmalo.pont"
game_started=$(date +%s.%N)
start_game
timeout 300 "$PYTHON" "$here/orca_game.py" --pid "$GAME_PID" --started "$game_started" \
    --orca-pid "$orca_pid" --orca-log "$TEST_WORK/orca-debug.out" \
    --top-list "$TEST_WORK/game/vurmalo.pont" || fail "what Orca said was not what the game showed"
note "passed"
