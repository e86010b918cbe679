#!/usr/bin/env bash
# The main window of the Windows game under Wine beside the Debian game's, both new in an empty
# folder on one private X server under the openbox window manager: the client areas are as big and
# stand at the same place, and every control has the same colour as on Debian and its frame, or
# where it has none its letters, at the same place.
# Usage: main-window-as-on-debian.sh FOLDER-OF-THE-WINDOWS-ARTEFACTS DEBIAN-GAME
source "$(dirname "$0")/lib.sh"
[[ $# -eq 2 ]] || fail "usage: $0 folder-of-the-windows-artefacts debian-game"
debian_game=$(realpath -- "$2")
[[ -x $debian_game ]] || fail "no Debian game at $2: build the play preset first"
wine_begin "$1"
start_openbox

# The main window's controls and their rectangles in the client area, in pixels.
readonly CONTROLS=(
    'pboxRajz 8 8 225 201'
    'Label2 248 8 185 17'
    'txtEzMarVolt 248 32 201 25'
    'Label5 248 72 169 17'
    'txtOsszesPontszam 440 72 41 21'
    'Label6 248 104 185 17'
    'txtAktualisPontszam 440 104 41 21'
    'cmdOpenInfo 264 136 89 25'
    'cmdKilepes 376 152 89 33'
    'cmdOpenTopList 264 176 89 25'
    'Shape2 48 216 401 41'
    'Label7 56 232 97 17'
    'txtMufajValaszto 160 224 177 22'
    'cmdMufajValasztas 352 224 89 25'
    'Shape1 8 264 481 73'
    'Label3 16 280 257 17'
    'txtMufaj 304 272 177 25'
    'txtTitok 16 304 465 25'
    'Label4 8 352 153 17'
    'txtMegfejtes 8 368 369 25'
    'cmdMegfejtésOK 392 368 97 25'
    'Label1 16 400 153 17'
    'txtEgyBetu 184 400 25 25'
    'cmdEgyBetuOK 224 400 153 25'
)

# settled_shot FILE: a screenshot of the game's main window once two taken 0.3 s apart are the same:
# the window has drawn itself whole.
settled_shot() {
    local previous=$TEST_WORK/previous.png
    screenshot "$GAME_WIN" "$previous"
    for _ in $(seq 60); do
        sleep 0.3
        screenshot "$GAME_WIN" "$1"
        [[ $(compare -metric AE "$1" "$previous" null: 2>&1) == 0 ]] && return
        cp -- "$1" "$previous"
    done
    fail "the main window did not settle"
}

# shoot_game NAME: starts the game of GAME_BIN in a new folder of its own, keeps the picture of its
# main window in NAME.png and the window's place and size in NAME_PLACE, and ends the game. The
# pointer stands outside the window and the focus is where the game put it.
shoot_game() {
    GAME_DIR=$TEST_WORK/$1
    mkdir -- "$GAME_DIR"
    xdotool mousemove 1020 760
    start_game
    local geometry
    geometry=$(xwininfo -id "$GAME_WIN")
    printf -v "${1}_PLACE" '%s' "$(sed -n 's/^ *Absolute upper-left [XY]: *//p' <<<"$geometry" |
        paste -sd,) $(sed -n 's/^ *Width: *//p' <<<"$geometry")x$(sed -n \
        's/^ *Height: *//p' <<<"$geometry")"
    settled_shot "$TEST_WORK/$1.png"
    end_games
    GAME_PIDS=()
    wait_window_gone "$MAIN_TITLE" 20 || fail "the main window of the $1 game stayed"
}

unzip -q "$PORTABLE_ZIP" -d "$TEST_WORK/zip"
game_launcher "$TEST_WORK/zip/Vurmalo/vurmalo.exe"
shoot_game windows
note "Windows game: $windows_PLACE"

GAME_BIN=$debian_game
GAME_ENV=(QT_QPA_PLATFORM=xcb)
shoot_game debian
note "Debian game: $debian_PLACE"

# The same size, and centred alike: the window manager frames the Debian window, and Wine centres
# the frame Windows would draw, a pixel or two otherwise.
read -r windows_at windows_size <<<"$windows_PLACE"
read -r debian_at debian_size <<<"$debian_PLACE"
[[ $windows_size == 495x435 && $debian_size == 495x435 ]] ||
    fail "the main window is $windows_size under Wine, $debian_size on Debian, not 495x435"
IFS=, read -r wx wy <<<"$windows_at"
IFS=, read -r dx dy <<<"$debian_at"
near() { # A B TOLERANCE
    (($1 - $2 <= $3 && $2 - $1 <= $3))
}
near "$wx" "$dx" 3 && near "$wy" "$dy" 3 ||
    fail "the main window is at $windows_at under Wine, at $debian_at on Debian"

# The window's own teal, between the controls.
teal=$(pixel "$TEST_WORK/debian.png" 2 2)
[[ $(pixel "$TEST_WORK/windows.png" 2 2) == "$teal" ]] ||
    fail "the window is $(pixel "$TEST_WORK/windows.png" 2 2) under Wine, $teal on Debian"

colour_of() { # FILE AREA: the colour most pixels of the area have, as R,G,B
    convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- | sort -rn |
        sed -n '1s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'
}
drawn() { # FILE AREA: the rectangle around what is drawn on the window's teal, WxH+X+Y
    convert "$1" -crop "$2" +repage -fuzz 10% -transparent "rgb($teal)" -trim -format '%@' info:
}
# Each control, with a pixel of the window around it: what is drawn there on the window's teal
# stands at the same place, for a box, a button, the picture and a frame their whole rectangle,
# for a label its letters, which Windows' renderer may set a few pixels wider; and the colour most
# of the control has is the same, but for the system's greys of the boxes and buttons, which
# Wine's theme and Qt's default palette give a few steps apart.
differ=()
for control in "${CONTROLS[@]}"; do
    read -r name x y width height <<<"$control"
    area="$((width + 2))x$((height + 2))+$((x - 1))+$((y - 1))"
    IFS='x+' read -r w1 h1 x1 y1 <<<"$(drawn "$TEST_WORK/windows.png" "$area")"
    IFS='x+' read -r w2 h2 x2 y2 <<<"$(drawn "$TEST_WORK/debian.png" "$area")"
    slack=2
    [[ $name != Label* ]] || slack=$((w2 / 20 + 2))
    if ! near "$x1" "$x2" 2 || ! near "$y1" "$y2" 2 || ! near "$w1" "$w2" "$slack" ||
        ! near "$h1" "$h2" 2; then
        differ+=("$name draws ${w1}x${h1}+${x1}+${y1}, on Debian ${w2}x${h2}+${x2}+${y2}")
    fi
    # A box or a button by the colour most of the row just inside its top frame has, where an
    # accent may reach but a whole line of letters does not (a button's face is a gradient); the
    # others by the colour most of them has.
    if [[ $name == txt* || $name == cmd* ]]; then
        colour1=$(colour_of "$TEST_WORK/windows.png" "$((width - 6))x1+$((x + 3))+$((y + 3))")
        colour2=$(colour_of "$TEST_WORK/debian.png" "$((width - 6))x1+$((x + 3))+$((y + 3))")
        tolerance=8
    else
        colour1=$(colour_of "$TEST_WORK/windows.png" "${width}x${height}+${x}+${y}")
        colour2=$(colour_of "$TEST_WORK/debian.png" "${width}x${height}+${x}+${y}")
        tolerance=0
    fi
    IFS=, read -r r1 g1 b1 <<<"$colour1"
    IFS=, read -r r2 g2 b2 <<<"$colour2"
    if ! near "$r1" "$r2" "$tolerance" || ! near "$g1" "$g2" "$tolerance" ||
        ! near "$b1" "$b2" "$tolerance"; then
        differ+=("$name is $colour1, on Debian $colour2")
    fi
done
if ((${#differ[@]})); then
    [[ -z ${E2E_SHOT_DIR:-} ]] || cp -- "$TEST_WORK/windows.png" "$TEST_WORK/debian.png" \
        "$E2E_SHOT_DIR/"
    fail "controls drawn otherwise under Wine: $(printf '%s; ' "${differ[@]}")"
fi
note "passed: every control drawn at its place, in its colours"
