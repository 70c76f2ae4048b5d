#!/usr/bin/env bash
# Start to first painted frame and memory of the widget on a virtual desktop
# (Xvfb, openbox, picom, trayer), next to a bare Qt window with a label and a
# tray icon.   bench/widget/footprint.sh [BUILD_DIR] [DISPLAY_NUMBER]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
num=${2:-}
bin="$build/bench/widget/widget_footprint"
[ -x "$bin" ] || { echo "build the widget_footprint target first" >&2; exit 1; }

work=$(mktemp -d)
. scripts/virtual-desktop.sh
cleanup() {
  vd_stop
  rm -rf "$work"
}
trap cleanup EXIT
vd_start "$num" >/dev/null
mkdir -p "$work/folder"
cp resources/defaults/* "$work/folder/"

echo "start to first painted frame (ms), 10 runs:"
for _ in $(seq 10); do
  t0=$(date +%s%N)
  t1=$("$bin" start "$work/folder" 2>/dev/null | awk '/first_paint_ns/{print $2}')
  echo "  $(( (t1 - t0) / 1000 )) us" | awk '{printf "  %.1f\n", $1/1000}'
done
"$bin" rss "$work/folder" 10000 2>/dev/null
"$bin" baseline 2>/dev/null
