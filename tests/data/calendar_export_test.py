#!/usr/bin/env python3
"""The calendar export read back by Python's icalendar parser: the text form
(CR LF, 75-octet lines), every event against the timetable it came from, UIDs
that stay the same from one export to the next, and the time zone the file
describes compared with the system's zone database at every lesson."""

import datetime as dt
import os
import subprocess
import sys
import tempfile
import unittest
import zoneinfo

import icalendar
from dateutil import rrule as dateutil_rrule

SAMPLE = sys.argv.pop(1) if len(sys.argv) > 1 else None

TIMES = [("08:30", "09:15"), ("09:25", "10:10"), ("10:30", "11:15"), ("11:25", "12:10")]
LONG = "Основы безопасности жизнедеятельности и физическая культура (углублённо)"
TRICKY = "Физика, лаб.; гр. 1\\2\u2028кабинет 5"


def lesson_table():
    """64 lines: a few named lessons per day of both weeks, empty lines, a
    blank-only line, Saturday lessons, the two captions."""
    lines = [""] * 64
    names = {
        (0, 0): ["Алгебра", "Русский язык", "", "История"],
        (0, 1): [TRICKY, "   ", "Химия", ""],
        (0, 2): ["", "", "", LONG],
        (0, 5): ["Черчение", "", "", ""],
        (1, 0): ["Геометрия", "", "", ""],
        (1, 4): ["Английский", "Литература", "Биология", "Информатика"],
        (1, 5): ["", "Музыка", "", ""],
    }
    for (week, day), slots in names.items():
        start = 54 + 5 * week if day == 5 else 25 * week + 5 * day
        for i, name in enumerate(slots):
            lines[start + i] = name
    lines[50] = "Первая неделя"
    lines[51] = "Вторая неделя"
    return lines, names


def export(folder, today, week, tzid, encoding="utf-8"):
    lines, _ = lesson_table()
    urok = os.path.join(folder, "urok.dat")
    zvonki = os.path.join(folder, "zvonki.dat")
    out = os.path.join(folder, "out-%s-%s-%d.ics" % (tzid.replace("/", "_"), today, week))
    with open(urok, "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode(encoding))
    with open(zvonki, "wb") as f:
        f.write(("".join("%s %s\r\n" % t for t in TIMES) + "remind 5\r\n").encode("ascii"))
    subprocess.run([SAMPLE, urok, zvonki, today.isoformat(), str(week), tzid, out], check=True)
    with open(out, "rb") as f:
        return f.read()


def expected_events(today, week):
    _, names = lesson_table()
    monday = today - dt.timedelta(days=today.weekday())
    events = {}
    for (w, day), slots in names.items():
        for slot, name in enumerate(slots, start=1):
            if not name.strip():
                continue
            date = monday + dt.timedelta(days=day + (0 if w == week else 7))
            start, end = (dt.datetime.combine(date, dt.time.fromisoformat(t)) for t in TIMES[slot - 1])
            events["dayloom-week%d-day%d-lesson%d@dayloom" % (w + 1, day + 1, slot)] = (
                name.strip().replace("\u2028", " "), start, end)
    return events


def zone_onsets(vtimezone, until_year):
    """(UTC instant, offset before, offset after) of every onset the file
    describes up to until_year."""
    onsets = []
    for sub in vtimezone.subcomponents:
        start = sub["DTSTART"].dt
        before = sub["TZOFFSETFROM"].td
        after = sub["TZOFFSETTO"].td
        if "RRULE" in sub:
            rule = dateutil_rrule.rrulestr(sub["RRULE"].to_ical().decode(), dtstart=start)
            locals_ = rule.between(start, dt.datetime(until_year, 12, 31), inc=True)
        else:
            locals_ = [start]
        onsets += [(local - before, before, after) for local in locals_]
    return sorted(onsets)


def offset_from_file(onsets, utc):
    current = None
    for at, _before, after in onsets:
        if at <= utc:
            current = after
    return current


class CalendarExportTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def check_export(self, today, week, tzid, encoding="utf-8"):
        raw = export(self.folder.name, today, week, tzid, encoding)
        where = "%s %s week %d" % (tzid, today, week)

        # Text form: CR LF after every line, none longer than 75 octets, and a
        # folded line never splits a character.
        self.assertTrue(raw.endswith(b"\r\n"), where)
        for line in raw.split(b"\r\n")[:-1]:
            self.assertNotIn(b"\n", line, where)
            self.assertNotIn(b"\r", line, where)
            self.assertLessEqual(len(line), 75, where)
            line.decode("utf-8")

        cal = icalendar.Calendar.from_ical(raw)
        self.assertEqual(str(cal["VERSION"]), "2.0")
        self.assertIn("PRODID", cal)

        zones = cal.walk("VTIMEZONE")
        self.assertEqual(len(zones), 1, where)
        self.assertEqual(str(zones[0]["TZID"]), tzid)
        onsets = zone_onsets(zones[0], today.year + 12)
        system = zoneinfo.ZoneInfo(tzid)

        events = cal.walk("VEVENT")
        expected = expected_events(today, week)
        got = {}
        for ev in events:
            uid = str(ev["UID"])
            self.assertNotIn(uid, got, "UID twice: " + uid)
            self.assertIn("DTSTAMP", ev)
            start, end = ev["DTSTART"], ev["DTEND"]
            self.assertEqual(start.params["TZID"], tzid)
            self.assertEqual(end.params["TZID"], tzid)
            recur = ev["RRULE"]
            self.assertEqual(recur["FREQ"], ["WEEKLY"])
            self.assertEqual(recur["INTERVAL"], [2])
            self.assertNotIn("COUNT", recur)
            self.assertNotIn("UNTIL", recur)
            got[uid] = (str(ev["SUMMARY"]), start.dt.replace(tzinfo=None), end.dt.replace(tzinfo=None))

            # Every lesson of the next ten years happens at the same wall-clock
            # time by the file's own zone as by the system's zone database.
            first = start.dt.replace(tzinfo=None)
            for k in range(0, 260, 3):
                local = first + dt.timedelta(weeks=2 * k)
                utc_offset = local.replace(tzinfo=system).utcoffset()
                utc = local - utc_offset
                self.assertEqual(offset_from_file(onsets, utc), utc_offset, "%s at %s" % (where, local))
        self.assertEqual(got, expected, where)

        # The onsets the file lists are changes the zone database has too.
        for at, before, after in onsets:
            if at.year < today.year - 1:
                continue
            aware = at.replace(tzinfo=dt.timezone.utc)
            self.assertEqual(aware.astimezone(system).utcoffset(), after, "%s onset %s" % (where, at))
            self.assertEqual((aware - dt.timedelta(seconds=1)).astimezone(system).utcoffset(), before,
                             "%s onset %s" % (where, at))
        return raw, got

    def test_zones_with_and_without_clock_changes(self):
        cases = [
            (dt.date(2026, 12, 13), 0, "Europe/Berlin"),      # a Sunday
            (dt.date(2027, 3, 24), 1, "Europe/Berlin"),       # the week of the spring change
            (dt.date(2027, 10, 27), 0, "America/New_York"),
            (dt.date(2027, 4, 1), 1, "Australia/Sydney"),     # southern summer time ends
            (dt.date(2026, 12, 14), 0, "Europe/Moscow"),      # no changes since 2014
            (dt.date(2026, 12, 14), 1, "Asia/Kolkata"),       # half-hour offset
            (dt.date(2026, 12, 14), 0, "UTC"),
        ]
        for today, week, tzid in cases:
            with self.subTest(tzid=tzid, today=today):
                self.check_export(today, week, tzid)

    def test_cp1251_lesson_file(self):
        # The lesson file in the traditional code page; the tricky name has a
        # character CP1251 lacks, so drop it here.
        global TRICKY
        saved = TRICKY
        TRICKY = "Физика, лаб.; гр. 1\\2"
        try:
            self.check_export(dt.date(2026, 12, 16), 1, "Europe/Berlin", encoding="cp1251")
        finally:
            TRICKY = saved

    def test_uids_stay_across_exports(self):
        _, first = self.check_export(dt.date(2026, 12, 14), 0, "Europe/Berlin")
        _, later = self.check_export(dt.date(2027, 2, 3), 1, "Europe/Berlin")
        self.assertEqual(set(first), set(later))
        # Same input, same bytes.
        a = export(self.folder.name, dt.date(2026, 12, 14), 0, "Europe/Berlin")
        b = export(self.folder.name, dt.date(2026, 12, 14), 0, "Europe/Berlin")
        self.assertEqual(a, b)

    def test_special_characters_survive(self):
        raw, got = self.check_export(dt.date(2026, 12, 14), 0, "Europe/Berlin")
        # A line separator inside a lesson line reads as a blank, as the widget shows it.
        self.assertEqual(got["dayloom-week1-day2-lesson1@dayloom"][0], "Физика, лаб.; гр. 1\\2 кабинет 5")
        self.assertIn("Физика\\, лаб.\\; гр. 1\\\\2 кабинет 5".encode(), raw)
        self.assertEqual(got["dayloom-week1-day3-lesson4@dayloom"][0], LONG)


if __name__ == "__main__":
    if not SAMPLE:
        sys.exit("usage: calendar_export_test.py PATH_TO_calendar_export_sample")
    unittest.main()
