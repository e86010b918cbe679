#!/usr/bin/env bash
# Qt's own words follow the system's language: under LANG=hu_HU.UTF-8 the context menu of a text
# box and the viewer's reset question are Hungarian, under LANG=C.UTF-8 English. Each is proved by
# the access keys of the words shown: "&Kivágás" (Cut) answers K, "Cu&t" answers T; "&Igen" (Yes)
# answers I, "&Yes" answers Y. The other language's key must do nothing.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

readonly PLAYED='"Anna","88","Peti","61","Vexo","50","","-3","Vexo","15"'
# The viewer's "Törlés" button at 56,240 105x25.
readonly RESET_X=108 RESET_Y=252
# The full-solution box txtMegfejtes at 8,368 369x25; its text starts at the left, the cursor
# stands there too, so the text is looked for to the right of it.
readonly SOLUTION_X=192 SOLUTION_Y=380
readonly SOLUTION_TEXT_AREA=(24 373 150 14)
readonly WHITE=255,255,255

# stop_game: ends the running game.
stop_game() {
    kill -TERM "$GAME_PID"
    wait_game_exit 15
}

# The number of the game's windows on the screen; a context menu is one of them.
game_windows() {
    xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | wc -l
}

menu_shown() {
    (($(game_windows) > 1))
}

menu_gone() {
    (($(game_windows) == 1))
}

question_shown() {
    xdotool search --onlyvisible --name "$BOX_TITLE" >/dev/null 2>&1
}

solution_box_empty() {
    screenshot "$GAME_WIN" "$TEST_WORK/main.png"
    region_is "$TEST_WORK/main.png" "${SOLUTION_TEXT_AREA[@]}" "$WHITE"
}

solution_box_has_text() {
    ! solution_box_empty
}

# check_language LANG CUT FOREIGN_CUT YES FOREIGN_YES
check_language() {
    local lang=$1 cut=$2 foreign_cut=$3 yes=$4 foreign_yes=$5
    note "--- LANG=$lang"
    printf '%s\r\n' "$PLAYED" >"$GAME_DIR/vurmalo.pont"
    export LANG=$lang
    start_game

    # The context menu of a text box: "Cut" of the language shown empties the selected text.
    click "$GAME_WIN" $SOLUTION_X $SOLUTION_Y
    xdotool type -- MMMMMMMM
    xdotool key ctrl+a
    retry 10 solution_box_has_text || fail "the typed text does not show"
    xdotool mousemove --window "$GAME_WIN" $SOLUTION_X $SOLUTION_Y click 3
    retry 10 menu_shown || fail "no context menu after a right click"
    xdotool key "$foreign_cut"
    wait_game_idle 10 || fail "the game did not settle after '$foreign_cut'"
    menu_shown || fail "'$foreign_cut' closed the context menu under LANG=$lang"
    xdotool key "$cut"
    retry 10 solution_box_empty || fail "'$cut' did not cut the text under LANG=$lang"
    retry 10 menu_gone || fail "the context menu stayed open"
    note "the context menu answered '$cut', not '$foreign_cut'"

    # The viewer's reset question: Yes of the language shown writes the default list.
    click "$GAME_WIN" $TOPLIST_X $TOPLIST_Y
    local viewer question
    viewer=$(wait_window "$TOPLIST_TITLE" 10) || fail "the viewer did not open"
    focus_window "$viewer"
    click "$viewer" $RESET_X $RESET_Y
    question=$(wait_window "$BOX_TITLE" 10) || fail "no reset question"
    focus_window "$question"
    xdotool key "alt+$foreign_yes"
    wait_game_idle 10 || fail "the game did not settle after Alt+$foreign_yes"
    question_shown || fail "Alt+$foreign_yes answered the question under LANG=$lang"
    [[ $(<"$GAME_DIR/vurmalo.pont") == "$PLAYED"$'\r' ]] ||
        fail "the list changed before the question was answered"
    xdotool key "alt+$yes"
    wait_window_gone "$BOX_TITLE" 10 || fail "Alt+$yes did not answer the question"
    # The box leaves the screen before its answer is acted on: the file may follow a moment later.
    holds_default_form() { cmp -s <(printf '%s' "$DEFAULT_FORM") "$GAME_DIR/vurmalo.pont"; }
    retry 10 holds_default_form ||
        fail "Yes did not write the default list under LANG=$lang: $(cat -A "$GAME_DIR/vurmalo.pont")"
    note "the reset question answered Alt+$yes, not Alt+$foreign_yes"

    stop_game
    if grep -qi 'translat\|locale' "$TEST_WORK/game.log"; then
        fail "the game spoke of translations or the locale: $(cat "$TEST_WORK/game.log")"
    fi
}

# The Hungarian locale as a Hungarian desktop has it generated, made for this test alone with
# localedef (from the locales package) and found through LOCPATH, whatever the system has
# generated: without it the C library refuses hu_HU.UTF-8, and Qt 6.8 says so.
command -v localedef >/dev/null || fail "missing tool: localedef"
mkdir "$TEST_WORK/locale"
localedef -i hu_HU -f UTF-8 "$TEST_WORK/locale/hu_HU.UTF-8" >"$TEST_WORK/localedef.log" 2>&1 ||
    fail "localedef could not make hu_HU.UTF-8: $(cat "$TEST_WORK/localedef.log")"
export LOCPATH=$TEST_WORK/locale
unset LC_ALL LC_MESSAGES LANGUAGE
check_language hu_HU.UTF-8 k t i y
# The C locale in its UTF-8 form: Qt 6.8 warns under the plain one, which is not UTF-8.
check_language C.UTF-8 t k y i
note "passed"
