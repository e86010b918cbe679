# Helpers of the end-to-end tests: a private Xvfb, the game in an empty folder, xdotool input,
# screenshots and pixel reads, and games under throw-away accounts of their own (as root), beside
# what every desktop test shares (../support/desktop-test.sh). Sourced by each test script; the
# caller passes the game binary. The package test sources it too, for fail, note, the cleanup on
# exit and start_xvfb.
#
# There is no window manager on the private server unless a script starts one (start_openbox),
# so nothing activates a window by itself: the scripts give the X input focus to a window
# (xdotool windowfocus) where a desktop would have activated it, before they type into it.

set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/desktop-test.sh"

E2E_XVFB_PID=
E2E_WESTON_PID=
E2E_WM_PID=
E2E_OTHER_PID=
# Helper programs a script started, ended at the cleanup.
E2E_HELPER_PIDS=()
# Throw-away accounts and groups a script made (make_account, make_group), by the short name the
# script uses for them; removed at the cleanup once their games have ended.
declare -A E2E_ACCOUNTS=()
declare -A E2E_GROUPS=()

e2e_cleanup() {
    end_games
    end_processes "${E2E_HELPER_PIDS[@]}" $E2E_OTHER_PID $E2E_WM_PID $E2E_WESTON_PID $E2E_XVFB_PID
    remove_accounts
    if [[ -n $TEST_WORK ]]; then
        rm -rf -- "$TEST_WORK"
    fi
}

# e2e_begin BINARY: checks the tools, makes the work folder with an empty game folder in it and
# starts the private X server. Sets GAME_BIN, GAME_DIR and DISPLAY.
e2e_begin() {
    [[ $# -eq 1 ]] || fail "usage: $0 path-to-vurmalo"
    set_game_binary "$1"
    local tool
    for tool in Xvfb xdotool xwininfo setxkbmap import convert cmp timeout; do
        command -v "$tool" >/dev/null || fail "missing tool: $tool"
    done

    make_work_folder vurmalo-e2e
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    start_xvfb
}

# start_xvfb: starts a private X server with its log in TEST_WORK and points the program's
# environment at it. Sets DISPLAY, QT_QPA_PLATFORM and XDG_RUNTIME_DIR.
start_xvfb() {
    mkdir -m 700 "$TEST_WORK/runtime"
    # -displayfd lets the server choose a free display number and tell it when it is ready;
    # -noreset keeps its state, the keyboard layout included, while no client is connected.
    local fifo=$TEST_WORK/displayfd
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" \
        >"$TEST_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    local number
    if ! read -r -t 20 number <"$fifo" || [[ -z $number ]]; then
        cat "$TEST_WORK/xvfb.log" >&2 || true
        fail "Xvfb did not start"
    fi
    export DISPLAY=:$number
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=$TEST_WORK/runtime
    unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
    note "Xvfb on $DISPLAY"
}

# start_openbox: starts the openbox window manager on the private server, with a configuration
# folder of its own, and waits until it manages windows: it then names its check window on the
# root window.
start_openbox() {
    command -v openbox >/dev/null || fail "missing tool: openbox"
    command -v xprop >/dev/null || fail "missing tool: xprop"
    mkdir -p "$TEST_WORK/config" "$TEST_WORK/cache"
    XDG_CONFIG_HOME=$TEST_WORK/config XDG_CACHE_HOME=$TEST_WORK/cache \
        openbox --sm-disable >"$TEST_WORK/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    local deadline=$((SECONDS + 20))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$E2E_WM_PID" 2>/dev/null || fail "openbox ended: $(cat "$TEST_WORK/openbox.log")"
        ((SECONDS < deadline)) || fail "openbox did not start managing windows"
        sleep 0.1
    done
    note "openbox manages the windows"
}

# start_other_application: another program on the same desktop, a small xmessage window in the
# top-left corner, away from the game's windows in the middle. Sets OTHER_WIN.
start_other_application() {
    command -v xmessage >/dev/null || fail "missing tool: xmessage"
    xmessage -geometry +0+0 -title 'another application' 'another application' \
        >/dev/null 2>&1 &
    E2E_OTHER_PID=$!
    OTHER_WIN=$(wait_window '^another application$' 20) ||
        fail "the other application's window did not appear"
    note "another application $OTHER_WIN"
}

# activate_window ID: makes the window the active one through the window manager, as a task bar
# or Alt+Tab does, and waits until it is.
activate_window() {
    timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        fail "the window manager did not activate window $1"
    wait_active "$1" 10 || fail "window $1 is not the active window"
}

# wait_active ID SECONDS: true once the window manager names the window as the active one.
wait_active() {
    local deadline=$((SECONDS + $2))
    until [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# start_weston: starts the Weston compositor as a window on the private server (its x11 backend,
# which gives it a seat), with Xwayland and its debugging interface, and waits until its desktop
# shell runs. Sets WESTON_WIN (its output: an X window on the private server, whose coordinates
# are the compositor's), WESTON_SOCKET (the Wayland display name) and XWAYLAND_DISPLAY.
start_weston() {
    local tool
    for tool in weston weston-debug Xwayland; do
        command -v "$tool" >/dev/null || fail "missing tool: $tool"
    done
    WESTON_SOCKET=vurmalo-e2e-$$
    # Weston's output is an X window at the top-left corner of the private server, a little
    # smaller than its screen, and the pointer waits outside it. Weston follows the pointer only
    # once it has seen it enter its window; a pointer that stands inside the window when it
    # appears may never be seen to enter, and every click then lands at the output's corner.
    xdotool mousemove 1023 767
    weston --backend=x11-backend.so --width=1000 --height=740 --no-config --xwayland --debug \
        --socket="$WESTON_SOCKET" --log="$TEST_WORK/weston.log" >/dev/null 2>&1 &
    E2E_WESTON_PID=$!
    local deadline=$((SECONDS + 30))
    until scene_graph 2>/dev/null | grep -q 'background for output'; do
        kill -0 "$E2E_WESTON_PID" 2>/dev/null || fail "weston ended: $(tail "$TEST_WORK/weston.log")"
        ((SECONDS < deadline)) || fail "weston's desktop did not come up"
        sleep 0.2
    done
    XWAYLAND_DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' \
        "$TEST_WORK/weston.log" | head -n 1)
    [[ -n $XWAYLAND_DISPLAY ]] || fail "weston did not start Xwayland"
    WESTON_WIN=$(timeout 10 xdotool search --sync --class '^Weston Compositor$' | head -n 1) ||
        true
    [[ -n $WESTON_WIN ]] || fail "no window of weston's output"
    note "weston on $WESTON_SOCKET, its output $WESTON_WIN, Xwayland on $XWAYLAND_DISPLAY"
}

# park_pointer: the pointer to an empty stretch of Weston's panel, where no window goes. Weston
# goes on drawing its pointer where it last saw it, also after the pointer has left its output,
# and a pointer left over a title bar would be taken for a part of it on a screenshot.
park_pointer() {
    xdotool mousemove --window "$WESTON_WIN" 300 16 sleep 0.2
}

# scene_graph: what the compositor shows, view by view, from its debugging interface.
scene_graph() {
    WAYLAND_DISPLAY=$WESTON_SOCKET timeout 10 weston-debug scene-graph
}

# weston_window TITLE: prints "ROLE LEFT TOP RIGHT BOTTOM" for the shown top-level window of the
# title: its role (xdg_toplevel for a Wayland client, xwayland for an X11 one through Xwayland,
# which Weston 10 names "(null)" and Weston 14 "xwayland") and its client area, the opaque part of it within the title bar and borders, in the
# compositor's coordinates (right and bottom exclusive).
weston_window() {
    scene_graph | awk -v title="$1" '
        /^\tView / {
            role = ""; found = index($0, "top-level window '"'"'" title "'"'"'") > 0
            if (match($0, /role [^,]*,/)) role = substr($0, RSTART + 5, RLENGTH - 6)
            if (role == "(null)") role = "xwayland"
            next
        }
        found && /^\t\t\[opaque:/ {
            gsub(/[][(),>:-]/, " ")
            print role, $2, $3, $4, $5
            exit
        }'
}

# wait_weston_window TITLE SECONDS: waits for the window and prints as weston_window does.
wait_weston_window() {
    local deadline=$((SECONDS + $2)) found
    until found=$(weston_window "$1") && [[ -n $found ]]; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
    echo "$found"
}

# press X Y: a click at a point of weston's desktop. The pointer comes from a few pixels away, so that
# the compositor sees it move onto the window even when it already stood there, rests a moment
# and holds the button a moment.
press() {
    xdotool mousemove --window "$WESTON_WIN" $(($1 - 8)) $(($2 + 8)) sleep 0.1 \
        mousemove --window "$WESTON_WIN" "$1" "$2" sleep 0.2 mousedown 1 sleep 0.1 mouseup 1
}

# press_until X Y CHECK ARGS...: clicks until the check holds, three times at most, the check
# running before each further click so that a late answer is not undone. After a window has
# been minimised, Weston leaves no window active, and the first click into the main window only
# activates it (every time); and in runs beside other tests a click now and then went
# unanswered (nothing happened, the game ran on).
press_until() {
    local x=$1 y=$2 try
    shift 2
    for try in 1 2 3; do
        press "$x" "$y"
        retry 5 "$@" && return
        note "no answer to click $try at $x,$y"
    done
    return 1
}

# press_until_ended X Y WHAT: clicks WHAT until the game ends, three times at most, each time
# waiting up to 5 s; a click now and then goes unanswered on Weston while the game runs on.
press_until_ended() {
    local try deadline
    for try in 1 2 3; do
        press "$1" "$2"
        deadline=$((SECONDS + 5))
        while game_alive && ((SECONDS < deadline)); do
            sleep 0.1
        done
        game_alive || return 0
        note "no answer to click $try on $3"
    done
}

# ink_spans FILE X Y W H [rows]: prints "FIRST LAST" for each run of columns of the rectangle
# that hold dark pixels, from left to right, in image coordinates; with "rows", the runs of rows
# from top to bottom instead. Dark is darker than halfway between the rectangle's darkest and
# lightest grey: Qt 6.8 draws the buttons of a window that is not active light grey on a lighter
# title bar, where Qt 6.4 drew them dark.
ink_spans() {
    local scale="$4x1!" offset=$2 size=$4 field=1
    if [[ ${6:-} == rows ]]; then
        scale="1x$5!" offset=$3 size=$5 field=2
    fi
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace gray -auto-level -threshold 50% -negate \
        -scale "$scale" -depth 8 txt:- |
        awk -F'[,:]' -v offset="$offset" -v size="$size" -v field="$field" '
            !/^#/ {
                at = $field + offset; ink = ($0 !~ /gray\(0\)/)
                if (ink && start == "") start = at
                if (!ink && start != "") { print start, at - 1; start = "" }
            }
            END { if (start != "") print start, offset + size - 1 }'
}

# use_hungarian_keyboard: gives the private server a Hungarian layout, on which the accented
# letters have keys of their own. Without it xdotool sends them by binding a spare key for a
# moment and restoring it at once, and the program may look the key up after the restore and lose
# the letter; with the layout set before the program starts, no binding changes while it runs.
use_hungarian_keyboard() {
    setxkbmap -layout hu || fail "setxkbmap could not set the Hungarian layout"
    [[ $(setxkbmap -query | sed -n 's/^layout: *//p') == hu ]] || fail "the layout is not hu"
}

# wait_window_gone REGEX SECONDS
wait_window_gone() {
    local deadline=$((SECONDS + $2))
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# click ID X Y: a left click at a point of the window's client area.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# wait_game_exit SECONDS [no-box]: waits for the game to end and sets GAME_STATUS to its exit
# status, and GAME_CPU_MS and GAME_BUSY_MS to game_cpu_ms and game_busy_ms as last seen (empty
# where it had ended before the first look); fails when it is still running after SECONDS. With
# "no-box" a message box of the game fails at once: a failed save reports itself in a stop box,
# and the game ends only when it is answered.
wait_game_exit() {
    local deadline=$((SECONDS + $1)) cpu busy box
    GAME_CPU_MS= GAME_BUSY_MS=
    while game_alive; do
        cpu=$(game_cpu_ms 2>/dev/null) && busy=$(game_busy_ms 2>/dev/null) &&
            GAME_CPU_MS=$cpu GAME_BUSY_MS=$busy
        ((SECONDS < deadline)) || fail "the game was still running after $1 s"
        if [[ ${2:-} == no-box ]] &&
            box=$(xdotool search --onlyvisible --all --pid "$GAME_PID" --name "$BOX_TITLE" \
                2>/dev/null | head -n 1) && [[ -n $box ]]; then
            # With E2E_SHOT_DIR set, the box is kept there for its text.
            if [[ -n ${E2E_SHOT_DIR:-} ]]; then
                sleep 0.5
                timeout 10 import -window "$box" "$E2E_SHOT_DIR/$(basename "$0" .sh)-box.png" \
                    2>/dev/null || true
            fi
            fail "the game shows a message box instead of ending"
        fi
        sleep 0.05
    done
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=
}

# open_closing_window: "Kilépés" in the driven game; sets CLOSING_WIN, activated.
open_closing_window() {
    activate_window "$GAME_WIN"
    click "$GAME_WIN" $KILEPES_X $KILEPES_Y
    CLOSING_WIN=$(wait_window_of "$GAME_PID" "$TOPLIST_TITLE" 10) ||
        fail "Kilépés did not open the closing window"
    wait_active "$CLOSING_WIN" 10 || fail "the closing window did not become active"
}

# save_and_end [SECONDS]: Enter in the active closing window of the driven game, which saves the
# list and ends the game with 0 within the time (15 s unless given).
save_and_end() {
    xdotool key Return
    wait_game_exit "${1:-15}" no-box
    [[ $GAME_STATUS == 0 ]] || fail "a game ended with status $GAME_STATUS"
}

# expect_file BYTES WHAT: the list file of GAME_DIR holds exactly the bytes (printf's escapes).
expect_file() {
    printf "$1" >"$TEST_WORK/expected.pont"
    cmp "$TEST_WORK/expected.pont" "$GAME_DIR/vurmalo.pont" || {
        od -c "$GAME_DIR/vurmalo.pont" >&2
        fail "$2"
    }
}

# screenshot ID FILE
screenshot() {
    timeout 20 import -window "$1" "$2" || fail "screenshot of window $1 failed"
}

# pixel FILE X Y: prints the colour of one pixel as R,G,B with 8-bit components.
pixel() {
    convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info:
}

# region_colours FILE X Y W H: prints the distinct colours of a rectangle, one R,G,B a line.
region_colours() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 -unique-colors txt:- |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p' | sort -u
}

# region_is FILE X Y W H COLOUR: true when every pixel of the rectangle has the colour.
region_is() {
    [[ $(region_colours "$1" "$2" "$3" "$4" "$5") == "$6" ]]
}

# The game's colours.
readonly TEAL=0,128,128
readonly YELLOW=255,255,0
readonly BLACK=0,0,0

# Client coordinates of the main window's controls: the centre of each.
readonly COMBO_EDIT_X=200 COMBO_EDIT_Y=235       # txtMufajValaszto at 160,224 177x22
readonly MEHET_X=396 MEHET_Y=236                 # cmdMufajValasztas at 352,224 89x25
readonly LETTER_X=196 LETTER_Y=412               # txtEgyBetu at 184,400 25x25
readonly KILEPES_X=420 KILEPES_Y=168             # cmdKilepes at 376,152 89x33
readonly TOPLIST_X=308 TOPLIST_Y=188             # cmdOpenTopList at 264,176 89x25
# The gallows picture pboxRajz at 8,8, 225x201 outside its frame.
readonly PICTURE_LEFT=8 PICTURE_TOP=8

# picture_origin FILE: prints "X Y", the window position of the first pixel inside the picture's
# frame, found as the first yellow pixel walking inwards from the picture's outer corner.
picture_origin() {
    local x y
    for ((x = PICTURE_LEFT; x < PICTURE_LEFT + 10; ++x)); do
        [[ $(pixel "$1" "$x" 100) == "$YELLOW" ]] && break
    done
    for ((y = PICTURE_TOP; y < PICTURE_TOP + 10; ++y)); do
        [[ $(pixel "$1" 100 "$y") == "$YELLOW" ]] && break
    done
    ((x < PICTURE_LEFT + 10 && y < PICTURE_TOP + 10)) || return 1
    echo "$x $y"
}

# select_category NAME: types a category into the list and applies it with "Mehet!".
select_category() {
    click "$GAME_WIN" $COMBO_EDIT_X $COMBO_EDIT_Y
    xdotool key ctrl+a
    xdotool type --delay 20 -- "$1"
    click "$GAME_WIN" $MEHET_X $MEHET_Y
}

# guess LETTER: puts one ASCII letter into the letter box and presses Enter.
guess() {
    click "$GAME_WIN" $LETTER_X $LETTER_Y
    xdotool type -- "$1"
    xdotool key Return
}

# lose_round: the driven game loses a round of "Hardware" by eight wrong letters (total -3): none
# of its 20 puzzles holds Q, U, X or a digit. The message box of the lost round is closed.
lose_round() {
    select_category Hardware
    local letter box
    for letter in Q U X 0 1 2 3 4; do
        guess "$letter"
    done
    box=$(wait_window_of "$GAME_PID" "$BOX_TITLE" 10) || fail "no box after the lost round"
    focus_window "$box"
    xdotool key Return
    retry 10 box_gone "$box" || fail "the lost round's box did not close"
}

# box_gone ID: the window is no longer on the screen (hidden or destroyed).
box_gone() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# e2e_skip REASON: ends the script as skipped (CTest's SKIP_RETURN_CODE 77), with the reason on
# the line after "Skipped" for the summary of ./check.
e2e_skip() {
    printf '%s: Skipped\n%s\n' "$(basename "$0")" "$1"
    exit 77
}

# need_accounts: skips the script where it cannot make the accounts of its players, which takes
# root, useradd and setpriv.
need_accounts() {
    [[ $(id -u) -eq 0 ]] || e2e_skip "needs root to make the players' accounts"
    local tool
    for tool in useradd userdel groupadd groupdel setpriv; do
        command -v "$tool" >/dev/null || e2e_skip "missing tool for the players' accounts: $tool"
    done
}

# account SHORT, group SHORT: the system's name of an account or a group the script made. The
# names carry the script's process number, so that scripts running at the same time, and
# accounts the machine has, never meet.
account() {
    echo "${E2E_ACCOUNTS[$1]}"
}
group() {
    echo "${E2E_GROUPS[$1]}"
}

# retry_passwd COMMAND...: useradd and its kin refuse to run while another one holds the account
# files (status 1 or 10, "cannot lock"); other tests may make accounts at the same moment.
retry_passwd() {
    local try status
    for try in {1..40}; do
        status=0
        "$@" 2>"$TEST_WORK/passwd.log" || status=$?
        if ((status == 0)) || ! grep -q 'lock' "$TEST_WORK/passwd.log"; then
            cat "$TEST_WORK/passwd.log" >&2
            return "$status"
        fi
        sleep 0.25
    done
    cat "$TEST_WORK/passwd.log" >&2
    return 1
}

# make_group SHORT: a new group, removed at the cleanup.
make_group() {
    local name=$1-$$
    retry_passwd groupadd "$name" || fail "groupadd $name failed"
    E2E_GROUPS[$1]=$name
}

# make_account SHORT [GROUP]: a new account with a group of its own, member of the group the
# script made under the short name GROUP, and a home folder and a runtime folder of its own in the
# work folder (no password, no login shell). Its games see the test's X server, which takes any
# local client: the private server runs without access control.
make_account() {
    local name=$1-$$ home=$TEST_WORK/home/$1
    local groups=()
    [[ $# -lt 2 ]] || groups=(--groups "$(group "$2")")
    # Other accounts must pass through the work folder to their homes and game folders.
    chmod 0711 "$TEST_WORK"
    mkdir -p "$TEST_WORK/home"
    retry_passwd useradd --system --user-group --no-create-home --home-dir "$home" \
        --shell /usr/sbin/nologin "${groups[@]}" "$name" || fail "useradd $name failed"
    E2E_ACCOUNTS[$1]=$name
    mkdir -m 0700 "$home" "$home/runtime"
    chown -R "$name:$name" "$home"
}

# remove_accounts: the accounts and groups the script made, once nothing runs under them.
remove_accounts() {
    local short
    for short in "${!E2E_ACCOUNTS[@]}"; do
        retry_passwd userdel "${E2E_ACCOUNTS[$short]}" ||
            echo "WARNING: the account ${E2E_ACCOUNTS[$short]} is left" >&2
        unset "E2E_ACCOUNTS[$short]"
    done
    for short in "${!E2E_GROUPS[@]}"; do
        retry_passwd groupdel "${E2E_GROUPS[$short]}" ||
            echo "WARNING: the group ${E2E_GROUPS[$short]} is left" >&2
        unset "E2E_GROUPS[$short]"
    done
}

# exec_as_account SHORT COMMAND...: runs the command in place of this shell under the account,
# with its groups, its home and runtime folders and Debian's default umask 022, as its player's
# desktop would start it.
exec_as_account() {
    local name home
    name=$(account "$1")
    home=$TEST_WORK/home/$1
    shift
    umask 022
    HOME=$home XDG_RUNTIME_DIR=$home/runtime USER=$name LOGNAME=$name \
        exec setpriv --reuid="$name" --regid="$name" --init-groups -- "$@"
}

# as_account SHORT COMMAND...: the same in a process of its own; its status is the command's.
as_account() {
    (exec_as_account "$@")
}

# game_cpu_ms: the processor time the driven game has used so far, in milliseconds.
game_cpu_ms() {
    awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print int(($12 + $13) * 1000 / tick) }' \
        "/proc/$GAME_PID/stat"
}

# game_busy_ms: how long the main thread of the driven game has wanted a processor so far, in
# milliseconds: the time it ran and the time it waited in the run queue. A thread that spins is
# busy all the time even where others keep the processors; one that sleeps between its tries is not.
game_busy_ms() {
    awk '{ print int(($1 + $2) / 1000000) }' "/proc/$GAME_PID/schedstat"
}

# elapsed_ms START: the milliseconds since START, a value of EPOCHREALTIME.
elapsed_ms() {
    local now=$EPOCHREALTIME
    echo $(((${now//[.,]/} - ${1//[.,]/}) / 1000))
}
