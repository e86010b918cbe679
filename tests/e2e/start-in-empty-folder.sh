#!/usr/bin/env bash
# Started in an empty folder, the game writes the default top list and opens its 495 x 435 main
# window: teal background, an empty yellow gallows picture.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

start_game

# The load sequence ran before the window was shown, so the file is complete by now.
expected=$TEST_WORK/expected.pont
printf '%s' "$DEFAULT_FORM" >"$expected"
cmp "$expected" "$GAME_DIR/vurmalo.pont" || fail "vurmalo.pont is not the default list"
[[ $(ls -A "$GAME_DIR") == vurmalo.pont ]] || fail "other files appeared: $(ls -A "$GAME_DIR")"
note "default top list written, 50 bytes"

geometry=$(xwininfo -id "$GAME_WIN")
width=$(sed -n 's/^ *Width: //p' <<<"$geometry")
height=$(sed -n 's/^ *Height: //p' <<<"$geometry")
[[ $width == 495 && $height == 435 ]] || fail "main window is ${width}x$height, not 495x435"

shot=$TEST_WORK/start.png
painted() {
    screenshot "$GAME_WIN" "$shot"
    [[ $(pixel "$shot" 3 3) == "$TEAL" && $(pixel "$shot" 100 100) == "$YELLOW" ]]
}
retry 10 painted || fail "no teal background and yellow picture: $(pixel "$shot" 3 3), $(pixel "$shot" 100 100)"

read -r x0 y0 < <(picture_origin "$shot") || fail "the inside of the picture was not found"
note "drawing area starts at $x0,$y0 in the window"
# The whole drawing area is still empty: the ground line, the post, everything is yellow.
region_is "$shot" "$x0" "$y0" 223 199 "$YELLOW" ||
    fail "the picture is not plain yellow at start: $(region_colours "$shot" "$x0" "$y0" 223 199 | tr '\n' ' ')"
region_is "$shot" $((x0 + 13)) $((y0 + 180)) 194 1 "$YELLOW" || fail "something is drawn on the ground line"
# Teal also between the controls on the right, away from every label.
[[ $(pixel "$shot" 490 140) == "$TEAL" ]] || fail "no teal at 490,140: $(pixel "$shot" 490 140)"
note "passed"
