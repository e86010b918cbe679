#!/usr/bin/env bash
# Two players with accounts of their own share one top list, as on a family computer or a school
# server: the folder belongs to root and to a group of players that may write it, once with the
# setgid bit (mode 2775: new files take the folder's group) and once without it (0775). Each game
# runs under its player's account with Debian's default umask 022, on one desktop (openbox).
# anna's game makes the list; anna, bela and anna again save a name. Every save lands and every
# game ends with 0, and the list stays readable by all and writable by the group: mode 0664 and
# the players' group, and anna's, who made it, whoever saved last (bela's save writes it in place,
# since a replacement would be his).
source "$(dirname "$0")/lib.sh"
need_accounts
e2e_begin "$@"
use_hungarian_keyboard
start_openbox
make_group players
make_account anna players
make_account bela players

# The room's list, edited by hand in place (the file keeps its owner, group and mode). The total
# box is empty until a round ends, which counts as 0: each name takes place 3.
readonly ROOM='"Anna","30","B\xe9la","25","D\xf3ra","-5","Ede","-10","Feri","-20"\r\n'
readonly SAVED_1='"Anna","30","B\xe9la","25","\xc1d\xe1m","","D\xf3ra","-5","Ede","-10"\r\n'
readonly SAVED_2='"Anna","30","B\xe9la","25","Bori","","\xc1d\xe1m","","D\xf3ra","-5"\r\n'
readonly SAVED_3='"Anna","30","B\xe9la","25","Cili","","Bori","","\xc1d\xe1m",""\r\n'

# expect_shared OWNER WHAT: the list belongs to the account, is read by all and written by the
# players' group, and nothing else is left in the folder (no lock file, no temporary file).
expect_shared() {
    local rights
    rights=$(stat -c '%U %G %a' "$GAME_DIR/vurmalo.pont")
    [[ $rights == "$(account "$1") $(group players) 664" ]] ||
        fail "$2: the list is $rights, not $(account "$1")'s, 0664 and the players' group"
    [[ $(ls -A "$GAME_DIR") == vurmalo.pont ]] || fail "$2: the folder holds $(ls -A "$GAME_DIR")"
}

# save_name PLAYER KEYS...: the driven game's closing window takes the name, typed as keys, and
# saves it; the game ends with 0.
save_name() {
    local player=$1
    shift
    open_closing_window
    xdotool key --delay 40 "$@"
    save_and_end
    note "$(account "$player") saved"
}

for mode in 2775 0775; do
    GAME_DIR=$TEST_WORK/room-$mode
    mkdir "$GAME_DIR"
    chown "root:$(group players)" "$GAME_DIR"
    chmod "$mode" "$GAME_DIR"

    start_game anna
    expect_file "$DEFAULT_FORM" "$mode: anna's game did not make the default list"
    expect_shared anna "$mode: the list anna's game made"
    printf "$ROOM" >"$GAME_DIR/vurmalo.pont"
    save_name anna shift+Aacute d aacute m
    expect_file "$SAVED_1" "$mode: anna's save is not the expected list"
    expect_shared anna "$mode: after anna's save"

    start_game bela
    save_name bela shift+B o r i
    expect_file "$SAVED_2" "$mode: bela's save is not the expected list"
    expect_shared anna "$mode: after bela's save"

    start_game anna
    save_name anna shift+C i l i
    expect_file "$SAVED_3" "$mode: anna's second save is not the expected list"
    expect_shared anna "$mode: after anna's second save"

    for player in anna bela; do
        as_account "$player" test -r "$GAME_DIR/vurmalo.pont" -a -w "$GAME_DIR/vurmalo.pont" ||
            fail "$mode: $(account "$player") may not read and write the list"
    done
    note "$mode: every entry saved, the list still shared by the players"
done
note "passed"
