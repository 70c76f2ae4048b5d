#!/usr/bin/env python3
"""Subscriptions through dayloom-timetable against a loopback server, as the
widget runs its checks ("fetch --background": only news is printed, a title
line and the lines under it, which the widget shows as a notification)."""

import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

TOOL = sys.argv.pop(1) if len(sys.argv) > 1 else None

CSES = """version: 1
subjects:
  - name: Химия
  - name: Алгебра
schedules:
  - name: Пятница
    enable_day: 5
    weeks: even
    classes:
      - subject: {friday}
        start_time: "08:30:00"
        end_time: "09:15:00"
  - name: Понедельник
    enable_day: 1
    weeks: all
    classes:
      - subject: Алгебра
        start_time: "08:30:00"
        end_time: "09:15:00"
"""

# Weekly lessons from the anchor's Monday (2026-03-02, first week): Physics
# every Monday 08:30 (one Monday excluded, one moved to Tuesday 14:00),
# Biology every other Wednesday 10:30 (second weeks), a one-off exam.
CALENDAR = """BEGIN:VCALENDAR\r
VERSION:2.0\r
PRODID:-//test//test//EN\r
BEGIN:VEVENT\r
UID:physics@test\r
DTSTAMP:20260101T000000Z\r
DTSTART:20260302T083000\r
DTEND:20260302T091500\r
RRULE:FREQ=WEEKLY;COUNT=12\r
EXDATE:20260316T083000\r
SUMMARY:Физика\r
END:VEVENT\r
BEGIN:VEVENT\r
UID:physics@test\r
DTSTAMP:20260101T000000Z\r
RECURRENCE-ID:20260323T083000\r
DTSTART:20260324T140000\r
DTEND:20260324T144500\r
SUMMARY:Физика\r
END:VEVENT\r
BEGIN:VEVENT\r
UID:biology@test\r
DTSTAMP:20260101T000000Z\r
DTSTART:20260311T103000\r
DTEND:20260311T111500\r
RRULE:FREQ=WEEKLY;INTERVAL=2;UNTIL=20260610T235959\r
SUMMARY:Биология\r
END:VEVENT\r
BEGIN:VEVENT\r
UID:exam@test\r
DTSTAMP:20260101T000000Z\r
DTSTART:20260402T120000\r
DTEND:20260402T130000\r
SUMMARY:Экзамен\r
END:VEVENT\r
END:VCALENDAR\r
"""


MODES = ("redirect", "garbage", "huge", "endless", "stall", "trickle")


class Served:
    """What the server answers; tests change it between requests."""
    body = b""
    etag = '"1"'
    mode = "plain"
    requests = []


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        Served.requests.append((self.path, self.headers.get("If-None-Match")))
        # "/MODE/NAME" answers so whatever the mode of the moment.
        first = self.path.strip("/").split("/")[0]
        mode = first if first in MODES else Served.mode
        try:
            if mode == "redirect":
                self.answer(302, b"", [("Location", "/other.yaml")])
            elif mode == "garbage":
                self.answer(200, b"\x00\x01 not: [a timetable\n")
            elif mode == "huge":
                self.send_response(200)
                self.send_header("Content-Length", str(1 << 30))
                self.end_headers()
                while True:
                    self.wfile.write(b"x" * 65536)
            elif mode == "endless":
                self.send_response(200)
                self.send_header("Connection", "close")
                self.end_headers()
                self.close_connection = True
                while True:
                    self.wfile.write(b"x" * 65536)
            elif mode == "stall":
                self.send_response(200)
                self.send_header("Content-Length", str(len(Served.body)))
                self.end_headers()
                self.wfile.write(Served.body[:1])
                self.wfile.flush()
                time.sleep(40)
            elif mode == "trickle":
                self.send_response(200)
                self.send_header("Content-Length", str(len(Served.body)))
                self.end_headers()
                for i in range(0, len(Served.body), 2):
                    self.wfile.write(Served.body[i:i + 2])
                    self.wfile.flush()
                    time.sleep(1)
            elif self.headers.get("If-None-Match") == Served.etag:
                self.answer(304, None)
            else:
                self.answer(200, Served.body, [("ETag", Served.etag)])
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def answer(self, status, body, extra=()):
        self.send_response(status)
        for key, value in extra:
            self.send_header(key, value)
        if body is not None:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def start(week, day):
    return 54 + 5 * week if day == 5 else 25 * week + 5 * day


def lessons(folder):
    # The lesson table is written in CP1251 where every name fits it.
    with open(os.path.join(folder, "urok.dat"), "rb") as f:
        data = f.read()
    try:
        return data.decode("utf-8").split("\r\n")
    except UnicodeDecodeError:
        return data.decode("cp1251").split("\r\n")


def snapshot(folder, leave_out=("podpiska.dat",)):
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder)
            if rel not in leave_out:
                with open(path, "rb") as f:
                    files[rel] = f.read()
    return files


# The interface language of a C locale: Russian, the student's texts.
ENV = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="")


def run(*args):
    return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=120, env=ENV)


class SubscriptionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(("127.0.0.1", 0), Handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.base = "http://127.0.0.1:%d" % cls.server.server_address[1]

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = self.tmp.name
        # The student's own timetable before subscribing.
        lines = [""] * 64
        lines[start(1, 4)] = "Физкультура"
        lines[50], lines[51] = "Числитель", "Знаменатель"
        with open(os.path.join(self.folder, "urok.dat"), "w", encoding="utf-8", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))
        with open(os.path.join(self.folder, "nedelya.dat"), "w", encoding="utf-8") as f:
            f.write("2026-03-02 0\n")
        Served.body = CSES.format(friday="Химия").encode()
        Served.etag = '"1"'
        Served.mode = "plain"
        Served.requests = []

    def tearDown(self):
        self.tmp.cleanup()

    def history(self):
        return [line.split("\t") for line in run("history", self.folder).stdout.splitlines()]

    def subscribe(self):
        r = run("subscribe", self.folder, self.base + "/class.yaml")
        self.assertEqual(r.returncode, 0, r.stderr)
        return r

    def test_first_fetch_then_304_then_a_change(self):
        r = self.subscribe()
        self.assertIn("Пятница, вторая неделя: Физкультура → Химия", r.stdout)
        self.assertEqual(lessons(self.folder)[start(1, 4)], "Химия")
        self.assertEqual(lessons(self.folder)[50], "Числитель", "the captions stay")
        history = self.history()
        self.assertEqual(len(history), 1)
        self.assertEqual(history[0][2], "Подписка: " + self.base + "/class.yaml")

        # Unchanged: the validator goes back, the server says 304, nothing is written.
        before = snapshot(self.folder, leave_out=())
        r = run("fetch", "--background", self.folder)
        self.assertEqual((r.returncode, r.stdout), (0, ""))
        self.assertEqual(Served.requests[-1][1], '"1"')
        self.assertEqual(snapshot(self.folder, leave_out=()), before)

        # A change: applied as one more change of the history, the news names it.
        Served.body = CSES.format(friday="Физика").encode()
        Served.etag = '"2"'
        r = run("fetch", "--background", self.folder)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.splitlines(),
                         ["Расписание класса изменилось", "Пятница, вторая неделя: Химия → Физика"])
        self.assertEqual(lessons(self.folder)[start(1, 4)], "Физика")
        self.assertEqual(len(self.history()), 2)
        self.assertIn("changed\t", run("subscription", self.folder).stdout)

        # Unsubscribed: the timetable stays, the check has nothing to follow.
        self.assertEqual(run("unsubscribe", self.folder).returncode, 0)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "podpiska.dat")))
        self.assertEqual(lessons(self.folder)[start(1, 4)], "Физика")
        self.assertNotEqual(run("fetch", self.folder).returncode, 0)

    def test_a_local_edit_is_kept_and_asked_about(self):
        self.subscribe()
        # The student changes a lesson after the first fetch.
        lines = lessons(self.folder)
        lines[start(0, 0) + 1] = "Моя консультация"
        with open(os.path.join(self.folder, "urok.dat"), "w", encoding="utf-8", newline="") as f:
            f.write("\r\n".join(lines))
        edited = snapshot(self.folder)
        Served.body = CSES.format(friday="Физика").encode()
        Served.etag = '"2"'
        r = run("fetch", "--background", self.folder)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.splitlines()[0], "Расписание класса изменилось, а вы меняли своё")
        self.assertIn("Пятница, вторая неделя: Химия → Физика", r.stdout)
        self.assertEqual(snapshot(self.folder), edited, "the student's edit is not overwritten")
        self.assertIn("waiting\tПятница, вторая неделя: Химия → Физика", run("subscription", self.folder).stdout)
        # Asked once: the next check of the same timetable says nothing.
        Served.etag = '"3"'
        self.assertEqual(run("fetch", "--background", self.folder).stdout, "")

        # Keeping one's own: not asked about that timetable again.
        self.assertEqual(run("keep", self.folder).returncode, 0)
        self.assertEqual(snapshot(self.folder), edited)
        Served.etag = '"4"'
        self.assertEqual(run("fetch", "--background", self.folder).stdout, "")

        # A newer class timetable is asked about; taking it is a change of the history.
        Served.body = CSES.format(friday="Астрономия").encode()
        Served.etag = '"5"'
        self.assertIn("Астрономия", run("fetch", "--background", self.folder).stdout)
        entries = len(self.history())
        self.assertEqual(run("take", self.folder).returncode, 0)
        self.assertEqual(lessons(self.folder)[start(1, 4)], "Астрономия")
        self.assertEqual(lessons(self.folder)[start(0, 0) + 1], "", "the class's timetable replaces the edit")
        self.assertEqual(len(self.history()), entries + 1)
        self.assertNotEqual(run("take", self.folder).returncode, 0, "nothing waits any more")

    def test_bad_sources_change_nothing_and_say_so_once(self):
        self.subscribe()
        before = snapshot(self.folder)
        cases = [("redirect", "по другому адресу"), ("garbage", "не расписание"), ("huge", "МиБ"),
                 ("endless", "МиБ"), ("stall", "слишком медленно"), ("trickle", "слишком медленно")]
        outputs = {}

        def check(mode, folder):
            outputs[mode] = [run("fetch", "--background", folder).stdout for _ in range(2)]

        # Each source against a folder of its own ("/MODE/class.yaml"), all
        # at once: the slow ones take the download's pace window each.
        folders = {}
        copies = tempfile.TemporaryDirectory()
        self.addCleanup(copies.cleanup)
        for mode, _ in cases:
            folders[mode] = tempfile.mkdtemp(dir=copies.name)
            for name, data in snapshot(self.folder, leave_out=()).items():
                path = os.path.join(folders[mode], name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
            state_path = os.path.join(folders[mode], "podpiska.dat")
            with open(state_path, encoding="utf-8") as f:
                state = json.load(f)
            state["address"] = "%s/%s/class.yaml" % (self.base, mode)
            state["etag"] = ""
            with open(state_path, "w", encoding="utf-8") as f:
                json.dump(state, f)
        threads = [threading.Thread(target=check, args=(mode, folders[mode])) for mode, _ in cases]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for mode, said in cases:
            first, second = outputs[mode]
            self.assertTrue(first.startswith("Не удалось проверить расписание класса\n"), (mode, first))
            self.assertIn(said, first, mode)
            self.assertIn("Ничего не изменено", first, mode)
            self.assertEqual(second, "", mode + ": the same failure is told once")
            self.assertEqual(snapshot(folders[mode]), before, mode + ": nothing changed")
        # Back to a working source: a failure told before is told again when it comes back.
        folder = folders["garbage"]
        state_path = os.path.join(folder, "podpiska.dat")
        with open(state_path, encoding="utf-8") as f:
            state = json.load(f)
        state["address"] = self.base + "/class.yaml"
        with open(state_path, "w", encoding="utf-8") as f:
            json.dump(state, f)
        Served.mode = "plain"
        self.assertEqual(run("fetch", "--background", folder).returncode, 0)
        Served.mode = "garbage"
        Served.etag = '"y"'
        self.assertIn("не расписание", run("fetch", "--background", folder).stdout)

    def test_calendar_feed_lands_in_weekday_and_slot(self):
        Served.body = CALENDAR.encode()
        r = run("subscribe", self.folder, self.base + "/class.ics")
        self.assertEqual(r.returncode, 0, r.stderr)
        got = lessons(self.folder)
        # Physics: Mondays of both weeks, first slot; the excluded and moved
        # Mondays do not move it, and the moved lesson (once) is left out.
        self.assertEqual(got[start(0, 0)], "Физика")
        self.assertEqual(got[start(1, 0)], "Физика")
        self.assertEqual(got[start(0, 1)], "", "a moved lesson that came once is no lesson")
        # Biology: Wednesdays of the second week only, at 10:30: the second
        # of the calendar's lesson times.
        self.assertEqual(got[start(1, 2) + 1], "Биология", r.stdout)
        self.assertEqual(got[start(1, 2)], "")
        self.assertEqual(got[start(0, 2) + 1], "")
        # The exam (Thursday, once) is left out and said.
        self.assertEqual(got[start(0, 3)] + got[start(1, 3)], "")
        self.assertIn("неповторяющихся", r.stdout)
        with open(os.path.join(self.folder, "zvonki.dat"), encoding="utf-8") as f:
            bells = f.read()
        self.assertEqual(bells.splitlines()[:2], ["08:30 09:15", "10:30 11:15"])

    def test_addresses_refused(self):
        for address in ("ftp://example.org/a.yaml", "http://example.org/a.yaml", "https://user:pw@example.org/a",
                        "not an address"):
            r = run("subscribe", self.folder, address)
            self.assertEqual(r.returncode, 1, address)
            self.assertFalse(os.path.exists(os.path.join(self.folder, "podpiska.dat")), address)
        self.assertEqual(self.history(), [])


if __name__ == "__main__":
    unittest.main()
