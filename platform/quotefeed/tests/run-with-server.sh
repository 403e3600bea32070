#!/usr/bin/env bash
# Starts the quote server, runs a command with the server's ports in QUOTEFEED_PORTS
# ("forex-ok:41234,futures-silent:41240,..."), then stops the server.
#   run-with-server.sh SERVER [server options...] -- COMMAND...
set -uo pipefail
server=$1; shift
args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
shift
out=$(mktemp)
"$server" --exit-after 600 "${args[@]}" >"$out" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -f "$out"' EXIT
for _ in $(seq 100); do
  grep -q '^ready$' "$out" && break
  kill -0 $pid 2>/dev/null || { cat "$out" >&2; exit 1; }
  sleep 0.05
done
grep -q '^ready$' "$out" || { echo "quote server did not start" >&2; cat "$out" >&2; exit 1; }
ports=$(awk '$1 != "ready" { mode=$2; sub(/=.*/, "", mode); split($3, a, ":"); printf "%s%s-%s:%s", sep, $1, mode, a[2]; sep="," }' "$out")
QUOTEFEED_PORTS=$ports "$@"
