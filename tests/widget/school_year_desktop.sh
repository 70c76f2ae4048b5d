#!/usr/bin/env bash
# The real widget window on a virtual desktop (Xvfb, openbox, picom, trayer)
# at set moments of a school year:
#   - a holiday Tuesday looks exactly like a plain Tuesday whose lesson lines
#     read "Каникулы" and nothing else, and not like the Tuesday it would be;
#   - a make-up Saturday running Friday looks exactly like a Saturday whose
#     lessons and pictures are Friday's, and not like the Saturday it would be;
#   - with bell times of its own for Tuesday (10:00) beside the usual ones
#     (08:00), Monday and Tuesday each look exactly as under a file whose usual
#     times are that day's: the lesson mark and the countdown take the day's.
# Pixel comparisons of the widget's place on the screen (ImageMagick).
#   school_year_desktop.sh WIDGET_SHOT SOURCE_DIR [SHOTS_DIR]
# With SHOTS_DIR, the two screenshots for the documentation are kept there.
# Exits 77 when the desktop tools are missing. KEEP_WORK=DIR keeps every cut-out
# there, for looking at a failure.
set -euo pipefail
shot=$1
src=$2
keep=${3:-}
for tool in Xvfb openbox picom trayer xdotool import compare convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is missing"; exit 77; }
done
[ -x "$shot" ] || { echo "no widget_shot at $shot" >&2; exit 1; }

work=$(mktemp -d)
. "$src/scripts/virtual-desktop.sh"
cleanup() {
  vd_stop
  [ -n "${KEEP_WORK:-}" ] && cp "$work"/*.png "$KEEP_WORK"/ 2>/dev/null; rm -rf "$work"
}
trap cleanup EXIT
vd_start >/dev/null

# folder NAME SATURDAY_AS_FRIDAY TUESDAY_AS_HOLIDAY: the lessons of both weeks
# alike; optionally Saturday with Friday's lessons and pictures, or Tuesday and
# Wednesday reading "Каникулы".
folder() {
  local dir="$work/$1" saturday=$2 holiday=$3
  mkdir -p "$dir"
  cp "$src/resources/defaults/opt.dat" "$dir/"
  printf '40 40' >"$dir/poz.cfg"
  local marks="3 0 8 -1 4 1 9 2 6 0 1 5 7 3 -1 10 2 8 0 4 1 9 -1 -1"
  [ "$saturday" = yes ] && marks="3 0 8 -1 4 1 9 2 6 0 1 5 7 3 -1 10 2 8 0 4 2 8 0 4"
  [ "$holiday" = yes ] && marks="3 0 8 -1 -1 -1 -1 -1 -1 -1 -1 -1 7 3 -1 10 2 8 0 4 1 9 -1 -1"
  printf '%s' "$marks" >"$dir/smile.dat"
  python3 - "$dir/urok.dat" "$saturday" "$holiday" <<'PY'
import sys
path, saturday, holiday = sys.argv[1:]
days = [["Алгебра", "Русский язык", "История", "Физкультура"],
        ["Физика", "Литература", "Английский язык", "Информатика"],
        ["Химия", "Алгебра", "Геометрия", "Биология"],
        ["География", "Обществознание", "Музыка", "Технология"],
        ["Английский язык", "Физика", "Литература", "Химия"],
        ["ОБЖ", "Черчение", "", ""]]
if saturday == "yes":
    days[5] = list(days[4])
if holiday == "yes":
    days[1] = ["Каникулы", "", "", ""]
    days[2] = ["Каникулы", "", "", ""]
lines = [""] * 64
for week in range(2):
    for day in range(6):
        start = 54 + 5 * week if day == 5 else 25 * week + 5 * day
        lines[start:start + 4] = days[day]
lines[50], lines[51] = "Первая неделя", "Вторая неделя"
open(path, "w", encoding="utf-8", newline="").write("\r\n".join(lines) + "\r\n")
PY
  echo "$dir"
}

# snap FOLDER TIME NAME: the screen with the widget at TIME, the widget's
# place cut out.
snap() {
  "$shot" "$1" "$2" >"$work/$3.log" 2>&1 &
  local pid=$!
  sleep 3
  import -window root "$work/$3-full.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  convert "$work/$3-full.png" -crop 300x420+30+30 +repage "$work/$3.png"
}

# differ A B: the number of pixels that differ.
differ() {
  compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

failed=0
expect() {
  local what=$1 want=$2 a=$3 b=$4
  local n
  n=$(differ "$a" "$b")
  if [ "$want" = same ] && [ "$n" != 0 ]; then
    echo "FAIL: $what: $n pixels differ"; failed=1
  elif [ "$want" = different ] && [ "$n" = 0 ]; then
    echo "FAIL: $what: identical"; failed=1
  else
    echo "ok: $what ($n pixels differ)"
  fi
}

year=$(folder year no no)
printf '2026-09-07 0\r\nkanikuly 2026-12-28 2027-01-10\r\nperenos 2027-03-06 5\r\n' >"$year/nedelya.dat"
plain=$(folder plain no no)
printf '2026-09-07 0\r\n' >"$plain/nedelya.dat"
holidayLike=$(folder holiday-like no yes)
printf '2026-09-07 0\r\n' >"$holidayLike/nedelya.dat"
fridayLike=$(folder friday-like yes no)
printf '2026-09-07 0\r\n' >"$fridayLike/nedelya.dat"

# Tuesday 29 Dec 2026, in the holidays; two weeks earlier (the same week), a school Tuesday.
snap "$year" 2026-12-29T10:00 holiday
snap "$holidayLike" 2026-12-15T10:00 holiday-like
snap "$plain" 2026-12-29T10:00 holiday-plain
expect "a holiday shows Каникулы in both blocks" same holiday holiday-like
expect "a holiday is not a school day" different holiday holiday-plain

# Saturday 6 Mar 2027 runs Friday.
snap "$year" 2027-03-06T10:00 makeup
snap "$fridayLike" 2027-03-06T10:00 makeup-like
snap "$plain" 2027-03-06T10:00 makeup-plain
expect "a make-up Saturday shows Friday's lessons and pictures" same makeup makeup-like
expect "a make-up Saturday is not a plain Saturday" different makeup makeup-plain

# Bell times per weekday: Monday 08:00 (the usual times), Tuesday 10:00.
usual08='08:00 08:45\r\n08:55 09:40\r\n10:00 10:45\r\n10:55 11:40\r\nremind 0\r\n'
usual10='10:00 10:45\r\n10:55 11:40\r\n12:00 12:45\r\n12:55 13:40\r\nremind 0\r\n'
perDay=$(folder per-day no no)
printf '2026-09-07 0\r\n' >"$perDay/nedelya.dat"
printf "$usual08"'day 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\r\n' >"$perDay/zvonki.dat"
at08=$(folder at-08 no no)
printf '2026-09-07 0\r\n' >"$at08/nedelya.dat"
printf "$usual08" >"$at08/zvonki.dat"
at10=$(folder at-10 no no)
printf '2026-09-07 0\r\n' >"$at10/nedelya.dat"
printf "$usual10" >"$at10/zvonki.dat"
# Monday 14 Dec 2026 at 08:10, Tuesday 15 Dec at 09:50.
snap "$perDay" 2026-12-14T08:10 monday-own
snap "$at08" 2026-12-14T08:10 monday-08
snap "$perDay" 2026-12-15T09:50 tuesday-own
snap "$at10" 2026-12-15T09:50 tuesday-10
snap "$at08" 2026-12-15T09:50 tuesday-08
expect "Monday rings the usual times" same monday-own monday-08
expect "Tuesday rings its own times" same tuesday-own tuesday-10
expect "Tuesday does not ring the usual times" different tuesday-own tuesday-08

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$work/holiday.png" "$keep/widget-holiday.png"
  cp "$work/makeup.png" "$keep/widget-makeup.png"
fi
exit "$failed"
