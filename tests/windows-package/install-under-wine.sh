#!/usr/bin/env bash
# The Windows artefacts of scripts/windows/package, tried in a fresh Wine prefix on a private Xvfb:
# - the portable zip and each installed folder hold the game's files and nothing else: the files
#   listed below, and every DLL the program, Qt's plugin and the DLLs import is beside the program
#   or Windows' own, with none beside it that nothing imports;
# - the installer installs silently for the account (/S) and for every account with a shared list
#   (/S /AllUsers /SharedList): the files, the Start-menu shortcut that runs the program with
#   --start-menu, the "Apps" entry under the right root key, and for the shared list the folder
#   and the program's note of it;
# - the silent uninstaller removes all of that, and a list put in the list's folder stays, byte
#   for byte.
# Usage: tests/windows-package/install-under-wine.sh [build folder, by default build/windows]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/e2e/lib.sh"

for tool in wine wineboot wineserver winepath x86_64-w64-mingw32-objdump Xvfb unzip strings; do
    command -v "$tool" >/dev/null || fail "missing tool: $tool"
done
build=$(realpath -m -- "${1:-$root/build/windows}")
version=$(sed -n 's/^project(vurmalo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
setup=$build/vurmalo-$version-setup.exe
zip=$build/vurmalo-$version-windows-x86_64.zip
for file in "$setup" "$zip"; do
    [[ -f $file ]] || fail "no $file: run scripts/windows/package"
done

# What the game ships, and nothing more: the program, Qt, MinGW's runtime, the plugin Qt loads,
# Qt's Hungarian catalogue, the licences.
readonly GAME_FILES=(
    vurmalo.exe
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll
    libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll
    platforms/qwindows.dll
    translations/qtbase_hu.qm
    licenses/README.txt licenses/Vurmalo.txt licenses/Qt.txt licenses/LGPL-3.0.txt
    licenses/GPL-3.0.txt licenses/EB-Garamond.txt licenses/GCC-runtime.txt licenses/MinGW-w64.txt
)
# A line of each licence that says which it is.
declare -A LICENCE_LINES=(
    [licenses/Qt.txt]='Upstream-Name: qtbase'
    [licenses/LGPL-3.0.txt]='GNU LESSER GENERAL PUBLIC LICENSE'
    [licenses/GPL-3.0.txt]='GNU GENERAL PUBLIC LICENSE'
    [licenses/EB-Garamond.txt]='SIL OPEN FONT LICENSE Version 1.1'
    [licenses/GCC-runtime.txt]='GCC RUNTIME LIBRARY EXCEPTION'
    [licenses/MinGW-w64.txt]='Files: mingw-w64-libraries/winpthreads/*'
)
# A file in the list's place, in the list's encoding (Windows-1250, CR LF), whose bytes must outlive
# the uninstaller.
readonly LIST_BYTES='\xd5rz\xf5 \xd6d\xf6n\r\n12\r\n'

TEST_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vurmalo-windows-package.XXXXXX")
export WINEPREFIX=$TEST_WORK/wine WINEARCH=win64 WINEDEBUG=-all
# No offer to install Mono or Gecko into the fresh prefix: nothing here needs .NET or HTML.
export WINEDLLOVERRIDES='mscoree,mshtml='
package_cleanup() {
    timeout 20 wineserver -k 2>/dev/null || true
    e2e_cleanup
}
trap package_cleanup EXIT
trap 'exit 130' INT TERM
start_xvfb

note "making a fresh Wine prefix"
timeout 300 wineboot --init >"$TEST_WORK/wineboot.log" 2>&1 || {
    cat "$TEST_WORK/wineboot.log" >&2
    fail "wineboot did not make the prefix"
}
timeout 120 wineserver --wait || true
system32=$WINEPREFIX/drive_c/windows/system32
[[ -d $system32 ]] || fail "no system32 in the Wine prefix"

# unix_path WINDOWS-PATH: where the prefix keeps it.
unix_path() {
    winepath -u "$1" 2>/dev/null
}
# windows_variable NAME: an environment variable as Windows programs see it.
windows_variable() {
    wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'
}
# The DLLs a program or DLL imports, in lower case.
imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' |
        tr '[:upper:]' '[:lower:]'
}

# check_contents FOLDER [MORE FILES...]: the folder holds the game's files and the ones named, and
# the imports of its programs and DLLs are whole.
check_contents() {
    local folder=$1
    shift
    diff -u --label expected --label "$folder" \
        <(printf '%s\n' "${GAME_FILES[@]}" "$@" | LC_ALL=C sort) \
        <(cd "$folder" && find . -type f -printf '%P\n' | LC_ALL=C sort) >&2 ||
        fail "$folder does not hold the game's files"
    local file dll
    local -A imported=()
    while IFS= read -r -d '' file; do
        while IFS= read -r dll; do
            imported[$dll]=1
            # An API set (api-ms-win-*, ext-ms-*) is a name Windows resolves to its own DLLs, with
            # no file of that name; Wine does the same.
            [[ $dll == api-ms-win-* || $dll == ext-ms-* ||
                -n $(find "$folder" -maxdepth 1 -iname "$dll" -print -quit) ||
                -n $(find "$system32" -maxdepth 1 -iname "$dll" -print -quit) ]] ||
                fail "${file#"$folder"/} imports $dll, which is neither beside it nor Windows' own"
        done < <(imports "$file")
    done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
    while IFS= read -r -d '' file; do
        dll=$(basename -- "$file" | tr '[:upper:]' '[:lower:]')
        [[ -n ${imported[$dll]:-} ]] || fail "$dll is beside the program, but nothing imports it"
    done < <(find "$folder" -maxdepth 1 -iname '*.dll' -print0)
    for file in "${!LICENCE_LINES[@]}"; do
        grep -qF -- "${LICENCE_LINES[$file]}" "$folder/$file" ||
            fail "$file does not say \"${LICENCE_LINES[$file]}\""
    done
    cmp -- <(sed 's/$/\r/' "$root/LICENSE") "$folder/licenses/Vurmalo.txt" ||
        fail "licenses/Vurmalo.txt is not the game's licence"
    grep -qF "qt6-base, version $(dpkg-query -W -f='${Version}' qt6-base-dev-tools)" \
        "$folder/licenses/README.txt" || fail "licenses/README.txt does not name Qt's source"
}

note "the portable zip"
unzip -q "$zip" -d "$TEST_WORK/zip"
[[ $(ls -A "$TEST_WORK/zip") == Vurmalo ]] || fail "the zip holds more than its folder Vurmalo"
check_contents "$TEST_WORK/zip/Vurmalo"
# The size "Apps" shows, in KiB, from the files the zip holds.
size_kb=$(find "$TEST_WORK/zip/Vurmalo" -type f -printf '%s\n' |
    awk '{ total += $1 } END { printf "%d", (total + 1023) / 1024 }')
note "the zip holds the game's ${#GAME_FILES[@]} files, $size_kb KiB"

# registry KEY: the key's values as "name type data" lines, sorted; nothing for a missing key.
registry() {
    wine reg query "$1" 2>/dev/null | tr -d '\r' |
        sed -n 's/^    \([^ ]*\)    \(REG_[A-Z_]*\)    \(.*\)$/\1 \2 \3/p' | LC_ALL=C sort || true
}
# check_uninstall_key KEY FOLDER: the "Apps" entry of an install into FOLDER (a Windows path).
check_uninstall_key() {
    local key=$1 folder=$2
    diff -u --label expected --label "$key" <(LC_ALL=C sort <<EOF
DisplayIcon REG_SZ $folder\\vurmalo.exe
DisplayName REG_SZ Vurmalo
DisplayVersion REG_SZ $version
EstimatedSize REG_DWORD $(printf '0x%x' "$size_kb")
InstallLocation REG_SZ $folder
NoModify REG_DWORD 0x1
NoRepair REG_DWORD 0x1
Publisher REG_SZ Vurmalo
QuietUninstallString REG_SZ "$folder\\uninstall.exe" /S
UninstallString REG_SZ "$folder\\uninstall.exe"
EOF
    ) <(registry "$key") >&2 || fail "the Apps entry $key differs"
}
# check_shortcut LNK FOLDER: the Start-menu entry runs the installed program with --start-menu.
check_shortcut() {
    [[ -f $1 ]] || fail "no Start-menu entry $1"
    # The shortcut's strings are UTF-16, each after its length, which strings may take for a
    # letter when it is one.
    local texts
    texts=$(strings -el -- "$1")
    PROGRAM="$2\\vurmalo.exe" awk 'BEGIN { program = tolower(ENVIRON["PROGRAM"]) }
        { line = tolower($0) } line == program || substr(line, 2) == program { found = 1 }
        END { exit !found }' <<<"$texts" ||
        fail "the Start-menu entry does not run $2\\vurmalo.exe: $texts"
    grep -qxF -- '--start-menu' <<<"$texts" ||
        fail "the Start-menu entry does not pass --start-menu: $texts"
}
# run_silently PROGRAM ARGUMENTS...: runs it and waits for every process it started (the
# uninstaller runs a copy of itself from the temporary folder); fails on a non-zero exit.
run_silently() {
    local status=0
    timeout 300 wine "$@" >>"$TEST_WORK/wine.log" 2>&1 || status=$?
    timeout 120 wineserver --wait || true
    ((status == 0)) || fail "$(basename -- "$1") $* ended with $status"
}
# put_list FOLDER: a top list in the folder, as a game would have left it there.
put_list() {
    mkdir -p -- "$1"
    printf %b "$LIST_BYTES" >"$1/vurmalo.pont"
}
# check_removed FOLDER LNK KEY LIST-FOLDER: the uninstaller took the program, its entry and its
# "Apps" entry, and left the list.
check_removed() {
    [[ ! -e $1 ]] || fail "the uninstaller left $1: $(find "$1" | head -n 5 | tr '\n' ' ')"
    [[ ! -e $2 ]] || fail "the uninstaller left the Start-menu entry"
    [[ -z $(registry "$3") ]] || fail "the uninstaller left $3"
    cmp -- <(printf %b "$LIST_BYTES") "$4/vurmalo.pont" || fail "the list in $4 did not stay"
}

readonly UNINSTALL_SUBKEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Vurmalo'
readonly SETTINGS_KEY='HKLM\Software\Vurmalo'

note "installing for the account: $(basename -- "$setup") /S"
run_silently "$setup" /S
local_appdata=$(windows_variable LOCALAPPDATA)
folder_win="$local_appdata\\Programs\\Vurmalo"
folder=$(unix_path "$folder_win")
check_contents "$folder" uninstall.exe
lnk=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")/Vurmalo.lnk
check_shortcut "$lnk" "$folder_win"
check_uninstall_key "HKCU\\$UNINSTALL_SUBKEY" "$folder_win"
[[ -z $(registry "HKLM\\$UNINSTALL_SUBKEY") && -z $(registry "$SETTINGS_KEY") ]] ||
    fail "an install for the account wrote into HKEY_LOCAL_MACHINE"
list_folder=$(unix_path "$(windows_variable APPDATA)\\Vurmalo")
put_list "$list_folder"
note "uninstalling it silently"
run_silently "$folder_win\\uninstall.exe" /S
check_removed "$folder" "$lnk" "HKCU\\$UNINSTALL_SUBKEY" "$list_folder"
note "removed, the list in %APPDATA%\\Vurmalo stayed"

note "installing for every account with a shared list: /S /AllUsers /SharedList"
run_silently "$setup" /S /AllUsers /SharedList
folder_win="$(windows_variable ProgramW6432)\\Vurmalo"
folder=$(unix_path "$folder_win")
check_contents "$folder" uninstall.exe
lnk=$(unix_path "$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs")/Vurmalo.lnk
check_shortcut "$lnk" "$folder_win"
check_uninstall_key "HKLM\\$UNINSTALL_SUBKEY" "$folder_win"
[[ -z $(registry "HKCU\\$UNINSTALL_SUBKEY") ]] ||
    fail "an install for every account wrote the account's Apps entry"
shared_win="$(windows_variable ProgramData)\\Vurmalo"
[[ $(registry "$SETTINGS_KEY") == "SharedListFolder REG_SZ $shared_win" ]] ||
    fail "the shared list is not recorded as $shared_win: $(registry "$SETTINGS_KEY")"
shared=$(unix_path "$shared_win")
[[ -d $shared ]] || fail "no shared list folder $shared_win"
put_list "$shared"
note "uninstalling it silently"
run_silently "$folder_win\\uninstall.exe" /S
check_removed "$folder" "$lnk" "HKLM\\$UNINSTALL_SUBKEY" "$shared"
[[ -z $(registry "$SETTINGS_KEY") ]] || fail "the uninstaller left $SETTINGS_KEY"
note "removed, the shared list in %ProgramData%\\Vurmalo stayed"
