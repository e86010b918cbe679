#!/usr/bin/env bash
# The Windows artefacts are the same bytes from the same commit: scripts/windows/package runs
# twice, at different times, into two artefact folders and two build folders, the second time with
# ccache off so that the compiler really runs again; the programs, the zips and the installers
# must be equal byte for byte. The first run's artefacts stay in the artefact folder.
# Usage: tests/windows-package/reproducible.sh [artefact folder, by default build/windows]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
artefacts=$(realpath -m -- "${1:-$root/build/windows}")
again=$root/build/windows-again
version=$(sed -n 's/^project(vurmalo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
# One date for both runs, as the package script would take it from the commit.
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

echo "first build"
"$root/scripts/windows/package" "$artefacts" "$root/build/windows-package"
echo "second build, without ccache"
CCACHE_DISABLE=1 "$root/scripts/windows/package" "$again/artefacts" "$again/build"

# The program as the packages hold it, and the packages.
names=(
    package/Vurmalo/vurmalo.exe
    "vurmalo-$version-windows-x86_64.zip"
    "vurmalo-$version-setup.exe"
)
firsts=("$root/build/windows-package/${names[0]}" "$artefacts/${names[1]}" "$artefacts/${names[2]}")
seconds=("$again/build/${names[0]}" "$again/artefacts/${names[1]}" "$again/artefacts/${names[2]}")
differs=0
for i in "${!names[@]}"; do
    if cmp -- "${firsts[i]}" "${seconds[i]}"; then
        echo "the same: $(basename -- "${names[i]}") ($(stat -c %s -- "${firsts[i]}") bytes)"
    else
        cmp -l -- "${firsts[i]}" "${seconds[i]}" | head -n 10 >&2 || true
        differs=1
    fi
done
((differs == 0)) || fail "the two builds differ"
rm -rf -- "$again"
