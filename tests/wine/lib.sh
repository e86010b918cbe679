# Helpers of the end-to-end tests of the Windows game under Wine on a private Xvfb: the tests of
# the Debian game's helpers (tests/e2e/lib.sh) drive it the same way, since Wine shows the game's
# windows as X windows of the game's process, with the same titles and client areas.
# Sourced by each script; the caller passes the folder of the Windows artefacts.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# A Windows program under Wine takes a few seconds to show its window, on a loaded machine more.
GAME_START_SECONDS=60

# The Windows artefacts of the build (scripts/windows/package), found in wine_begin.
SETUP_EXE=
PORTABLE_ZIP=

# wine_template: prints a Wine prefix made once per machine and Wine version by wineboot alone and
# never used, which each test copies as its fresh prefix (a new prefix takes half a minute).
wine_template() {
    local root=${XDG_CACHE_HOME:-$HOME/.cache}/vurmalo version
    version=$(wine --version) || fail "wine does not run"
    local template=$root/wine-template-${version// /_}
    if [[ ! -f $template/system.reg ]]; then
        mkdir -p -- "$root"
        (
            flock 9
            if [[ ! -f $template/system.reg ]]; then
                rm -rf -- "$template.part"
                WINEPREFIX=$template.part timeout 300 wineboot --init >/dev/null 2>&1 &&
                    WINEPREFIX=$template.part timeout 60 wineserver --wait &&
                    mv -T -- "$template.part" "$template"
            fi
        ) 9>"$template.lock"
        [[ -f $template/system.reg ]] || fail "no Wine prefix could be made"
    fi
    echo "$template"
}

wine_cleanup() {
    # The games first, as the Debian helpers end them; then whatever Wine still runs.
    local work=$TEST_WORK
    TEST_WORK=
    e2e_cleanup
    timeout 20 wineserver -k 2>/dev/null || true
    [[ -z $work ]] || rm -rf -- "$work"
}

# wine_begin ARTEFACTS: checks the tools, makes the work folder with a fresh Wine prefix and starts
# the private X server with a Hungarian keyboard, which Wine reads when its server starts. Sets
# SETUP_EXE, PORTABLE_ZIP, WINEPREFIX, WINE_USER_DIR (the player's profile as a Unix folder) and
# DISPLAY.
wine_begin() {
    [[ $# -eq 1 ]] || fail "usage: $0 folder-of-the-windows-artefacts"
    local tool
    for tool in wine wineboot wineserver winepath unzip localedef Xvfb xdotool xwininfo setxkbmap import \
        convert cmp timeout; do
        command -v "$tool" >/dev/null || fail "missing tool: $tool"
    done
    SETUP_EXE=$(find "$1" -maxdepth 1 -name 'vurmalo-*-setup.exe' -print -quit)
    PORTABLE_ZIP=$(find "$1" -maxdepth 1 -name 'vurmalo-*-windows-x86_64.zip' -print -quit)
    [[ -f $SETUP_EXE && -f $PORTABLE_ZIP ]] || fail "no installer and zip in $1"
    local template
    template=$(wine_template)

    TEST_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vurmalo-wine.XXXXXX")
    trap wine_cleanup EXIT
    trap 'exit 130' INT TERM
    cp -a -- "$template" "$TEST_WORK/wine"
    export WINEPREFIX=$TEST_WORK/wine WINEARCH=win64 WINEDEBUG=-all
    # No offer to install Mono or Gecko: nothing here needs .NET or HTML.
    export WINEDLLOVERRIDES='mscoree,mshtml='
    # Wine takes the player's language and the characters of the keys from the locale: a
    # Hungarian player's Windows, from a Hungarian locale made for the test.
    mkdir -p -- "$TEST_WORK/locale"
    localedef -i hu_HU -f UTF-8 "$TEST_WORK/locale/hu_HU.UTF-8" >/dev/null 2>&1 ||
        fail "localedef could not make the Hungarian locale"
    export LOCPATH=$TEST_WORK/locale LANG=hu_HU.UTF-8 LC_ALL=
    WINE_USER_DIR=$WINEPREFIX/drive_c/users/$(id -un)
    start_xvfb
    # Qt for Windows reads the variable too, and knows no platform of X11's name.
    unset QT_QPA_PLATFORM
    use_hungarian_keyboard
    # One Wine server for the whole test, kept when no program runs: a game started while the
    # server of a game that just ended shuts down could meet the server on its way out.
    wineserver -p || fail "the Wine server did not start"
    timeout 60 wine cmd /c exit >/dev/null 2>&1 || fail "Wine did not start in the fresh prefix"
    note "Wine prefix ready"
}

# game_launcher EXE [ARGUMENTS...]: makes a program that starts the Windows program under Wine in
# the folder it is started in, as the Debian helpers start GAME_BIN, and sets GAME_BIN to it. The
# game's process keeps the launcher's process number through Wine's exec.
game_launcher() {
    GAME_BIN=$TEST_WORK/start-windows-game
    {
        printf '#!/bin/sh\nexec wine'
        printf ' %q' "$@"
        printf '\n'
    } >"$GAME_BIN"
    chmod +x -- "$GAME_BIN"
}

# wait_file FILE SECONDS: true once the file exists.
wait_file() {
    local deadline=$((SECONDS + $2))
    until [[ -f $1 ]]; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# start_game: as the Debian helpers start a game (in GAME_DIR, through GAME_BIN, with GAME_ENV),
# but the game's main window is found as the one of its title that was not on the screen before,
# since a window of a second Wine program in one folder was seen to go unfound by its process
# number now and then. Sets GAME_PID (the game's process, which Wine's exec keeps) and GAME_WIN.
start_game() {
    local before now deadline=$((SECONDS + GAME_START_SECONDS))
    before=$(xdotool search --onlyvisible --name "$MAIN_TITLE" 2>/dev/null | sort || true)
    (cd "$GAME_DIR" && export_game_env && exec "$GAME_BIN") >>"$TEST_WORK/game.log" 2>&1 &
    GAME_PID=$!
    GAME_PIDS+=("$GAME_PID")
    GAME_WIN=
    while [[ -z $GAME_WIN ]]; do
        ((SECONDS < deadline)) || fail "the main window did not appear within $GAME_START_SECONDS s"
        game_alive || fail "the game ended before its main window appeared"
        sleep 0.2
        now=$(xdotool search --onlyvisible --name "$MAIN_TITLE" 2>/dev/null | sort || true)
        GAME_WIN=$(comm -13 <(printf '%s\n' "$before") <(printf '%s\n' "$now") | sed '/^$/d' |
            head -n 1)
    done
    focus_window "$GAME_WIN"
    note "main window $GAME_WIN, game pid $GAME_PID (the window names $(xdotool getwindowpid \
"$GAME_WIN" 2>/dev/null || echo none))"
}
