# Sourced by run-with-server.sh and run-with-proxy.sh: starts a program that opens
# listeners and prints one line a listener ("<kind> <mode> 127.0.0.1:<port>"), then
# "ready"; runs a command with the listeners' ports in an environment variable;
# stops the program when the script exits.
#   run_with_listeners WHAT VARIABLE AWK-NAME PROGRAM [options...] -- COMMAND...
# AWK-NAME is an awk expression over one listener line that names the listener.
run_with_listeners() {
  local what=$1 variable=$2 name=$3 program=$4
  shift 4
  local args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  shift
  listeners_out=$(mktemp)
  "$program" --exit-after 600 "${args[@]}" >"$listeners_out" 2>&1 &
  listeners_pid=$!
  trap 'kill $listeners_pid 2>/dev/null; rm -f "$listeners_out"' EXIT
  for _ in $(seq 100); do
    grep -q '^ready$' "$listeners_out" && break
    kill -0 $listeners_pid 2>/dev/null || { cat "$listeners_out" >&2; return 1; }
    sleep 0.05
  done
  grep -q '^ready$' "$listeners_out" || { echo "$what did not start" >&2; cat "$listeners_out" >&2; return 1; }
  local ports
  ports=$(awk '$1 != "ready" { split($3, a, ":"); printf "%s%s:%s", sep, '"$name"', a[2]; sep="," }' "$listeners_out")
  export "$variable=$ports"
  "$@"
}
