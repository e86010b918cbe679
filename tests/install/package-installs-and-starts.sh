#!/usr/bin/env bash
# Builds the Debian package from a build folder, has lintian judge it, unpacks it into a temporary
# root to check what it carries and what it depends on, then installs it into this system with
# apt, starts the installed program on a private Xvfb in an empty folder (its main window maps and
# it writes the default top list there) and removes it again. The install needs root or sudo
# without a password; without either, the unpacked program is started instead and the test ends
# as skipped, saying why. A vurmalo package installed already (not by this test) fails it: the
# test would replace it.
#
# Usage: package-installs-and-starts.sh CPACK BUILD-DIR VERSION ICON-XPM
set -euo pipefail

# fail, note, the cleanup on exit and the private X server, shared with the end-to-end tests, and
# the package's build, install and removal, shared with the other package test.
source "$(dirname -- "${BASH_SOURCE[0]}")/../e2e/lib.sh"
source "$(dirname -- "${BASH_SOURCE[0]}")/package-lib.sh"

[[ $# -eq 4 ]] || fail "usage: $0 cpack build-dir version icon-xpm"
cpack=$1 build=$2 version=$3 icon_xpm=$4
for tool in dpkg dpkg-deb dpkg-parsechangelog lintian Xvfb xdotool convert compare identify readelf \
    desktop-file-validate appstreamcli man timeout; do
    command -v "$tool" >/dev/null || fail "missing tool: $tool"
done

TEST_WORK=$(mktemp -d -t vurmalo-package.XXXXXX)
work=$TEST_WORK
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

build_package "$cpack" "$build" "$version"
deb=$DEB

# The control fields.
field() {
    dpkg-deb -f "$deb" "$1"
}
[[ $(field Package) == vurmalo ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)'"
[[ $(field Section) == games ]] || fail "Section is '$(field Section)'"
maintainer_form='^[^<]+ <[^>]+@[^>]+>$'
[[ $(field Maintainer) =~ $maintainer_form ]] ||
    fail "Maintainer is not 'name <address>': '$(field Maintainer)'"
[[ $(field Description | wc -l) -ge 2 ]] || fail "no long description: '$(field Description)'"
# Depends as bare package names, one a line. The Qt libraries are named by the packages that
# hold them on this system, which differ between releases (libqt6core6 on Debian 12,
# libqt6core6t64 on Debian 13).
depends=$(field Depends | tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g')
owner() {
    dpkg-query -S "/usr/lib/*/$1" 2>/dev/null | sed -n '1s/:.*//p'
}
expected_depends=(qt6-qpa-plugins qt6-translations-l10n)
for library in libQt6Widgets.so.6 libQt6Gui.so.6 libQt6Core.so.6; do
    package=$(owner "$library")
    [[ -n $package ]] || fail "no installed package holds $library"
    expected_depends+=("$package")
done
for package in "${expected_depends[@]}"; do
    grep -qx -- "$package" <<<"$depends" || fail "Depends does not name $package: $(field Depends)"
done
note "Depends: $(field Depends)"

# Debian's judge of a package. Every tag it gives fails the test, but for the informational ones
# suppressed here with the reason they stay.
allowed_tags=(
    # cpack strips the program with a plain `strip`, which keeps the compiler's version notes
    # (a few hundred bytes); the C run-time objects of the system carry them too.
    binary-has-unneeded-section
    # Immediate binding (-z now) is not part of Debian's default hardening either, so most of
    # the archive carries this tag; the program resolves its Qt calls lazily as Debian's do.
    hardening-no-bindnow
    # lintian runs appstreamcli validate-tree, which AppStream 1.0 (Debian 13) fails for the
    # homepage the game does not have; this test runs the same validation of the unpacked tree
    # below, where that one issue is information and any other fails.
    appstream-metadata-validation-failed
    # The program calls read, pread and readlink itself (the top-list lock, the save, the pipe of
    # the session's signals), on buffers whose size the compiler either proves or cannot know:
    # even built with -D_FORTIFY_SOURCE=2 no checked variant is called, which lintian takes for
    # a build without it.
    hardening-no-fortify-functions
)
# A lintian that does not know a tag refuses to suppress it; such a tag cannot be given either.
known_tags=()
for tag in "${allowed_tags[@]}"; do
    if lintian-explain-tags "$tag" >/dev/null 2>&1; then
        known_tags+=("$tag")
    fi
done
lintian_status=0
lintian --fail-on none --display-info --tag-display-limit 0 --color never \
    --suppress-tags "$(IFS=,; echo "${known_tags[*]}")" "$deb" >"$work/lintian.log" 2>&1 ||
    lintian_status=$?
[[ $lintian_status -eq 0 ]] ||
    { cat "$work/lintian.log" >&2; fail "lintian did not run to its end (status $lintian_status)"; }
# Lines such as "I: vurmalo: hardening-no-fortify-functions [usr/games/vurmalo]".
tags=$(grep -E '^[A-Z]: ' "$work/lintian.log" || true)
[[ -z $tags ]] || fail "lintian tags the package:"$'\n'"$tags"
note "lintian: no tag but the allowed ${known_tags[*]}"

# The files, and nothing else.
root=$work/root
dpkg-deb -x "$deb" "$root"
expected_files='usr/games/vurmalo
usr/libexec/vurmalo/start-from-menu
usr/share/applications/vurmalo.desktop
usr/share/doc/vurmalo/changelog.gz
usr/share/doc/vurmalo/copyright
usr/share/icons/hicolor/128x128/apps/vurmalo.png
usr/share/icons/hicolor/32x32/apps/vurmalo.png
usr/share/icons/hicolor/64x64/apps/vurmalo.png
usr/share/man/hu/man6/vurmalo.6.gz
usr/share/man/man6/vurmalo.6.gz
usr/share/metainfo/hu.vurmalo.Vurmalo.metainfo.xml'
files=$(cd "$root" && find . -not -type d -printf '%P\n' | LC_ALL=C sort)
[[ $files == "$expected_files" ]] || fail "the package carries other files than expected:"$'\n'"$(
    diff <(echo "$expected_files") <(echo "$files"))"
program=$root/usr/games/vurmalo
[[ -x $program ]] || fail "usr/games/vurmalo is not executable"
! readelf -d "$program" | grep -E 'R(UN)?PATH' ||
    fail "the installed program has its own library search path"
desktop-file-validate "$root/usr/share/applications/vurmalo.desktop" ||
    fail "the installed desktop entry does not validate"
"$(dirname -- "${BASH_SOURCE[0]}")/appstream-validate.sh" validate-tree "$root" \
    >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "the installed tree does not validate with AppStream"; }
exec_line=$(grep '^Exec=' "$root/usr/share/applications/vurmalo.desktop")
[[ $exec_line == 'Exec=/usr/libexec/vurmalo/start-from-menu /usr/games/vurmalo' ]] ||
    fail "the desktop entry starts '$exec_line'"
[[ -x $root/usr/libexec/vurmalo/start-from-menu ]] || fail "the menu's launcher is not executable"

# The changelog names this version first; the licence is the same in the copyright file and the
# AppStream metadata.
gzip -dc "$root/usr/share/doc/vurmalo/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[[ $changelog_version == "$version" ]] ||
    fail "the changelog's latest entry is $changelog_version, the package $version"
licence=$(sed -n '/^Files: \*$/,/^$/s/^License: //p' "$root/usr/share/doc/vurmalo/copyright")
[[ -n $licence ]] || fail "the copyright file has no licence for Files: *"
metainfo_licence=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' \
    "$root/usr/share/metainfo/hu.vurmalo.Vurmalo.metainfo.xml")
[[ $metainfo_licence == "$licence" ]] ||
    fail "the copyright file says $licence, the AppStream metadata $metainfo_licence"
note "changelog $changelog_version, licence $licence"

# The manual pages render, in Hungarian for a Hungarian locale.
for page in man6/vurmalo.6.gz hu/man6/vurmalo.6.gz; do
    text=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/$page" 2>"$work/man.log") ||
        fail "man cannot render $page: $(cat "$work/man.log")"
    [[ ! -s $work/man.log ]] || fail "man warns on $page: $(cat "$work/man.log")"
    grep -q 'vurmalo.pont' <<<"$text" || fail "$page does not name the file vurmalo.pont"
done
MANWIDTH=80 man -E UTF-8 -l "$root/usr/share/man/hu/man6/vurmalo.6.gz" 2>/dev/null | grep -q 'LEÍRÁS' ||
    fail "the Hungarian manual page has no LEÍRÁS section"

# Each icon is the main window's XPM, enlarged by whole pixels where it is larger.
for size in 32 64 128; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/vurmalo.png
    [[ $(identify -format '%m %wx%h' "$png") == "PNG ${size}x$size" ]] ||
        fail "icon $size is $(identify -format '%m %wx%h' "$png")"
    convert "$icon_xpm" -sample "${size}x$size" "$work/expected-$size.png"
    differing=$(compare -metric AE "$work/expected-$size.png" "$png" null: 2>&1) ||
        fail "icon $size differs from the XPM in $differing pixels"
done
note "files in place, icons equal to the XPM"

# The package installed with apt, as root or through sudo without a password; without either,
# the unpacked program is started instead.
trap package_cleanup EXIT
if [[ ${AS_ROOT[0]:-} != none ]]; then
    install_package
    program=/usr/games/vurmalo
fi

# The program, started in an empty folder on its own X server.
start_xvfb
game_dir=$work/game
mkdir "$game_dir"
(cd "$game_dir" && exec "$program") >"$work/game.log" 2>&1 &
GAME_PID=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vurmalo V1\.1$' 2>/dev/null |
    head -n 1) || true
if [[ -z $window ]]; then
    cat "$work/game.log" >&2
    fail "the main window 'Vurmalo V1.1' of $program did not map"
fi
[[ $(xdotool getwindowpid "$window") == "$GAME_PID" ]] ||
    fail "the main window does not belong to $program"
note "main window $window of $program mapped"

# The top list is written before the window is shown.
[[ $(ls -A "$game_dir") == vurmalo.pont ]] ||
    fail "expected vurmalo.pont alone in the game folder, found: $(ls -A "$game_dir")"
[[ $(stat -c %s "$game_dir/vurmalo.pont") -eq 50 ]] ||
    fail "vurmalo.pont has $(stat -c %s "$game_dir/vurmalo.pont") bytes, not 50"
note "vurmalo.pont written, 50 bytes"

kill -TERM "$GAME_PID"
for ((i = 0; i < 100; ++i)); do
    game_alive || break
    sleep 0.1
done
game_alive && fail "the program did not end on SIGTERM"
wait "$GAME_PID" || true
GAME_PID=

if ((!PACKAGE_INSTALLED_HERE)); then
    # CTest counts the test as skipped (SKIP_RETURN_CODE); the summary shows the reason.
    printf '%s: Skipped\n%s\n' "$(basename "$0")" \
        "not installed into the system: needs root or sudo without a password"
    exit 77
fi
remove_package
left=$(while read -r file; do [[ ! -e /$file ]] || echo "/$file"; done <<<"$files")
[[ -z $left ]] || fail "files of the package are left after its removal:"$'\n'"$left"
note "removed with apt, none of its files left"
note "passed"
