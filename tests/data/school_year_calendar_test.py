#!/usr/bin/env python3
"""The calendar export by a school year with several anchors, holidays over
New Year and make-up days, expanded by Python's icalendar and dateutil and
compared date by date with the rules as the widget applies them, written
here again independently."""

import datetime as dt
import os
import subprocess
import sys
import tempfile
import unittest

import icalendar
from dateutil import rrule as dateutil_rrule

SAMPLE = sys.argv.pop(1) if len(sys.argv) > 1 else None

TIMES = [("08:30", "09:15"), ("09:25", "10:10"), ("10:30", "11:15"), ("11:25", "12:10")]
YEAR = ("2026-09-07 0\r\n2027-01-11 1\r\nkanikuly 2026-12-28 2027-01-10\r\n"
        "kanikuly 2027-03-22 2027-03-28\r\nperenos 2027-03-06 5\r\nperenos 2027-01-05 3\r\n")
ANCHORS = [(dt.date(2026, 9, 7), 0), (dt.date(2027, 1, 11), 1)]
HOLIDAYS = [(dt.date(2026, 12, 28), dt.date(2027, 1, 10)), (dt.date(2027, 3, 22), dt.date(2027, 3, 28))]
MAKEUP = {dt.date(2027, 3, 6): 4, dt.date(2027, 1, 5): 2}


def start(week, day):
    return 54 + 5 * week if day == 5 else 25 * week + 5 * day


def lesson_table():
    lines = [""] * 64
    for week in range(2):
        for day in range(6):
            for slot in range(4):
                if (week + day + slot) % 3 != 2:  # some free periods
                    lines[start(week, day) + slot] = f"Урок {week}-{day}-{slot + 1} 数学"
    lines[50], lines[51] = "Первая", "Вторая"
    return lines


def week_on(day):
    monday = day - dt.timedelta(days=day.weekday())
    anchor = ANCHORS[0]
    for a in ANCHORS:
        if a[0] <= monday:
            anchor = a
    weeks = (monday - anchor[0]).days // 7
    return anchor[1] if weeks % 2 == 0 else 1 - anchor[1]


def expected_on(day, lines):
    """(slot, name) of the lessons the widget shows on day."""
    runs = MAKEUP.get(day)
    if runs is None:
        if any(a <= day <= b for a, b in HOLIDAYS) or day.weekday() == 6:
            return set()
        runs = day.weekday()
    week = week_on(day)
    return {(slot + 1, lines[start(week, runs) + slot]) for slot in range(4) if lines[start(week, runs) + slot]}


class SchoolYearCalendar(unittest.TestCase):
    def test_calendar_agrees_with_the_widget_on_every_date(self):
        lines = lesson_table()
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "urok.dat"), "w", encoding="utf-8", newline="") as f:
                f.write("\r\n".join(lines) + "\r\n")
            with open(os.path.join(folder, "zvonki.dat"), "w") as f:
                f.write("".join(f"{a} {b}\n" for a, b in TIMES) + "remind 0\n")
            with open(os.path.join(folder, "nedelya.dat"), "w") as f:
                f.write(YEAR)
            out = os.path.join(folder, "out.ics")
            today = dt.date(2026, 12, 16)
            subprocess.run([SAMPLE, os.path.join(folder, "urok.dat"), os.path.join(folder, "zvonki.dat"),
                            today.isoformat(), os.path.join(folder, "nedelya.dat"), "Europe/Moscow", out],
                           check=True)
            with open(out, "rb") as f:
                cal = icalendar.Calendar.from_ical(f.read())

        first = dt.date(2026, 12, 14)
        last = dt.date(2027, 6, 30)
        found = {}
        uids = set()
        for ev in cal.walk("VEVENT"):
            uid = str(ev["UID"])
            self.assertNotIn(uid, uids)
            uids.add(uid)
            begin = ev["DTSTART"].dt
            slot = [s for s, (a, _) in enumerate(TIMES, 1) if a == begin.strftime("%H:%M")]
            self.assertEqual(len(slot), 1, uid)
            self.assertEqual(ev["DTEND"].dt.strftime("%H:%M"), TIMES[slot[0] - 1][1])
            dates = [begin]
            if "RRULE" in ev:
                rules = dateutil_rrule.rruleset()
                rules.rrule(dateutil_rrule.rrulestr(ev["RRULE"].to_ical().decode(), dtstart=begin))
                exdates = ev.get("EXDATE", [])
                for group in exdates if isinstance(exdates, list) else [exdates]:
                    for when in group.dts:
                        rules.exdate(when.dt)
                dates = rules.between(dt.datetime.combine(first, dt.time(0), begin.tzinfo),
                                      dt.datetime.combine(last, dt.time(0), begin.tzinfo), inc=True)
            for when in dates:
                found.setdefault(when.date(), set()).add((slot[0], str(ev["SUMMARY"])))

        self.assertIn("dayloom-week1-day1-lesson1@dayloom", uids)  # this week's series keep their UIDs
        day = first
        checked = 0
        while day < last:
            self.assertEqual(found.get(day, set()), expected_on(day, lines), day.isoformat())
            checked += len(expected_on(day, lines))
            day += dt.timedelta(days=1)
        self.assertGreater(checked, 300)
        # The make-up Saturday and the holidays, spelled out.
        self.assertEqual({n for _, n in found[dt.date(2027, 3, 6)]},
                         {n for _, n in expected_on(dt.date(2027, 3, 5), lines)})
        self.assertNotIn(dt.date(2027, 1, 1), found)


if __name__ == "__main__":
    unittest.main()
