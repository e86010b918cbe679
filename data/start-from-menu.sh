#!/bin/sh
# Starts the game from the desktop's menu in the folder where an installed game keeps its top
# list, since the menu starts programs in the home folder and the game keeps its list in the
# folder it runs in:
#
# - the machine's shared list, /var/games/vurmalo, where that folder exists and the player may
#   write to it (an administrator makes it for the games group);
# - otherwise the player's own data folder, ${XDG_DATA_HOME:-$HOME/.local/share}/vurmalo, made
#   if missing;
# - where no data folder can be had, the folder the menu started it in, as a start from a
#   terminal does, so that the player still gets a game.
#
# A list that an earlier version left in the home folder moves into the data folder, once: only
# an ordinary file, never over a list the data folder holds already, and byte for byte also from
# another file system. A link, a folder or a pipe of that name stays where it is, untouched.
#
# Usage: start-from-menu PROGRAM [ARGUMENT...]
set -u

readonly shared=/var/games/vurmalo
readonly list=vurmalo.pont

say() {
    printf 'vurmalo: %s\n' "$*" >&2
}

if [ $# -eq 0 ]; then
    say "usage: $0 PROGRAM [ARGUMENT...]"
    exit 2
fi

# The home folder and the data folder, each only where it is an absolute path: a relative
# XDG_DATA_HOME is not valid and counts as unset.
home=
case ${HOME-} in
/*) home=$HOME ;;
esac
data=
case ${XDG_DATA_HOME-} in
/*) data=$XDG_DATA_HOME/vurmalo ;;
*) [ -z "$home" ] || data=$home/.local/share/vurmalo ;;
esac

# Whether the home folder holds an ordinary file of the list's name (not a link to one).
old_list_in_home() {
    [ -n "$home" ] && [ -f "$home/$list" ] && [ ! -L "$home/$list" ]
}

# Whether the current folder holds anything of the list's name, a dangling link too.
list_here() {
    [ -e "$list" ] || [ -L "$list" ]
}

# Makes the data folder where it is missing, private to the player as data folders are, and
# goes into it.
enter_data_folder() {
    [ -n "$data" ] || return 1
    (umask 077 && mkdir -p -- "$data") && cd -P -- "$data"
}

# Moves the home folder's list into the data folder, the current folder. Every step that could
# replace a file creates a name that must not exist yet, so a list that is there already, or one
# that a second start from the menu moved a moment earlier, stays as it is; and the home
# folder's list goes only once the same bytes are in the data folder under the list's name.
move_old_list() {
    old_list_in_home || return 0
    old=$home/$list
    # On one file system the list gets a second name, the same file; the home folder's name then
    # goes, if it is still that file.
    if ln -P -T -- "$old" "$list" 2>/dev/null; then
        if [ "$old" -ef "$list" ]; then
            rm -f -- "$old"
        fi
        return 0
    fi
    if list_here; then
        ! old_list_in_home || say "$PWD holds a list already; the one in $home stays there"
        return 0
    fi
    # From another file system: a copy, on the disk before it takes the list's name, which the
    # home folder's list must still equal when it goes.
    tmp=$(mktemp ".$list.XXXXXX") || return 0
    if cp -p -- "$old" "$tmp" && cmp -s -- "$old" "$tmp" && sync -- "$tmp" &&
        ln -P -T -- "$tmp" "$list" 2>/dev/null && sync -- . && cmp -s -- "$old" "$list"; then
        rm -f -- "$old"
    elif ! list_here; then
        say "the list in $home could not be moved to $PWD; it stays there"
    fi
    rm -f -- "$tmp"
}

if [ -d "$shared" ] && [ -w "$shared" ] && [ -x "$shared" ]; then
    # The player's own list leaves the home folder all the same, and waits in the data folder.
    if old_list_in_home; then
        (enter_data_folder && move_old_list)
    fi
    if cd -P -- "$shared"; then
        exec "$@"
    fi
fi
if enter_data_folder; then
    move_old_list
    exec "$@"
fi
say "no data folder could be made${data:+ at $data}; the top list is kept in $PWD"
exec "$@"
