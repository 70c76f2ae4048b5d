#!/usr/bin/env bash
# Screenshots of the widget on a virtual desktop (Xvfb, openbox, picom, trayer)
# at fixed moments: both layouts, a weekend, the tray menu open, and with bell
# times set: during a lesson, between lessons, the bell times dialog opened
# from the tray.
#   tools/preview/screenshots.sh [BUILD_DIR] [OUT_DIR] [DISPLAY_NUMBER]
# (without a display number the first free one from 90 is taken)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
out=${2:-docs}
num=${3:-}
shot="$build/tools/preview/widget_shot"
[ -x "$shot" ] || { echo "build the widget_shot target first" >&2; exit 1; }
mkdir -p "$out"

work=$(mktemp -d)
. scripts/virtual-desktop.sh
cleanup() {
  vd_stop
  rm -rf "$work"
}
trap cleanup EXIT
vd_start "$num" >/dev/null

folder="$work/Dayloom"
mkdir -p "$folder"
cp resources/defaults/* "$folder/"
# A few pictures chosen, as a student would have them.
printf '%s' "3 0 8 -1 4 1 9 2 6 0 1 5 7 3 -1 10 2 8 0 4 1 9 -1 -1" >"$folder/smile.dat"

# shoot NAME TIME [menu|bells]
shoot() {
  local name=$1 at=$2 mode=${3:-}
  "$shot" "$folder" "$at" >"$work/$name.log" 2>&1 &
  local pid=$!
  sleep 3
  if [ "$mode" = menu ] || [ "$mode" = bells ]; then
    # Right click on the tray icon, as a user opens the menu.
    local icon
    icon=$(xdotool search --classname widget_shot 2>/dev/null | while read -r w; do
      geo=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/{print $2}')
      [ "$geo" = "22x26" ] || [ "$geo" = "24x24" ] || [ "$geo" = "22x22" ] && echo "$w" && break
    done || true)
    if [ -n "$icon" ]; then
      eval "$(xdotool getwindowgeometry --shell "$icon")"
      xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
    fi
    sleep 1.5
    if [ "$mode" = bells ]; then
      # Down to the fifth item, "Звонки", and open it.
      xdotool key Down Down Down Down Down Return
      sleep 2
    fi
  fi
  import -window root "$work/$name-full.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

shoot twoday 2024-01-03T10:15
convert "$work/twoday-full.png" -crop 470x470+640+300 +repage "$out/widget-twoday.png"
shoot nextday 2024-01-04T17:40
convert "$work/nextday-full.png" -crop 470x470+640+300 +repage "$out/widget-nextday.png"
shoot weekend 2024-01-07T10:30
convert "$work/weekend-full.png" -crop 470x470+640+300 +repage "$out/widget-weekend.png"
shoot tray 2024-01-03T10:15 menu
convert "$work/tray-full.png" -crop 640x500+640+300 +repage "$out/widget-tray-menu.png"

# With bell times: the lesson under way and the next one, and their dialog.
printf '08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n' >"$folder/zvonki.dat"
shoot lesson 2024-01-03T09:40
convert "$work/lesson-full.png" -crop 470x470+640+300 +repage "$out/widget-lesson.png"
shoot between 2024-01-03T10:17
convert "$work/between-full.png" -crop 470x470+640+300 +repage "$out/widget-between.png"
shoot bells 2024-01-03T10:17 bells
convert "$work/bells-full.png" -crop 720x520+540+230 +repage "$out/bells-from-tray.png"
echo "screenshots in $out: widget-twoday.png widget-nextday.png widget-weekend.png widget-tray-menu.png" \
  "widget-lesson.png widget-between.png bells-from-tray.png"
