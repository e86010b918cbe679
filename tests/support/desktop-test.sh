# What every script that runs the real game on a private X server shares: the end-to-end tests,
# the screen-reader tests and the package tests source it through their own helpers (e2e/lib.sh,
# a11y/session.sh). It keeps the script's work folder TEST_WORK, in which the game's folder is
# TEST_WORK/game and every program the script starts writes a log NAME.log, and the game it drives:
# GAME_BIN, GAME_DIR, GAME_PID and GAME_WIN.

set -euo pipefail

readonly MAIN_TITLE='^Vurmalo V1\.1$'
# The message boxes' title. Qt also names its hidden, unmapped client-leader window after the
# application, so message boxes are searched for among the visible windows only.
readonly BOX_TITLE='^Vurmalo$'
readonly TOPLIST_TITLE='^Top Lista$'
# The list a new game folder gets, as the game writes it.
readonly DEFAULT_FORM=$'"Vexo",75,"Vexo",50,"Vexo",30,"Vexo",15,"Vexo",5\r\n'

TEST_WORK=
TEST_STARTED=$SECONDS
GAME_BIN=
GAME_DIR=
# The game the helpers drive, and its main window; use_game switches to another.
GAME_PID=
GAME_WIN=
# Every game start_game started, ended by end_games.
GAME_PIDS=()
# Variables the games are started with besides the script's environment, NAME=VALUE each.
GAME_ENV=()
# How long start_game waits for the main window: a start under Wine on a loaded machine is slower.
GAME_START_SECONDS=20

# note TEXT: one line of the script's progress, with the seconds since it started.
note() {
    printf '[%3ds] %s\n' $((SECONDS - TEST_STARTED)) "$*"
}

# fail TEXT: ends the script as failed, with the end of each program's log, the visible windows
# and, where E2E_SHOT_DIR names a folder, the screen at that moment.
fail() {
    echo "FAIL: $*" >&2
    local log
    if [[ -n $TEST_WORK ]]; then
        for log in "$TEST_WORK"/*.log; do
            if [[ -s $log ]]; then
                echo "--- $(basename "$log"):" >&2
                tail -n 20 "$log" >&2
            fi
        done
    fi
    if [[ -n ${DISPLAY:-} ]]; then
        echo "--- visible windows:" >&2
        timeout 5 xdotool search --onlyvisible --name . getwindowname %@ >&2 2>/dev/null || true
    fi
    if [[ -n ${E2E_SHOT_DIR:-} && -n ${DISPLAY:-} ]]; then
        timeout 10 import -window root "$E2E_SHOT_DIR/$(basename "$0" .sh)-failure.png" \
            2>/dev/null || true
    fi
    exit 1
}

# retry SECONDS COMMAND...: runs the command until it succeeds or the time is up; fails the script
# at once when the driven game has ended meanwhile.
retry() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        [[ -z $GAME_PID ]] || game_alive || fail "the game ended unexpectedly"
        sleep 0.1
    done
}

# make_work_folder PREFIX: the script's work folder with an empty game folder in it, removed by
# the caller's cleanup. Sets TEST_WORK and GAME_DIR.
make_work_folder() {
    TEST_WORK=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    GAME_DIR=$TEST_WORK/game
    mkdir "$GAME_DIR"
}

# set_game_binary PATH: the game program the script starts. Sets GAME_BIN.
set_game_binary() {
    GAME_BIN=$(realpath -- "$1")
    [[ -x $GAME_BIN ]] || fail "not an executable: $1"
}

# start_game [ACCOUNT]: starts the game in GAME_DIR with GAME_ENV, under the account where one is
# named (e2e/lib.sh's make_account), waits for its main window and gives it the focus. Sets
# GAME_PID and GAME_WIN; a game started before goes on running.
# export_game_env: GAME_ENV's variables in the environment of the current shell.
export_game_env() {
    ((${#GAME_ENV[@]} == 0)) || export "${GAME_ENV[@]}"
}

start_game() {
    # The variables are exported in the game's own shell rather than set by env: setpriv keeps
    # root's rights until its own exec, so it starts a game under a root-only path that a
    # program it started first (env, as the account) could not.
    if (($#)); then
        (cd "$GAME_DIR" && export_game_env && exec_as_account "$1" "$GAME_BIN") \
            >>"$TEST_WORK/game.log" 2>&1 &
    else
        (cd "$GAME_DIR" && export_game_env && exec "$GAME_BIN") >>"$TEST_WORK/game.log" 2>&1 &
    fi
    GAME_PID=$!
    GAME_PIDS+=("$GAME_PID")
    GAME_WIN=$(wait_window_of "$GAME_PID" "$MAIN_TITLE" "$GAME_START_SECONDS") ||
        fail "the main window did not appear within $GAME_START_SECONDS s"
    focus_window "$GAME_WIN"
    note "main window $GAME_WIN, game pid $GAME_PID"
}

# use_game PID WINDOW: the helpers drive this game from now on.
use_game() {
    GAME_PID=$1
    GAME_WIN=$2
}

# end_processes PID...: SIGTERM to each process still running, SIGKILL to one still running 5 s
# later.
end_processes() {
    local pid tries
    for pid in "$@"; do
        if kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid" 2>/dev/null || true
            for ((tries = 0; tries < 50; ++tries)); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
}

# end_games: ends every game still running, the driven one and those start_game started; a game
# whose failed save waits in a message box answers SIGTERM with another one, and is killed.
end_games() {
    end_processes $GAME_PID "${GAME_PIDS[@]}"
}

# game_alive: whether the driven game still runs. The state is read from /proc: a zombie, or a
# process reaped between two looks (its stat file gone), has ended.
game_alive() {
    [[ -n $GAME_PID ]] || return 1
    local state
    state=$(awk '{print $3}' "/proc/$GAME_PID/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z && $state != X ]]
}

# wait_game_idle SECONDS: true once the main thread of the driven game waits for events (in poll)
# at three looks in a row, 50 ms apart: the work of the events before is done.
wait_game_idle() {
    local deadline=$((SECONDS + $1)) seen=0
    while ((seen < 3)); do
        ((SECONDS < deadline)) || return 1
        game_alive || fail "the game ended unexpectedly"
        if [[ $(cat "/proc/$GAME_PID/wchan" 2>/dev/null) == *poll* ]]; then
            seen=$((seen + 1))
        else
            seen=0
        fi
        sleep 0.05
    done
}

# wait_window REGEX SECONDS: prints the id of the first visible window whose title matches.
wait_window() {
    local id
    id=$(timeout "$2" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1) ||
        true
    [[ -n $id ]] || return 1
    echo "$id"
}

# wait_window_of PID REGEX SECONDS: as wait_window, among the windows of one process.
wait_window_of() {
    local id
    id=$(timeout "$3" xdotool search --sync --onlyvisible --all --pid "$1" --name "$2" 2>/dev/null |
        head -n 1) || true
    [[ -n $id ]] || return 1
    echo "$id"
}

# focus_window ID: gives the window the X input focus, which Qt takes as its activation.
focus_window() {
    timeout 10 xdotool windowfocus --sync "$1" || fail "could not focus window $1"
}
