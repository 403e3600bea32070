#!/usr/bin/env bash
# Starts the upgrade test servers over a fresh folder, runs a command with their
# ports in ORLENTA_SERVERS ("http-ok:PORT,ftp-refuse:PORT,..."), stops them.
#   run-with-upgrade-servers.sh ROOT [server options...] -- COMMAND...
set -u
here=$(dirname "$0")
source "$here/../../platform/quotefeed/tests/listeners.sh"
root=$1
shift
rm -rf "$root"
mkdir -p "$root"
run_with_listeners "upgrade servers" ORLENTA_SERVERS '$1 "-" $2' "$here/upgrade_servers.py" --root "$root" "$@"
