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
num=90
while [ -e "/tmp/.X11-unix/X$num" ] || [ -e "/tmp/.X$num-lock" ]; do num=$((num + 1)); done
export DISPLAY=":$num"
logs=$(mktemp -d)
pids=()
stop() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop EXIT
Xvfb "$DISPLAY" -screen 0 1280x800x24 -noreset >"$logs/xvfb.log" 2>&1 & pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$num" ] && break; sleep 0.1; done
hsetroot -add "#1e3c58" -add "#3f7f8f" -gradient 160 >/dev/null 2>&1 || true
openbox >"$logs/openbox.log" 2>&1 & pids+=($!)
sleep 0.5
picom --backend xrender >"$logs/picom.log" 2>&1 & pids+=($!)
trayer --edge bottom --align right --widthtype request --height 28 --tint 0x202020 \
  --transparent true --alpha 40 >"$logs/trayer.log" 2>&1 & pids+=($!)
sleep 1
./Dayloom >"$logs/dayloom.log" 2>&1 & pids+=($!)
sleep 4
shot="$repo/$build/dayloom-screenshot.png"
import -window root "$shot"
echo "Screenshot of the desktop: $shot"
