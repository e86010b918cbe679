#!/usr/bin/env bash
# Runs a Qt test program where Qt's accessibility is switched on as a screen reader switches it
# on: on a private X server with its own session bus, accessibility bus and registry. Qt's
# accessibility stays off on the offscreen platform, and with it the events that screen readers
# are told, which such a test records.
#
# Usage: with-accessibility-bus.sh PROGRAM [ARGUMENT...]
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"

[[ $# -ge 1 ]] || fail "usage: $0 program [argument...]"
begin_session
status=0
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
exit "$status"
