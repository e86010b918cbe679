#!/usr/bin/env bash
# A category typed into the list and applied with "Mehet!", then one wrong letter: the first
# gallows stage appears, the ground line and the post, and nothing else is drawn.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

start_game
shot=$TEST_WORK/shot.png
screenshot "$GAME_WIN" "$shot"
read -r x0 y0 < <(picture_origin "$shot") || fail "the inside of the picture was not found"

# No "Hardware" puzzle holds a Q: BILLENTYŰZET, DIGITÁLIS RAJZTÁBLA, EGÉR, ÉRINTŐKÉPERNYŐ,
# FEJHALLGATÓ, HANGSZÓRÓ, INTERAKTÍV TÁBLA, JOYSTICK, LAPOLVASÓ, LÉZERNYOMTATÓ, MEREVLEMEZ,
# MIKROFON, MODEM, MONITOR, NYOMTATÓ, OPTIKAI MEGHAJTÓ, PENDRIVE, PLOTTER, PROJECTOR, WEBKAMERA.
select_category Hardware
# Typed small: the guess takes it as Q.
guess q

# Stage 1 in twips: the ground from (200,2700) to (3100,2700) and the post from (600,300) to
# (600,2700); 15 twips a pixel.
ground_black() {
    screenshot "$GAME_WIN" "$shot"
    region_is "$shot" $((x0 + 13)) $((y0 + 180)) 194 1 "$BLACK"
}
retry 10 ground_black ||
    fail "the ground line is not black: $(region_colours "$shot" $((x0 + 13)) $((y0 + 180)) 194 1 | tr '\n' ' ')"
note "ground line drawn"
region_is "$shot" $((x0 + 40)) $((y0 + 20)) 1 160 "$BLACK" || fail "the post is not black"
# Just beside the two lines the picture is still yellow: they are one pixel wide and end where
# they should.
region_is "$shot" $((x0 + 13)) $((y0 + 181)) 194 1 "$YELLOW" || fail "something below the ground line"
region_is "$shot" $((x0 + 13)) $((y0 + 179)) 27 1 "$YELLOW" || fail "something above the ground line"
region_is "$shot" $((x0 + 41)) $((y0 + 20)) 1 160 "$YELLOW" || fail "the post is wider than a pixel"
region_is "$shot" "$x0" $((y0 + 180)) 13 1 "$YELLOW" || fail "the ground line starts too far left"
region_is "$shot" $((x0 + 207)) $((y0 + 180)) 16 1 "$YELLOW" || fail "the ground line goes too far right"
[[ $(pixel "$shot" $((x0 + 40)) $((y0 + 19))) == "$YELLOW" ]] || fail "the post reaches too high"
# Where the later stages go (beam, rope, figure) nothing is drawn: right of the post, above the
# ground line.
region_is "$shot" $((x0 + 42)) "$y0" 181 179 "$YELLOW" ||
    fail "more than stage 1 is drawn: $(region_colours "$shot" $((x0 + 42)) "$y0" 181 179 | tr '\n' ' ')"
note "passed"
