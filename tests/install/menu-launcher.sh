#!/usr/bin/env bash
# The desktop menu's launcher on its own: in which folder it starts the game, and how it moves a
# list that an earlier version left in the home folder. The game is stood in for by a small
# program that notes the folder it runs in and the arguments it gets, and the machine's shared
# folder by a folder of this test's own (the launcher copied with that one path changed), so that
# the test runs as any user and whatever this machine has in /var/games. Each case starts the
# launcher the way a desktop's menu does: in the home folder, with HOME and XDG_DATA_HOME as the
# case sets them.
#
# Usage: menu-launcher.sh LAUNCHER
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
note() {
    printf '%s\n' "$*"
}

[[ $# -eq 1 ]] || fail "usage: $0 launcher"
work=$(mktemp -d -t vurmalo-menu-launcher.XXXXXX)
# A second file system for the moves from one to another: /dev/shm, a memory file system.
other_fs=$(mktemp -d -p /dev/shm vurmalo-menu-launcher.XXXXXX)
trap 'chmod -R u+rwx -- "$work" "$other_fs" 2>/dev/null; rm -rf -- "$work" "$other_fs"' EXIT
[[ $(stat -c %d "$work") != $(stat -c %d "$other_fs") ]] ||
    fail "$other_fs is on the same file system as $work: no second file system for the moves"

launcher=$work/start-from-menu
shared=$work/shared
sed "s|^readonly shared=/var/games/vurmalo\$|readonly shared=$shared|" "$1" >"$launcher"
grep -qx "readonly shared=$shared" "$launcher" ||
    fail "the launcher names no shared folder /var/games/vurmalo to stand in for"
chmod +x "$launcher"

recorder=$work/game
cat >"$recorder" <<'EOF'
#!/bin/sh
# Stands for the game: notes the folder it runs in and its arguments.
out=$1
shift
pwd -P >"$out.folder"
printf '<%s>\n' "$@" >"$out.args"
EOF
chmod +x "$recorder"
# Arguments that word splitting or a lost quote would change.
arguments=(one 'two words' $'line\nbreak' '"quoted"' '')
printf '<%s>\n' "${arguments[@]}" >"$work/expected.args"

# A list as an earlier version saved it: Windows-1250, CR LF.
old_list=$'"Anna","30","B\xe9la","25","Csaba","5","D\xf3ra","-5","Ede","-10"\r\n'
other_list=$'"Vexo",75,"Vexo",50,"Vexo",30,"Vexo",15,"Vexo",5\r\n'
odd_name=$'data with space, "double" and \'single\' quotes,\nand a line break'

# launch CASE-DIR START-DIR: runs the launcher as the menu does, with the environment of the case
# (home, data_home: "-" for unset), and waits at most 10 s for it.
launch() {
    local env=(PATH=/usr/bin:/bin)
    [[ $home == - ]] || env+=("HOME=$home")
    [[ $data_home == - ]] || env+=("XDG_DATA_HOME=$data_home")
    (cd "$2" && exec timeout 10 env -i "${env[@]}" "$launcher" "$recorder" "$1/ran" \
        "${arguments[@]}") 2>"$1/stderr" || fail "$name: the launcher failed: $(cat "$1/stderr")"
    cmp -s "$work/expected.args" "$1/ran.args" ||
        fail "$name: the program got other arguments: $(cat "$1/ran.args")"
}

# same_entry PATH KIND: PATH is still what the case made there.
same_entry() {
    case $2 in
    none) [[ ! -e $1 && ! -L $1 ]] ;;
    list) [[ -f $1 && ! -L $1 && $(cat "$1"; echo .) == "$old_list." ]] ;;
    other) [[ -f $1 && ! -L $1 && $(cat "$1"; echo .) == "$other_list." ]] ;;
    link) [[ -L $1 && $(readlink "$1") == "$target" && $(cat "$target"; echo .) == "$old_list." ]] ;;
    dangling) [[ -L $1 && $(readlink "$1") == "$work/nowhere" && ! -e $1 ]] ;;
    dir) [[ -d $1 && ! -L $1 && -z $(ls -A "$1") ]] ;;
    fifo) [[ -p $1 ]] ;;
    esac
}

# make_entry PATH KIND: puts an entry of the kind there.
make_entry() {
    case $2 in
    none) ;;
    list) printf '%s' "$old_list" >"$1" ;;
    other) printf '%s' "$other_list" >"$1" ;;
    link) ln -s "$target" "$1" ;;
    dangling) ln -s "$work/nowhere" "$1" ;;
    dir) mkdir "$1" ;;
    fifo) mkfifo "$1" ;;
    esac
}

# Each case: the data home (unset; empty; relative; an absolute one with an odd name; one on
# another file system; a file where a folder should be; no home at all), the list's name in the
# home folder and in the data folder, the shared folder (missing, a folder, a file), where the
# program must run, and what becomes of the home folder's list.
cases=(
    # name                        data home home     data      shared    runs in  home list
    'data-home-unset               unset     none     none      none      data     stays'
    'data-home-empty               empty     none     none      none      data     stays'
    'data-home-relative-ignored    relative  none     none      none      data     stays'
    'data-home-odd-name            odd       list     none      none      data     moves'
    'old-list-moves                unset     list     none      none      data     moves'
    'old-list-moves-across-fs      other-fs  list     none      none      data     moves'
    'data-folder-holds-a-list      unset     list     other     none      data     stays'
    'data-folder-holds-a-list-fs   other-fs  list     other     none      data     stays'
    'data-folder-holds-a-link      unset     list     dangling  none      data     stays'
    'home-list-is-a-link           unset     link     none      none      data     stays'
    'home-list-is-a-folder         unset     dir      none      none      data     stays'
    'home-list-is-a-pipe           unset     fifo     none      none      data     stays'
    'data-folder-cannot-be-made    file      list     none      none      home     stays'
    'no-home-no-data-home          no-home   none     none      none      start    stays'
    'shared-folder                 unset     none     none      folder    shared   stays'
    'shared-folder-old-list-moves  other-fs  list     none      folder    shared   moves'
    'shared-name-is-a-file         unset     none     none      file      data     stays'
)
for row in "${cases[@]}"; do
    read -r name xdg home_kind data_kind shared_kind runs_in outcome <<<"$row"
    dir=$work/cases/$name
    home=$dir/home
    target=$dir/elsewhere.pont
    mkdir -p "$home" "$dir/start"
    printf '%s' "$old_list" >"$target"
    case $xdg in
    unset) data_home=- data=$home/.local/share/vurmalo ;;
    empty) data_home='' data=$home/.local/share/vurmalo ;;
    relative) data_home=relative/data data=$home/.local/share/vurmalo ;;
    odd) data_home=$dir/$odd_name data=$data_home/vurmalo ;;
    other-fs) data_home=$other_fs/$name data=$data_home/vurmalo ;;
    file) data_home=$dir/a-file data=$data_home/vurmalo && : >"$data_home" ;;
    no-home) data_home=- data= ;;
    esac
    start=$home
    if [[ $xdg == no-home ]]; then
        home=- start=$dir/start
    fi
    rm -rf -- "$shared"
    case $shared_kind in
    folder) mkdir "$shared" ;;
    file) : >"$shared" ;;
    esac
    [[ $home == - ]] || make_entry "$home/vurmalo.pont" "$home_kind"
    if [[ $data_kind != none ]]; then
        mkdir -p "$data"
        make_entry "$data/vurmalo.pont" "$data_kind"
    fi
    home_before=$([[ $home == - ]] || ls -A "$home")
    # The folders of the data folder's path that are missing before the start.
    missing=()
    made=$data
    while [[ -n $made && ! -e $made ]]; do
        missing+=("$made")
        made=$(dirname "$made")
    done

    launch "$dir" "$start"

    case $runs_in in
    data) expected=$data ;;
    shared) expected=$shared ;;
    home) expected=$home ;;
    start) expected=$start ;;
    esac
    printf '%s\n' "$(cd "$expected" && pwd -P)" >"$dir/expected.folder"
    cmp -s "$dir/expected.folder" "$dir/ran.folder" ||
        fail "$name: the program ran in '$(cat "$dir/ran.folder")', not in '$expected'"

    if [[ $outcome == moves ]]; then
        same_entry "$home/vurmalo.pont" none || fail "$name: the list is still in the home folder"
        same_entry "$data/vurmalo.pont" list ||
            fail "$name: the data folder's list is not the old one, byte for byte:" \
                "$(od -c "$data/vurmalo.pont" 2>&1)"
    else
        [[ $home == - ]] || same_entry "$home/vurmalo.pont" "$home_kind" ||
            fail "$name: the home folder's $home_kind has changed"
        [[ -z $data || ! -d $data ]] || same_entry "$data/vurmalo.pont" "$data_kind" ||
            fail "$name: the data folder's $data_kind has changed"
    fi
    same_entry "$target" list || fail "$name: a file a link led to has changed"
    # The data folder holds the list alone, or nothing; the launcher leaves nothing of its own.
    if [[ -n $data && -d $data ]]; then
        names=$([[ $outcome == stays && $data_kind == none ]] || echo vurmalo.pont)
        [[ $(ls -A "$data") == "$names" ]] ||
            fail "$name: the data folder holds '$(ls -A "$data")', not '$names'"
    fi
    # The launcher makes the data folder where the game runs in it or a list moves into it, and
    # every folder it makes on the way is private to the player; else it makes none.
    for made in "${missing[@]}"; do
        if [[ $runs_in == data || $outcome == moves ]]; then
            [[ $(stat -c %a "$made") == 700 ]] ||
                fail "$name: $made was made with mode $(stat -c %a "$made" 2>&1), not 700"
        else
            [[ ! -e $made ]] || fail "$name: the launcher made $made"
        fi
    done
    # The home folder keeps its names, but for the moved list and a data home made in it.
    if [[ $home != - ]]; then
        home_expected=$(
            {
                printf '%s\n' "$home_before"
                for made in "${missing[@]}"; do
                    if [[ $made == "$home/.local" && ($runs_in == data || $outcome == moves) ]]; then
                        echo .local
                    fi
                done
            } | { grep -vx -e '' -e "$([[ $outcome == moves ]] && echo vurmalo.pont)" || true; } |
                LC_ALL=C sort
        )
        home_after=$(ls -A "$home" | LC_ALL=C sort)
        [[ $home_after == "$home_expected" ]] ||
            fail "$name: the home folder should hold '$home_expected', it holds '$home_after'"
    fi
    note "$name: ran in the $runs_in folder, the home folder's list $outcome"
done

# Two starts from the menu at once, over and over: the list moves once, whole, and neither
# start stops the other's game.
for fs in same other; do
    for ((round = 1; round <= 20; ++round)); do
        name=two-starts-$fs-fs-$round
        dir=$work/cases/$name
        home=$dir/home
        mkdir -p "$home"
        if [[ $fs == same ]]; then
            data_home=- data=$home/.local/share/vurmalo
        else
            data_home=$other_fs/$name data=$data_home/vurmalo
        fi
        rm -rf -- "$shared"
        make_entry "$home/vurmalo.pont" list
        mkdir "$dir/a" "$dir/b"
        launch "$dir/a" "$home" &
        first=$!
        launch "$dir/b" "$home" &
        second=$!
        wait "$first" || fail "$name: the first start failed"
        wait "$second" || fail "$name: the second start failed"
        for start in a b; do
            [[ $(cat "$dir/$start/ran.folder") == "$(cd "$data" && pwd -P)" ]] ||
                fail "$name: start $start ran in $(cat "$dir/$start/ran.folder")"
        done
        same_entry "$home/vurmalo.pont" none || fail "$name: the list is still in the home folder"
        same_entry "$data/vurmalo.pont" list || fail "$name: the moved list is not the old one"
        [[ $(ls -A "$data") == vurmalo.pont ]] ||
            fail "$name: the data folder holds more than the list: $(ls -A "$data")"
    done
    note "two starts at once, 20 times, on the $fs file system: the list moved once, whole"
done
note "passed"
