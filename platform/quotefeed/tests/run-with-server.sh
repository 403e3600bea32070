#!/usr/bin/env bash
# Starts the quote server, runs a command with the server's ports in QUOTEFEED_PORTS
# ("forex-ok:41234,futures-silent:41240,..."), then stops the server.
#   run-with-server.sh SERVER [server options...] -- COMMAND...
set -uo pipefail
source "$(dirname "$0")/listeners.sh"
# "forex drop=3 127.0.0.1:41236" is "forex-drop".
run_with_listeners "quote server" QUOTEFEED_PORTS '$1 "-" substr($2, 1, index($2 "=", "=") - 1)' "$@"
