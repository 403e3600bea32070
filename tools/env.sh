# Sourced by the tools: paths and the environment the programs and tests run in.
ZOLT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZOLT_BUILD=${ZOLT_BUILD:-$ZOLT_ROOT/build}
ZOLT_JOBS=${ZOLT_JOBS:-$(nproc)}

export WINEPREFIX=${WINEPREFIX:-$ZOLT_BUILD/wineprefix}
export WINEDEBUG=-all
export WINEARCH=win32
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=zh_CN.UTF-8   # ANSI code page 936 inside Wine
export TZ=CST-8             # market time is China time, without daylight saving

# With ZOLT_BUILD_PROGRESS=1 (tools/run) the build shows its progress on stderr:
# ninja's status line on a terminal, a line per step otherwise. Without it
# (tools/test) only what the compilers say is shown.
zolt_configure_and_build() {  # tree-name, extra cmake args...
  local tree=$1; shift
  local dir=$ZOLT_BUILD/$tree
  mkdir -p "$ZOLT_BUILD"
  if [ ! -f "$dir/build.ninja" ]; then
    [ "${ZOLT_BUILD_PROGRESS:-0}" = 1 ] && echo "configuring build/${dir#"$ZOLT_BUILD"/}" >&2
    cmake -S "$ZOLT_ROOT" -B "$dir" -G Ninja "$@" >"$ZOLT_BUILD/$tree-configure.log" 2>&1 ||
      { cat "$ZOLT_BUILD/$tree-configure.log" >&2; return 1; }
  fi
  if [ "${ZOLT_BUILD_PROGRESS:-0}" = 1 ]; then
    cmake --build "$dir" -j "$ZOLT_JOBS" >&2
    return
  fi
  # The filter's own status must not stand for the build's (pipefail).
  cmake --build "$dir" -j "$ZOLT_JOBS" 2>&1 | { grep -v '^\[' || true; }
  return "${PIPESTATUS[0]}"
}

# The Windows build of tools/run: its progress shown, a failure said once.
zolt_run_build_windows() {  # program name
  echo "tools/run $1: building the Windows tree (build/windows) with $ZOLT_JOBS jobs; a first build takes minutes" >&2
  ZOLT_BUILD_PROGRESS=1 zolt_build_windows ||
    { echo "tools/run $1: the Windows build failed" >&2; return 1; }
}

# The quote server and the test proxy that the Windows tests and tools/run start
# are native programs of the native tree: the Windows build asks that tree for
# them, so they are in one place, built by either command.
ZOLT_QUOTE_SERVER=$ZOLT_BUILD/native/platform/quotefeed/quote-server
ZOLT_TEST_PROXY=$ZOLT_BUILD/native/platform/quotefeed/test-proxy

zolt_build_windows() {
  local cache=$ZOLT_BUILD/windows/CMakeCache.txt
  # A tree configured before it named the native tree learns it now.
  if [ -f "$cache" ] && ! grep -qx "ZOLT_NATIVE_TREE:PATH=$ZOLT_BUILD/native" "$cache"; then
    cmake -DZOLT_NATIVE_TREE="$ZOLT_BUILD/native" "$ZOLT_BUILD/windows" >>"$ZOLT_BUILD/windows-configure.log" 2>&1 || return 1
  fi
  zolt_configure_and_build windows -DCMAKE_TOOLCHAIN_FILE="$ZOLT_ROOT/cmake/mingw-i686.cmake" \
    -DZOLT_NATIVE_TREE="$ZOLT_BUILD/native"
}

zolt_build_native() {
  zolt_configure_and_build native -DZOLT_SANITIZE=ON
}

# Wine's services inherit the pipes of whoever starts them first; start the
# server and boot the prefix here, detached, so CTest never waits on them.
zolt_wine_start() {
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot -i </dev/null >/dev/null 2>&1 || true
  # The desktop's own process too: a prefix made new starts it while it boots,
  # an existing one does not, and one that a test's first window starts inherits
  # that test's output, so CTest waits until it goes idle (some 14 s a test).
  wine explorer.exe /desktop </dev/null >/dev/null 2>&1 &
}

zolt_wine_stop() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
}

# Xvfb on the first free display number, which becomes DISPLAY; every display
# started is stopped by zolt_xvfb_stop.
ZOLT_XVFB_PIDS=
zolt_xvfb_start() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  ZOLT_XVFB_PIDS="$ZOLT_XVFB_PIDS $!"
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on $DISPLAY" >&2
  return 1
}

zolt_xvfb_stop() {
  local pid
  for pid in $ZOLT_XVFB_PIDS; do kill "$pid" 2>/dev/null || true; done
  ZOLT_XVFB_PIDS=
}

# Lanes for the window tests (tools/lane): lane 1 is the display and prefix in
# use; each further lane gets a display and a Wine prefix of its own, booted in
# the background (wait for ZOLT_LANE_BOOTS before using them). Writes CTest's
# resource file of the lanes to $ZOLT_BUILD/lanes.json.
ZOLT_LANE_BOOTS=
zolt_lanes_start() {  # number of lanes
  local count=$1 i first=$DISPLAY
  export ZOLT_LANE_1_DISPLAY=$DISPLAY ZOLT_LANE_1_PREFIX=$WINEPREFIX
  local spec='{"version": {"major": 1, "minor": 0}, "local": [{"lanes": [{"id": "1", "slots": 1}'
  for ((i = 2; i <= count; i++)); do
    zolt_xvfb_start || return 1
    export "ZOLT_LANE_${i}_DISPLAY=$DISPLAY" "ZOLT_LANE_${i}_PREFIX=$ZOLT_BUILD/wineprefix-lane$i"
    (export WINEPREFIX=$ZOLT_BUILD/wineprefix-lane$i; zolt_wine_start) &
    ZOLT_LANE_BOOTS="$ZOLT_LANE_BOOTS $!"
    spec="$spec, {\"id\": \"$i\", \"slots\": 1}"
  done
  export DISPLAY=$first
  echo "$spec]}]}" >"$ZOLT_BUILD/lanes.json"
}

zolt_lanes_stop() {  # number of lanes
  local i
  for ((i = 2; i <= $1; i++)); do
    WINEPREFIX=$ZOLT_BUILD/wineprefix-lane$i zolt_wine_stop
  done
}
