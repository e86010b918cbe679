#!/usr/bin/env bash
# Builds the probe against Qt for Windows (scripts/windows/build-qt) and runs it under Wine on a
# private Xvfb, in a fresh Wine prefix: its window must appear with its accented title and Qt's
# paint, a typed "ő" must make it write its file into a folder with an accented name, in Hungarian
# Qt, and the DLLs it imports, and theirs, must be beside it or Windows' own, with none beside it
# that nothing imports. Prints the DLLs it needs.
# Usage: tests/windows-probe/run-under-wine.sh [build folder, by default build/windows-probe]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/e2e/lib.sh"

readonly PROBE_TITLE='^Próba – Árvíztűrő tükörfúrógép$'
# The window's background, as the probe paints it.
readonly BACKGROUND=48,112,176

qt=$("$root/scripts/windows/build-qt" --print-dir)
[[ -f $qt/lib/cmake/Qt6/qt.toolchain.cmake ]] ||
    fail "Qt for Windows is not built: run scripts/windows/build-qt"
for tool in wine wineboot wineserver x86_64-w64-mingw32-objdump Xvfb xdotool xwininfo setxkbmap \
    import convert; do
    command -v "$tool" >/dev/null || fail "missing tool: $tool"
done

# logged LOG WHAT COMMAND...: runs the command with its output in LOG, shown when it fails.
logged() {
    local log=$1 what=$2
    shift 2
    "$@" >"$log" 2>&1 || {
        tail -n 30 -- "$log" >&2
        fail "$what failed"
    }
}
build=$(realpath -m -- "${1:-$root/build/windows-probe}")
mkdir -p -- "$build"
note "building the probe against $(basename -- "$qt")"
CMAKE_CXX_COMPILER_LAUNCHER=ccache logged "$build/configure.log" "configuring the probe" \
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
logged "$build/build.log" "building the probe" cmake --build "$build"
probe=$build/windows-probe.exe
[[ -f $probe ]] || fail "no $probe"

TEST_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vurmalo-windows-probe.XXXXXX")
export WINEPREFIX=$TEST_WORK/wine WINEARCH=win64 WINEDEBUG=-all
# No offer to install Mono or Gecko into the fresh prefix: nothing here needs .NET or HTML.
export WINEDLLOVERRIDES='mscoree,mshtml='
probe_cleanup() {
    timeout 20 wineserver -k 2>/dev/null || true
    e2e_cleanup
}
trap probe_cleanup EXIT
trap 'exit 130' INT TERM
start_xvfb
# Qt for Windows reads the variable too, and knows no platform of X11's name.
unset QT_QPA_PLATFORM

note "making a fresh Wine prefix"
timeout 300 wineboot --init >"$TEST_WORK/wineboot.log" 2>&1 || {
    cat "$TEST_WORK/wineboot.log" >&2
    fail "wineboot did not make the prefix"
}
timeout 120 wineserver --wait || true
system32=$WINEPREFIX/drive_c/windows/system32
[[ -d $system32 ]] || fail "no system32 in the Wine prefix"

# The DLLs a program or DLL imports, in lower case.
imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' |
        tr '[:upper:]' '[:lower:]'
}
# The closure of the imports of the probe and of the plugins beside it: each DLL is beside the
# probe (then its imports count too) or one of Windows' own, as the Wine prefix has them.
declare -A needed=() seen=()
queue=("$probe")
while IFS= read -r -d '' plugin; do
    queue+=("$plugin")
done < <(find "$build" -mindepth 2 -name '*.dll' -not -path '*/CMakeFiles/*' -print0)
while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while IFS= read -r dll; do
        [[ -z ${seen[$dll]:-} ]] || continue
        seen[$dll]=1
        beside=$(find "$build" -maxdepth 1 -iname "$dll" -print -quit)
        if [[ -n $beside ]]; then
            needed[$dll]=1
            queue+=("$beside")
        elif [[ -z $(find "$system32" -maxdepth 1 -iname "$dll" -print -quit) ]]; then
            fail "$(basename -- "$file") imports $dll, which is neither beside it nor Windows' own"
        fi
    done < <(imports "$file")
done
while IFS= read -r -d '' dll; do
    name=$(basename -- "$dll" | tr '[:upper:]' '[:lower:]')
    [[ -n ${needed[$name]:-} ]] || fail "$name is beside the probe, but nothing imports it"
done < <(find "$build" -maxdepth 1 -iname '*.dll' -print0)
note "DLLs beside the probe: $(printf '%s\n' "${!needed[@]}" | sort | tr '\n' ' ')"
note "plugins: $(cd "$build" && find . -mindepth 2 -name '*.dll' -not -path './CMakeFiles/*' |
    sort | tr '\n' ' ')"

GAME_DIR=$TEST_WORK/run
mkdir -- "$GAME_DIR"
use_hungarian_keyboard
started=$SECONDS
(cd "$GAME_DIR" && exec wine "$probe") >>"$TEST_WORK/game.log" 2>&1 &
E2E_GAME_PID=$!
E2E_GAME_PIDS+=("$E2E_GAME_PID")
window=$(wait_window "$PROBE_TITLE" 120) || fail "the probe's window did not appear"
geometry=$(xwininfo -id "$window")
size=$(sed -n 's/^ *Width: *//p' <<<"$geometry")x$(sed -n 's/^ *Height: *//p' <<<"$geometry")
note "window $window after $((SECONDS - started)) s, $size at $(sed -n \
    's/^ *Absolute upper-left [XY]: *//p' <<<"$geometry" | paste -sd,)"
# At Wine's 96 dots per inch Qt does not scale: the window is as big as the probe makes it.
[[ $size == 495x435 ]] || fail "the window is $size, not 495x435"

# Qt painted the window: its background, and white letters on it where the label is.
shot=$TEST_WORK/probe.png
painted() {
    screenshot "$window" "$shot" && [[ $(pixel "$shot" 250 300) == "$BACKGROUND" ]]
}
retry 20 painted ||
    fail "the window's background is $(pixel "$shot" 250 300), not $BACKGROUND"
colours=$(region_colours "$shot" 20 20 200 40)
grep -qx 255,255,255 <<<"$colours" || fail "no white letters in the label: $colours"
[[ ${E2E_SHOT_DIR:-} ]] && cp -- "$shot" "$E2E_SHOT_DIR/windows-probe.png"

focus_window "$window"
timeout 10 xdotool key --clearmodifiers odoubleacute
file="$GAME_DIR/Játék mappa/próba.txt"
retry 30 test -f "$file" || fail "the probe wrote no file into the folder Játék mappa"
# What was typed, Qt's "&Yes" from its Hungarian catalogue, and Qt for Windows' own style.
printf 'ő\n&Igen\nwindows\n' >"$TEST_WORK/expected.txt"
cmp -- "$TEST_WORK/expected.txt" "$file" || {
    od -c -- "$file" >&2
    fail "the probe's file differs"
}
note "the probe wrote Játék mappa/próba.txt as expected"
