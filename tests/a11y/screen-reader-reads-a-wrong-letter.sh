#!/usr/bin/env bash
# What a screen reader sees of the game: the real program on a private X server, with its own
# session bus and its own accessibility (AT-SPI) bus, read by an AT-SPI client written in Python.
# The client finds the letter box, the masked puzzle and the score displays by their spoken
# names, types a letter that no puzzle holds and reads the displays again.
#
# Usage: screen-reader-reads-a-wrong-letter.sh PATH-TO-VURMALO
here=$(cd "$(dirname "$0")" && pwd)
source "$here/session.sh"

[[ $# -eq 1 ]] || fail "usage: $0 path-to-vurmalo"
set_game_binary "$1"
begin_session
# No window manager runs here: start_game gives the window the X input focus by hand, which Qt
# takes as the window's activation (and the activation puts the focus into the letter box).
start_game

timeout 90 "$PYTHON" "$here/probe.py" --pid "$GAME_PID" || fail "the AT-SPI probe failed"
note "passed"
