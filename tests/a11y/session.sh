# The desktop session of the accessibility tests, sourced by each of them: a private X server,
# its own session bus and accessibility (AT-SPI) bus with the registry, and what a test adds to
# them (a window manager, the screen reader Orca, the game). Every process runs in a session of
# its own and is ended with it, so several tests can run side by side. What every desktop test
# shares is in ../support/desktop-test.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop-test.sh"

# Debian's own Python: the AT-SPI bindings (python3-pyatspi, python3-gi) are installed for it,
# not for another Python that may come first on PATH.
readonly PYTHON=/usr/bin/python3
# The tests' Python leaves no compiled files in the source tree.
export PYTHONDONTWRITEBYTECODE=1
readonly BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher
readonly REGISTRY=/usr/libexec/at-spi2-registryd
# The game's accessibility bridge is on whatever the desktop settings say (there are none here).
GAME_ENV=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb)

sessions=()

# Ends a session started by start_session: TERM to its process group, KILL after two seconds.
end_session() {
    local leader=$1 i
    kill -TERM -- "-$leader" 2>/dev/null || return 0
    for ((i = 0; i < 20; ++i)); do
        kill -0 -- "-$leader" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL -- "-$leader" 2>/dev/null || true
    wait "$leader" 2>/dev/null || true
}

cleanup() {
    local i
    # The game first, then the buses and the X server, the last started first.
    end_games
    for ((i = ${#sessions[@]} - 1; i >= 0; --i)); do
        end_session "${sessions[i]}"
    done
    if [[ -n $TEST_WORK ]]; then
        # VURMALO_A11Y_KEEP names a folder that keeps what the test's programs wrote.
        if [[ -n ${VURMALO_A11Y_KEEP:-} ]]; then
            mkdir -p "$VURMALO_A11Y_KEEP"
            cp -- "$TEST_WORK"/*.log "$TEST_WORK"/*.out "$VURMALO_A11Y_KEEP"/ 2>/dev/null || true
        fi
        rm -rf -- "$TEST_WORK"
    fi
}

# start_session LOG COMMAND...: runs the command in the background as the leader of a new
# session, so that it and whatever it starts (a bus launcher starts a bus of its own) can be
# ended together. Sets STARTED_PID.
start_session() {
    local log=$1
    shift
    setsid "$@" >"$TEST_WORK/$log" 2>&1 &
    STARTED_PID=$!
    sessions+=("$STARTED_PID")
}

# first_line FILE: prints the file's first line once it is whole (a line feed ends it).
first_line() {
    local line
    IFS= read -r line <"$1" && [[ -n $line ]] || return 1
    printf '%s\n' "$line"
}

# has_owner BUS-OPTION NAME: whether a program holds the name on the bus; asking starts nothing.
has_owner() {
    local reply
    reply=$(timeout 5 dbus-send "$1" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$2") || return 1
    [[ $reply == *true* ]]
}

# begin_session TOOL...: checks the tools, makes the work folder (with an empty folder for the
# game) and starts the X server, the session bus, the accessibility bus and its registry. Sets
# A11Y_BUS and DISPLAY.
begin_session() {
    local tool
    for tool in Xvfb dbus-daemon dbus-send xdotool setsid timeout "$BUS_LAUNCHER" "$REGISTRY" \
        "$PYTHON" "$@"; do
        command -v "$tool" >/dev/null || fail "missing: $tool"
    done
    timeout 20 "$PYTHON" -c 'import pyatspi' || fail "$PYTHON cannot import pyatspi"

    make_work_folder vurmalo-a11y
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -m 700 "$TEST_WORK/runtime"

    # Nothing of the caller's desktop may leak in: the buses and the display are this script's.
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY QT_SCALE_FACTOR \
        QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ACCESSIBILITY
    export XDG_RUNTIME_DIR=$TEST_WORK/runtime
    export HOME=$TEST_WORK
    export XDG_CONFIG_HOME=$TEST_WORK/config XDG_CACHE_HOME=$TEST_WORK/cache XDG_DATA_HOME=$TEST_WORK/data
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"

    # The X server: -displayfd makes it choose a free display number and write it once ready.
    start_session xvfb.log Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$TEST_WORK/display"
    retry 20 first_line "$TEST_WORK/display" >/dev/null 2>&1 || fail "Xvfb did not start"
    export DISPLAY=:$(first_line "$TEST_WORK/display")
    note "Xvfb on $DISPLAY"

    # The session bus, which writes its address once it listens. It starts no service by
    # itself: the script starts each one, so that none is left to the bus and none outlives
    # the test.
    cat >"$TEST_WORK/session-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$TEST_WORK</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    start_session session-bus.log dbus-daemon --config-file="$TEST_WORK/session-bus.conf" --nofork \
        --nopidfile --print-address=3 3>"$TEST_WORK/session-bus-address"
    retry 20 first_line "$TEST_WORK/session-bus-address" >/dev/null 2>&1 ||
        fail "the session bus did not start"
    DBUS_SESSION_BUS_ADDRESS=$(first_line "$TEST_WORK/session-bus-address")
    export DBUS_SESSION_BUS_ADDRESS
    note "session bus at $DBUS_SESSION_BUS_ADDRESS"

    # The accessibility bus: the launcher starts it and answers where it is on the session bus;
    # the registry, which keeps the list of accessible applications, lives on it.
    start_session bus-launcher.log "$BUS_LAUNCHER" --launch-immediately --a11y=1
    retry 20 has_owner --session org.a11y.Bus || fail "the accessibility bus launcher did not start"
    A11Y_BUS=$(timeout 5 dbus-send --session --print-reply=literal --dest=org.a11y.Bus \
        /org/a11y/bus org.a11y.Bus.GetAddress) ||
        fail "the accessibility bus launcher did not tell the address"
    A11Y_BUS=${A11Y_BUS//[[:space:]]/}
    [[ -n $A11Y_BUS ]] || fail "the accessibility bus has no address"
    note "accessibility bus at $A11Y_BUS"
    start_session registry.log "$REGISTRY"
    retry 20 has_owner --bus="$A11Y_BUS" org.a11y.atspi.Registry ||
        fail "the accessibility registry did not start"
    note "registry running"
}

