#!/usr/bin/env bash
# Memory and idle wake-ups of the widget program side by side with the floor
# (a bare Qt window with a label and a tray icon), all on one virtual desktop
# (Xvfb, openbox, picom, trayer) and one session bus; then the start to the
# first painted frame and the memory over many refreshes.
#   bench/widget/footprint.sh [BUILD_DIR] [DISPLAY_NUMBER]
# Needs the targets Dayloom, widget_floor, widget_footprint and widget_on_wednesday.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
num=${2:-}
harness="$build/bench/widget/widget_footprint"
floor="$build/bench/widget/widget_floor"
widget="$build/src/widget/Dayloom"
wednesday="$build/bench/widget/widget_on_wednesday"
for f in "$harness" "$floor" "$widget" "$wednesday"; do
  [ -x "$f" ] || { echo "build the targets Dayloom widget_floor widget_footprint widget_on_wednesday first ($f)" >&2; exit 1; }
done

work=$(mktemp -d)
. scripts/virtual-desktop.sh
bus_pid=
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  vd_stop
  rm -rf "$work"
}
trap cleanup EXIT
vd_start "$num" >/dev/null
# A session bus of its own, as every desktop session has one; no notification
# service on it, so a reminder that falls due only leaves a note.
{ read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS

# A program folder with the default files, the given program as its Dayloom,
# and no periodic refresh (interval 0), so nothing is due while it idles.
folder() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cp resources/defaults/* "$dir/"
  cp "$2" "$dir/Dayloom"
  sed -i 's/^\(\([^ ]* \)\{6\}\)[0-9]*/\10/' "$dir/opt.dat"
  echo "$dir"
}
plain=$(folder plain "$widget")
# With bell times and reminders: widget_on_wednesday is the program's own
# main() on a clock moved to 10 o'clock of a Wednesday (same minute and
# second), so a lesson is under way (the countdown changes every minute) and
# the reminder for the next one is armed, on any day this runs.
bells=$(folder bells "$wednesday")
shift_s=$(((10 - $(date +%-H)) * 3600))
at() { date -d "@$(($(date +%s) + shift_s + $1 * 60))" +%H:%M; }
printf '%s %s\r\n%s %s\r\n%s %s\r\n%s %s\r\nremind 5\r\n' \
  "$(at -50)" "$(at -40)" "$(at -30)" "$(at 30)" "$(at 40)" "$(at 50)" "$(at 60)" "$(at 70)" >"$bells/zvonki.dat"

switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/{n += $2} END{print n + 0}'
}
rss() { awk '/^VmRSS:/{print $2}' /proc/"$1"/status; }
# Resident KiB per mapped file ([anon], [heap], ... for the rest).
by_file() {
  awk '/^[0-9a-f]+-[0-9a-f]+ /{f = NF >= 6 ? $6 : "[anon]"} /^Rss:/{r[f] += $2}
       END{for (f in r) print f, r[f]}' /proc/"$1"/smaps | sort
}

# All three start together just after a minute boundary; the window of 45 s
# for counting wake-ups then holds no minute boundary, and so nothing that
# is due: every context switch of any thread in it is a wake-up.
while [ "$(date +%S)" != "01" ]; do sleep 0.2; done
"$floor" 70 >"$work/floor.log" 2>"$work/floor.err" &
floor_pid=$!
pids+=("$floor_pid")
(cd "$plain" && exec ./Dayloom) >"$work/plain.log" 2>&1 &
plain_pid=$!
pids+=("$plain_pid")
(cd "$bells" && exec ./Dayloom) >"$work/bells.log" 2>&1 &
bells_pid=$!
pids+=("$bells_pid")
sleep 5
for p in floor plain bells; do eval "s0_$p=\$(switches \$${p}_pid)"; done
sleep 45
for p in floor plain bells; do eval "s1_$p=\$(switches \$${p}_pid)"; done
rss_floor=$(rss "$floor_pid")
rss_plain=$(rss "$plain_pid")
rss_bells=$(rss "$bells_pid")
by_file "$floor_pid" >"$work/floor.files"
by_file "$plain_pid" >"$work/plain.files"
by_file "$bells_pid" >"$work/bells.files"
threads_bells=$(ls /proc/"$bells_pid"/task | wc -l)
threads_plain=$(ls /proc/"$plain_pid"/task | wc -l)
threads_floor=$(ls /proc/"$floor_pid"/task | wc -l)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.3f", a / b}'; }
echo "memory after 50 s idle, side by side (RSS, KiB; threads):"
printf '  %-52s %7d  (%d)\n' "floor: bare Qt window, a label and a tray icon" "$rss_floor" "$threads_floor"
printf '  %-52s %7d  (%d)  %s x the floor\n' "widget, no bell times" "$rss_plain" "$threads_plain" "$(ratio "$rss_plain" "$rss_floor")"
printf '  %-52s %7d  (%d)  %s x the floor\n' "widget, bell times and a reminder armed" "$rss_bells" "$threads_bells" "$(ratio "$rss_bells" "$rss_floor")"
echo "idle wake-ups in 45 s (context switches, all threads):"
echo "  floor $((s1_floor - s0_floor)), widget $((s1_plain - s0_plain)), widget with bell times $((s1_bells - s0_bells))"
grep -v '^$' "$work/floor.err" | sed 's/^/  floor: /' || true

# Where the widget's memory goes beyond the floor's.
for p in plain bells; do
  [ "$p" = plain ] && what="widget" || what="widget with bell times"
  echo "RSS by file, $what minus floor (KiB, differences of 64 or more):"
  join -a1 -a2 -e 0 -o 0,1.2,2.2 "$work/$p.files" "$work/floor.files" |
    awk '{d = $2 - $3; if (d >= 64 || d <= -64) printf "  %+6d  %s\n", d, $1}' | sort -k1,1nr
done

# The updater's libraries, and what only they bring, as the widget maps them
# today; a widget that does not link them saves about this much.
updater_libs() {
  local lib
  for lib in libsodium.so libcrypto.so libssl.so libarchive.so libcurl.so; do
    awk -v l="$lib" '$1 ~ "/" l {print $1}' "$work/bells.files"
  done | sort -u | while read -r path; do
    echo "$path"
    ldd "$path" | awk '$3 ~ /^\// {print $3}'
  done | xargs -r -n1 readlink -f | sort -u
}
mapfile -t updater < <(updater_libs)
if [ "${#updater[@]}" -gt 0 ]; then
  floor_files=$(awk '{print $1}' "$work/floor.files" | xargs -r -n1 readlink -f | sort -u)
  saved() {
    local files=$1 sum=0 path kib real
    while read -r path kib; do
      real=$(readlink -f "$path" 2>/dev/null) || continue
      if printf '%s\n' "${updater[@]}" | grep -qxF "$real" && ! grep -qxF "$real" <<<"$floor_files"; then
        sum=$((sum + kib))
      fi
    done <"$files"
    echo "$sum"
  }
  saved_plain=$(saved "$work/plain.files")
  saved_bells=$(saved "$work/bells.files")
  echo "the updater's libraries in the widget (libsodium, libcrypto, libssl, libarchive, libcurl and"
  echo "what only they load): $saved_plain KiB, $saved_bells KiB with bell times; without them:"
  printf '  widget, no bell times                    %7d  %s x the floor\n' \
    "$((rss_plain - saved_plain))" "$(ratio "$((rss_plain - saved_plain))" "$rss_floor")"
  printf '  widget, bell times and a reminder armed  %7d  %s x the floor\n' \
    "$((rss_bells - saved_bells))" "$(ratio "$((rss_bells - saved_bells))" "$rss_floor")"
else
  echo "the widget maps none of the updater's libraries"
fi
for p in plain bells; do
  grep -v '^$' "$work/$p.log" | sed "s/^/  $p: /" || true
done
for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
pids=()

echo "start to first painted frame (ms), 10 runs:"
for _ in $(seq 10); do
  t0=$(date +%s%N)
  t1=$("$harness" start "$plain" 2>/dev/null | awk '/first_paint_ns/{print $2}')
  awk -v d="$((t1 - t0))" 'BEGIN{printf "  %.1f\n", d / 1e6}'
done
echo "memory over refreshes (the widget window alone):"
"$harness" rss "$plain" 10000 2>/dev/null | sed 's/^/  /'
