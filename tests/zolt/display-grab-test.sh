#!/usr/bin/env bash
# ZOLT.exe on the display as the X server shows it (the root window's pixels, not
# Wine's own reading of the screen): the server selection that opens after the
# start is there, light over the black quote list, not a black rectangle.
#   display-grab-test.sh ZOLT.exe BIN_DIR FACE_DIR WORK_DIR
set -uo pipefail
exe=$1 bin=$2 face=$3 work=$4
rm -rf "$work"
mkdir -p "$work/ZOLT/DATA" "$work/face"
cp "$exe" "$bin/MobrClient.dll" "$bin/TuvaClientDll.dll" "$work/ZOLT/" || exit 1
cp "$face"/*.bmp "$work/face/" || exit 1
# No servers: the list stays empty and nothing connects.
printf '[HQServer]\r\n' >"$work/ZOLT/ZOLTServer.ini"

(cd "$work/ZOLT" && exec wine ZOLT.exe) </dev/null >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
shot=$work/display.png
# The main window fills the screen and the dialog opens in its middle: the middle
# of the screen shows the dialog's face and its list.
crop="200x100+$((width / 2 - 100))+$((height / 2 - 50))"
mean=0
for _ in $(seq 30); do
  sleep 1
  xwd -root -silent | convert xwd:- "$shot" 2>/dev/null || continue
  mean=$(convert "$shot" -crop "$crop" -colorspace Gray -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.6) }' && { echo "middle of the screen: mean grey $mean; $shot"; exit 0; }
done
echo "the middle of the screen stays dark (mean grey $mean): the server selection is not on the display; see $shot" >&2
exit 1
