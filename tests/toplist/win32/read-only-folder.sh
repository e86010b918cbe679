#!/usr/bin/env bash
# The list in a folder that takes no new file, as a game for Windows meets it under Wine: a list
# that may not be written is a failed save with the Hungarian reason and stays as it was; a list
# that may be written is saved in place. Root writes whatever the permission bits say, and so does
# Wine run by root, so for root the list and the folder are made immutable (chattr +i), which
# stops root too; where that cannot be done the test is skipped (exit code 77).
# Usage: read-only-folder.sh EMULATOR CHILD_PROGRAM
set -euo pipefail
emulator=$1
child=$2

root=$(mktemp -d)
folder="$root/Írásvédett mappa"
unlock() {
    if [[ $(id -u) -eq 0 ]]; then
        chattr -i "$folder/vurmalo.pont" "$folder" 2>/dev/null || true
    else
        chmod u+w "$folder/vurmalo.pont" "$folder" 2>/dev/null || true
    fi
}
trap 'unlock; rm -rf -- "$root"' EXIT

# The saved default list, and the list after the child game's save: "Őrző Ödön" on place 1 with
# one point more, in Windows-1250.
saved_default='"Vexo","75","Vexo","50","Vexo","30","Vexo","15","Vexo","5"\r\n'
saved_by_child='"\325rz\365 \326d\366n","76","Vexo","50","Vexo","30","Vexo","15","Vexo","5"\r\n'
refused='A(z) vurmalo.pont fájl nem írható: nem módosítható (nincs hozzá jogosultság).'

# Makes a file or folder one that nobody may change.
protect() {
    if [[ $(id -u) -eq 0 ]]; then
        chattr +i "$@" 2>/dev/null || { echo "chattr +i is not possible here: skipped"; exit 77; }
    else
        chmod a-w "$@"
    fi
}

failures=0
# One case: which of the list and the folder are protected, the child's exit code, a text its
# error output holds and the list's bytes after it.
check() {
    local name=$1 protected=$2 code=$3 says=$4 bytes=$5
    unlock
    rm -rf -- "$folder"
    mkdir "$folder"
    printf "$saved_default" >"$folder/vurmalo.pont"
    case $protected in
        both) protect "$folder/vurmalo.pont" "$folder" ;;
        folder) protect "$folder" ;;
    esac
    local output status=0
    output=$(cd "$folder" && "$emulator" "$child" count 1 1 2>&1) || status=$?
    if [[ $status -ne $code || $output != *"$says"* ]]; then
        echo "FAIL $name: exit code $status (expected $code), output: $output"
        failures=$((failures + 1))
    fi
    if ! cmp -s "$folder/vurmalo.pont" <(printf "$bytes"); then
        echo "FAIL $name: the list holds $(od -c "$folder/vurmalo.pont")"
        failures=$((failures + 1))
    fi
    if [[ -e "$folder/vurmalo.pont.lock" ]]; then
        echo "FAIL $name: a lock file was left"
        failures=$((failures + 1))
    fi
}

check "read-only list in a read-only folder" both 1 "$refused" "$saved_default"
check "writable list in a read-only folder" folder 0 "" "$saved_by_child"
[[ $failures -eq 0 ]] && echo "both cases passed"
exit $((failures > 0))
