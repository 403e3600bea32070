#!/usr/bin/env bash
# Starts the test proxy, runs a command with the proxy's ports in QUOTEFEED_PROXIES
# ("http-open:41250,socks5-auth:41251,control-stats:41252,..."), then stops the proxy.
#   run-with-proxy.sh PROXY [proxy options...] -- COMMAND...
set -uo pipefail
source "$(dirname "$0")/listeners.sh"
run_with_listeners "test proxy" QUOTEFEED_PROXIES '$1 "-" $2' "$@"
