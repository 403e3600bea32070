#!/usr/bin/env bash
# Starts the test proxy, runs a command with the proxy's ports in QUOTEFEED_PROXIES
# ("http-open:41250,socks5-auth:41251,control-stats:41252,..."), then stops the proxy.
#   run-with-proxy.sh PROXY [proxy options...] -- COMMAND...
set -uo pipefail
proxy=$1; shift
args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
shift
out=$(mktemp)
"$proxy" --exit-after 600 "${args[@]}" >"$out" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -f "$out"' EXIT
for _ in $(seq 100); do
  grep -q '^ready$' "$out" && break
  kill -0 $pid 2>/dev/null || { cat "$out" >&2; exit 1; }
  sleep 0.05
done
grep -q '^ready$' "$out" || { echo "test proxy did not start" >&2; cat "$out" >&2; exit 1; }
ports=$(awk '$1 != "ready" { split($3, a, ":"); printf "%s%s-%s:%s", sep, $1, $2, a[2]; sep="," }' "$out")
QUOTEFEED_PROXIES=$ports "$@"
