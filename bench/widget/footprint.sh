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

# With bell times and reminders set: a lesson under way (the countdown changes
# every minute) and a reminder armed, no periodic refresh (interval 0). The
# context switches of all its threads are counted over a window between two
# minute boundaries, where nothing is due: each wake-up is one switch.
echo "idle with bell times and reminders set (lesson under way, reminder armed):"
idle="$work/idle"
mkdir -p "$idle"
cp resources/defaults/* "$idle/"
sed -i 's/^\(\([^ ]* \)\{6\}\)[0-9]*/\10/' "$idle/opt.dat"
# The program's clock runs at 10 o'clock of a Wednesday (the two-day layout,
# a school day); the times are set around that.
shift_s=$(( (10 - $(date +%-H)) * 3600 ))
at() { date -d "@$(( $(date +%s) + shift_s + $1 * 60 ))" +%H:%M; }
printf '%s %s\r\n%s %s\r\n%s %s\r\n%s %s\r\nremind 5\r\n' \
  "$(at -50)" "$(at -40)" "$(at -30)" "$(at 30)" "$(at 40)" "$(at 50)" "$(at 60)" "$(at 70)" >"$idle/zvonki.dat"
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/{n += $2} END{print n}'
}
# Start just after a minute boundary, so the window of 45 s holds none.
while [ "$(date +%S)" != "01" ]; do sleep 0.2; done
dbus-run-session -- "$bin" idle "$idle" 55 >"$work/idle.log" 2>"$work/idle.err" &
idle_job=$!
for _ in $(seq 50); do grep -q '^pid' "$work/idle.log" 2>/dev/null && break; sleep 0.1; done
pid=$(awk '/^pid/{print $2}' "$work/idle.log")
sleep 3
s0=$(switches "$pid")
sleep 45
s1=$(switches "$pid")
wait "$idle_job" || true
grep -E 'clock_timer_at|reminder_at|idle_rss_kib' "$work/idle.log" | sed 's/^/  /'
echo "  wake-ups in 45 s without a bell change (context switches, all threads): $((s1 - s0))"
grep -v '^$' "$work/idle.err" | sed 's/^/  stderr: /' || true
