#!/usr/bin/env bash
# Builds Dayloom, installs the program folder into ${DAYLOOM_HOME:-$HOME/Dayloom}
# (data files already there are kept) and starts the widget with that folder
# as its current directory. Without a display it starts a virtual desktop
# (Xvfb, openbox, picom, trayer), saves a screenshot a few seconds after the
# start, prints its path and stops everything again.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"
home=${DAYLOOM_HOME:-$HOME/Dayloom}
cmake --install "$build" --prefix "$home"
repo=$(pwd)
cd "$home"

if [ -n "${DISPLAY:-}" ]; then
  exec ./Dayloom
fi

# No display: a virtual one with a window manager, a compositor and a tray.
. "$repo/scripts/virtual-desktop.sh"
app=
stop() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
  vd_stop
}
trap stop EXIT
vd_start >/dev/null
./Dayloom >"$repo/$build/dayloom.log" 2>&1 &
app=$!
sleep 4
shot="$repo/$build/dayloom-screenshot.png"
import -window root "$shot"
echo "Screenshot of the desktop: $shot"
