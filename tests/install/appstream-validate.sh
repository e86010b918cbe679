#!/usr/bin/env bash
# AppStream's judgement of the game's metadata, without the network: `appstream-validate.sh
# validate FILE` for the metainfo file, `appstream-validate.sh validate-tree ROOT` for an
# installed tree. Any warning or error fails.
#
# The game has no web page to name. AppStream 1.0 (Debian 13) warns of a desktop application
# without one (url-homepage-missing), and that one issue is taken as information here; AppStream
# 0.16 (Debian 12) does not check it and refuses the name, so there it stays as it is.
set -euo pipefail
[[ $# -eq 2 && ($1 == validate || $1 == validate-tree) ]] ||
    { echo "usage: $0 validate FILE | validate-tree ROOT" >&2; exit 2; }
override=(--override=url-homepage-missing=info)
if ! output=$(appstreamcli "$1" --no-net "${override[@]}" "$2" 2>&1) &&
    grep -q "'url-homepage-missing' is not recognized" <<<"$output"; then
    override=()
fi
exec appstreamcli "$1" --no-net "${override[@]}" "$2"
