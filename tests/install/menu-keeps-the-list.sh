#!/usr/bin/env bash
# The installed game, started from the desktop's menu, keeps its top list where an installed game
# keeps data: in the player's data folder, or in the machine's shared folder for the accounts of
# the games group. The package is built and installed with apt; throw-away accounts, each with a
# home folder of its own, start the game the way a desktop does (`gio launch` of the installed
# desktop entry, in the home folder) on a private Xvfb under openbox. The game is driven with
# xdotool, and the lists it writes are checked byte for byte.
#
# 1. The player's own list: made in ~/.local/share/vurmalo with XDG_DATA_HOME unset, in
#    $XDG_DATA_HOME/vurmalo with it set (a name with a space and quotes, on another file system),
#    the home folder left as it was.
# 2. The move: a list an earlier version left in the home folder moves into the data folder byte
#    for byte, on the same file system and from another one, and only once.
# 3. The machine's list: with /var/games/vurmalo made as an administrator makes it, two accounts
#    of the games group save into the one list, which the first one's game made; an account
#    outside the group keeps its own list.
#
# The accounts, the shared folder and the package are removed again at the end, also when the
# test fails. Needs root, or sudo without a password (the script then runs itself through sudo);
# without either it ends as skipped.
#
# Usage: menu-keeps-the-list.sh CPACK BUILD-DIR VERSION
set -euo pipefail
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")

if [[ $(id -u) -ne 0 ]]; then
    if sudo -n true 2>/dev/null; then
        exec sudo -n -- bash "$here/$(basename -- "$0")" "$@"
    fi
    # CTest counts the test as skipped (SKIP_RETURN_CODE); the summary shows the reason.
    printf '%s: Skipped\n%s\n' "$(basename "$0")" \
        "needs root or sudo without a password: it installs the package and makes accounts"
    exit 77
fi

source "$here/../e2e/lib.sh"
source "$here/package-lib.sh"

[[ $# -eq 3 ]] || fail "usage: $0 cpack build-dir version"
cpack=$1 build=$2 version=$3
for tool in dpkg Xvfb xdotool xprop openbox gio setpriv useradd userdel install cmp od timeout; do
    command -v "$tool" >/dev/null || fail "missing tool: $tool"
done

shared=/var/games/vurmalo
entry=/usr/share/applications/vurmalo.desktop
[[ ! -e $shared && ! -L $shared ]] ||
    fail "$shared exists already: this test would change the machine's shared list"

TEST_WORK=$(mktemp -d -t vurmalo-menu.XXXXXX)
work=$TEST_WORK
# The accounts reach their home folders and runtime folders inside the work folder.
chmod 711 "$work"
mkdir -m 755 "$work/homes" "$work/run"
# A second file system for a data folder away from the home folder: /dev/shm.
other_fs=$(mktemp -d -p /dev/shm vurmalo-menu.XXXXXX)
chmod 711 "$other_fs"

ACCOUNTS=()
VAR_GAMES_MADE=0
SHARED_MADE=0
# menu_cleanup: the games end, then the accounts, the shared folder and the package go.
menu_cleanup() {
    local status=$? pid account deadline
    for pid in "${GAME_PIDS[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    deadline=$((SECONDS + 10))
    for pid in "${GAME_PIDS[@]}"; do
        while [[ -e /proc/$pid ]] && ((SECONDS < deadline)); do
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    done
    GAME_PIDS=()
    for account in "${ACCOUNTS[@]}"; do
        userdel "$account" || status=1
    done
    if ((SHARED_MADE)); then
        rm -rf -- "$shared"
    fi
    if ((VAR_GAMES_MADE)); then
        rmdir /var/games || status=1
    fi
    rm -rf -- "$other_fs"
    package_cleanup "$status"
}
trap menu_cleanup EXIT

build_package "$cpack" "$build" "$version"
install_package

# Three players: a and b in the games group, c outside it.
for name in a b c; do
    account=vurmalo-t$$-$name
    groups=()
    [[ $name == c ]] || groups=(--groups games)
    useradd --create-home --home-dir "$work/homes/$name" --shell /bin/sh "${groups[@]}" "$account"
    ACCOUNTS+=("$account")
    mkdir -m 700 "$work/run/$name"
    chown "$account:" "$work/run/$name"
done
account_of() {
    echo "vurmalo-t$$-$1"
}
home_of() {
    echo "$work/homes/$1"
}
note "accounts ${ACCOUNTS[*]}, the first two in the games group"

# as PLAYER COMMAND...: runs the command as the player, with the player's groups.
as() {
    local account
    account=$(account_of "$1")
    shift
    setpriv --reuid="$account" --regid="$account" --init-groups -- "$@"
}

# The lists of the test, Windows-1250 and CR LF: the default list the game makes, the same saved
# by the closing window, a list an earlier version left (scores a total of 0 ranks into), and that
# list with the entries the players save into it.
printf '%s' "$DEFAULT_FORM" >"$work/default.pont"
printf '"Vexo","75","Vexo","50","Vexo","30","Vexo","15","Vexo","5"\r\n' >"$work/saved.pont"
printf '"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","-5","Ede","-10"\r\n' >"$work/old.pont"
for name in Aladar Bori Cili; do
    printf '"Anna","30","B\xe9la","25","Csaba","5","%s","","D\xf3ra","-5"\r\n' "$name" \
        >"$work/old-$name.pont"
done
printf '"Anna","30","B\xe9la","25","Csaba","5","Aladar","","Bori",""\r\n' >"$work/shared-both.pont"
chmod 644 "$work"/*.pont

# expect_list FILE EXPECTED WHAT: the file holds the expected list, byte for byte.
expect_list() {
    [[ -f $1 ]] || fail "$3: there is no list at $1"
    cmp -s "$2" "$1" || {
        od -c "$1" >&2
        fail "$3: $1 is not $(basename "$2")"
    }
}

# home_snapshot PLAYER: every entry of the home folder with its kind, size, mode and time, but the
# folders a data folder is made in (.local, .local/share) and the data folder itself.
home_snapshot() {
    (cd "$(home_of "$1")" && find . -mindepth 1 \
        -not -path ./.local -not -path ./.local/share -not -path './.local/share/vurmalo*' \
        -printf '%P %y %s %m %T@\n' | LC_ALL=C sort)
}

# menu_start PLAYER [DATA-HOME]: starts the game as the player through the installed desktop
# entry, in the home folder, with XDG_DATA_HOME unset or set, the way a desktop's menu does.
# Sets GAME_PID and GAME_WIN, activated.
menu_start() {
    local player=$1 account home known deadline window
    account=$(account_of "$player")
    home=$(home_of "$player")
    local env=(HOME="$home" USER="$account" LOGNAME="$account" SHELL=/bin/sh LANG=C.UTF-8
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games DISPLAY="$DISPLAY"
        XDG_RUNTIME_DIR="$work/run/$player"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/$player/no-bus")
    [[ $# -lt 2 ]] || env+=("XDG_DATA_HOME=$2")
    known=$(xdotool search --onlyvisible --name "$MAIN_TITLE" 2>/dev/null || true)
    (cd "$home" && as "$player" env -i "${env[@]}" gio launch "$entry") >>"$work/game.log" 2>&1 ||
        fail "gio launch of $entry as $account failed"
    deadline=$((SECONDS + 20))
    GAME_WIN=
    while [[ -z $GAME_WIN ]]; do
        ((SECONDS < deadline)) || fail "no main window of $account's game appeared"
        sleep 0.1
        for window in $(xdotool search --onlyvisible --name "$MAIN_TITLE" 2>/dev/null || true); do
            grep -qx -- "$window" <<<"$known" || GAME_WIN=$window
        done
    done
    GAME_PID=$(xdotool getwindowpid "$GAME_WIN")
    GAME_PIDS+=("$GAME_PID")
    [[ $(stat -c %U "/proc/$GAME_PID") == "$account" ]] ||
        fail "the new main window belongs to $(stat -c %U "/proc/$GAME_PID"), not $account"
    activate_window "$GAME_WIN"
}

# expect_folder FOLDER: the driven game runs in the folder.
expect_folder() {
    local folder
    folder=$(readlink "/proc/$GAME_PID/cwd")
    [[ $folder == "$(realpath -- "$1")" ]] || fail "the game runs in '$folder', not in '$1'"
}

# wait_gone SECONDS: waits for the driven game to end; it is not this script's child.
wait_gone() {
    local deadline=$((SECONDS + $1))
    while [[ -e /proc/$GAME_PID ]]; do
        if wait_window_of "$GAME_PID" "$BOX_TITLE" 0.1 >/dev/null; then
            fail "the game shows a message box instead of ending: its save failed"
        fi
        ((SECONDS < deadline)) || fail "the game was still running after $1 s"
        sleep 0.1
    done
}

# save_name_and_end NAME: "Kilépés", the name typed into the closing window (none where the
# total takes no place), Enter: the list is saved and the game, which is not this script's child,
# ends.
save_name_and_end() {
    open_closing_window
    [[ -z $1 ]] || xdotool type --delay 40 -- "$1"
    xdotool key Return
    wait_gone 15
}

# end_game: the driven game ends on SIGTERM, with no closing window open, without saving.
end_game() {
    kill -TERM "$GAME_PID"
    wait_gone 10
}

start_xvfb
start_openbox

# 1. c's own list, XDG_DATA_HOME unset: the game makes it in the data folder, which the launcher
# made private to c, and saves into it; the home folder stays as it was.
c_home=$(home_of c)
c_data=$c_home/.local/share/vurmalo
before=$(home_snapshot c)
menu_start c
expect_folder "$c_data"
expect_list "$c_data/vurmalo.pont" "$work/default.pont" "c's first start"
[[ $(stat -c '%a %U' "$c_data") == "700 $(account_of c)" ]] ||
    fail "the data folder is $(stat -c '%a %U' "$c_data"), not c's and private"
save_name_and_end ""
expect_list "$c_data/vurmalo.pont" "$work/saved.pont" "c's save"
[[ $(home_snapshot c) == "$before" ]] || fail "c's home folder has changed:"$'\n'"$(
    diff <(echo "$before") <(home_snapshot c))"
note "c's own list made and saved in ~/.local/share/vurmalo, the home folder as it was"

# 2. c's own list, XDG_DATA_HOME set to a folder on another file system, with a space and quotes
# in its name: the game makes the list in its vurmalo folder; the other list stays as it was.
mkdir -m 700 "$other_fs/c" "$other_fs/a"
chown "$(account_of c):" "$other_fs/c"
chown "$(account_of a):" "$other_fs/a"
c_data_home="$other_fs/c/c's \"data\" home"
before=$(home_snapshot c)
menu_start c "$c_data_home"
expect_folder "$c_data_home/vurmalo"
expect_list "$c_data_home/vurmalo/vurmalo.pont" "$work/default.pont" "c's start with XDG_DATA_HOME"
save_name_and_end ""
expect_list "$c_data_home/vurmalo/vurmalo.pont" "$work/saved.pont" "c's save with XDG_DATA_HOME"
expect_list "$c_data/vurmalo.pont" "$work/saved.pont" "c's list of the unset XDG_DATA_HOME"
[[ $(home_snapshot c) == "$before" ]] || fail "c's home folder has changed"
note "c's own list made and saved in \$XDG_DATA_HOME/vurmalo, the home folder as it was"

# 3. a's list that an earlier version left in the home folder, XDG_DATA_HOME on another file
# system: the list moves there byte for byte, and the game plays with it.
a_home=$(home_of a)
a_data_home=$other_fs/a/data
as a cp -- "$work/old.pont" "$a_home/vurmalo.pont"
before=$(home_snapshot a)
menu_start a "$a_data_home"
expect_folder "$a_data_home/vurmalo"
expect_list "$a_data_home/vurmalo/vurmalo.pont" "$work/old.pont" "the move across file systems"
[[ ! -e $a_home/vurmalo.pont ]] || fail "the moved list is still in a's home folder"
save_name_and_end Aladar
expect_list "$a_data_home/vurmalo/vurmalo.pont" "$work/old-Aladar.pont" "a's save after the move"
[[ $(home_snapshot a) == "$(grep -v '^vurmalo\.pont ' <<<"$before")" ]] ||
    fail "a's home folder has changed beyond the moved list"
note "a's old list moved to \$XDG_DATA_HOME/vurmalo on another file system, byte for byte"

# 4. b's list from an earlier version, on the same file system: it moves once. A list that turns
# up in the home folder later (a game started from a terminal there) stays where it is.
b_home=$(home_of b)
b_data=$b_home/.local/share/vurmalo
as b cp -- "$work/old.pont" "$b_home/vurmalo.pont"
menu_start b
expect_folder "$b_data"
expect_list "$b_data/vurmalo.pont" "$work/old.pont" "the move on one file system"
[[ ! -e $b_home/vurmalo.pont ]] || fail "the moved list is still in b's home folder"
save_name_and_end Bori
expect_list "$b_data/vurmalo.pont" "$work/old-Bori.pont" "b's save after the move"
as b cp -- "$work/default.pont" "$b_home/vurmalo.pont"
menu_start b
expect_folder "$b_data"
end_game
expect_list "$b_data/vurmalo.pont" "$work/old-Bori.pont" "b's second start"
expect_list "$b_home/vurmalo.pont" "$work/default.pont" "the home folder's later list"
note "b's old list moved once, byte for byte; a later one stays in the home folder"

# 5. The machine's list, made as an administrator makes it.
if [[ ! -d /var/games ]]; then
    VAR_GAMES_MADE=1
fi
SHARED_MADE=1
install -d -g games -m 2775 "$shared"
note "made $shared: $(stat -c '%A %U:%G' "$shared")"

# a's game makes the shared list; a's home folder gets nothing, not even a data folder. The list
# then holds earlier entries, written into it as a's in place.
before=$(home_snapshot a)
a_ls_before=$(ls -A "$a_home")
menu_start a
a_pid=$GAME_PID a_win=$GAME_WIN
expect_folder "$shared"
expect_list "$shared/vurmalo.pont" "$work/default.pont" "a's game in the shared folder"
as a cp -- "$work/old.pont" "$shared/vurmalo.pont"
[[ $(ls -A "$a_home") == "$a_ls_before" && $(home_snapshot a) == "$before" ]] ||
    fail "a's home folder has changed"

# b saves into it, then a: both entries are in the one list, which stays the games group's.
menu_start b
expect_folder "$shared"
save_name_and_end Bori
expect_list "$shared/vurmalo.pont" "$work/old-Bori.pont" "b's save into the shared list"
use_game "$a_pid" "$a_win"
save_name_and_end Aladar
expect_list "$shared/vurmalo.pont" "$work/shared-both.pont" "a's save into the shared list"
[[ $(stat -c %G "$shared/vurmalo.pont") == games && -n $(find "$shared/vurmalo.pont" -perm -g+rw) ]] ||
    fail "the shared list is $(stat -c '%A %U:%G' "$shared/vurmalo.pont"): no longer the group's"
expect_list "$b_data/vurmalo.pont" "$work/old-Bori.pont" "b's own list"
note "a and b saved into $shared: $(stat -c '%A %U:%G' "$shared/vurmalo.pont")"

# c, outside the games group, keeps playing with its own list.
as c cp -- "$work/old.pont" "$c_data/vurmalo.pont"
menu_start c
expect_folder "$c_data"
save_name_and_end Cili
expect_list "$c_data/vurmalo.pont" "$work/old-Cili.pont" "c's save beside the shared list"
expect_list "$shared/vurmalo.pont" "$work/shared-both.pont" "the shared list after c's game"
note "c, outside the games group, saved into its own list"
note "passed"
