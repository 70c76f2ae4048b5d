#!/usr/bin/env python3
"""dayloom-timetable driven as a student would: CSES export checked against
the CSES v1 schema and read back, imports of files other programs write, and
files that are refused without a byte of the folder changing."""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

import jsonschema
import yaml

TOOL = sys.argv.pop(1) if len(sys.argv) > 1 else None
HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "cses-v1.schema.json"), encoding="utf-8") as schema_file:
    SCHEMA = json.load(schema_file)
BELLS = "08:00 08:40\r\n08:50 09:30\r\n09:45 10:25\r\n10:40 11:20\r\nremind 7\r\n"
TRICKY = "Физика: лаб. # 1, 'гр' \"А\""


def start(week, day):
    return 54 + 5 * week if day == 5 else 25 * week + 5 * day


def lesson_lines():
    lines = [""] * 64
    days = {
        (0, 0): ["Алгебра", "数学", "", "История"],
        (1, 0): ["Алгебра", "数学", "", "История"],  # both weeks alike: one "all" schedule
        (0, 1): [TRICKY, "", "", ""],
        (1, 1): ["Химия", "", "Химия", ""],
        (0, 5): ["", "", "", "Черчение"],
        (1, 4): ["English", "", "", ""],
    }
    for (week, day), names in days.items():
        for i, name in enumerate(names):
            lines[start(week, day) + i] = name
    lines[50], lines[51] = "Числитель", "Знаменатель"
    return lines


def write(path, text, encoding="utf-8"):
    with open(path, "w", encoding=encoding, newline="") as f:
        f.write(text)


def read_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp1251")
    return text.split("\r\n")


def raw(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def snapshot(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            files[name] = f.read()
    return files


def run(*args, env=None):
    return subprocess.run([TOOL, *args], capture_output=True, text=True, env=env)


def english():
    """The environment of a student whose desktop is in English."""
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_MESSAGES")}
    env.update(LANG="en_US.UTF-8", LC_ALL="")
    return env


CYRILLIC = re.compile("[\u0400-\u04FF]")


class Cses(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.tmp.name, "program")
        os.mkdir(self.folder)
        write(os.path.join(self.folder, "urok.dat"), "\r\n".join(lesson_lines()) + "\r\n")
        write(os.path.join(self.folder, "zvonki.dat"), BELLS)

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.tmp.name, name)

    def export(self):
        out = self.path("out.yaml")
        r = run("export-cses", self.folder, out)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, encoding="utf-8") as f:
            return f.read()

    def test_export_follows_the_schema(self):
        text = self.export()
        data = yaml.safe_load(text)  # a YAML 1.1 reader, as Python programs use
        jsonschema.validate(data, SCHEMA)
        # Times are quoted, so no YAML 1.1 reader turns them into numbers.
        for value in re.findall(r"(?:start|end)_time:\s*(.*)", text):
            self.assertRegex(value, r'^"\d\d:\d\d:\d\d"$')
        self.assertEqual([s["name"] for s in data["subjects"]],
                         ["Алгебра", "数学", "История", TRICKY, "Черчение", "Химия", "English"])  # first week first
        by_key = {(s["enable_day"], s["weeks"]): s for s in data["schedules"]}
        self.assertEqual(sorted(by_key), [(1, "all"), (2, "even"), (2, "odd"), (5, "even"), (6, "odd")])
        monday = by_key[(1, "all")]["classes"]
        self.assertEqual([(c["subject"], c["start_time"], c["end_time"]) for c in monday],
                         [("Алгебра", "08:00:00", "08:40:00"), ("数学", "08:50:00", "09:30:00"),
                          ("История", "10:40:00", "11:20:00")])
        self.assertEqual(by_key[(6, "odd")]["classes"][0]["start_time"], "10:40:00")

    def test_export_without_bell_times_uses_the_usual_ones(self):
        os.remove(os.path.join(self.folder, "zvonki.dat"))
        data = yaml.safe_load(self.export())
        jsonschema.validate(data, SCHEMA)
        self.assertEqual(data["schedules"][0]["classes"][0]["start_time"], "08:30:00")

    def test_read_back_gives_the_same_timetable(self):
        exported = self.path("out.yaml")
        self.export()
        other = os.path.join(self.tmp.name, "other")
        os.mkdir(other)
        write(os.path.join(other, "urok.dat"), "\r\n".join([""] * 50 + ["Моя 1", "Моя 2"]) + "\r\n")
        write(os.path.join(other, "zvonki.dat"), "08:30 09:15\n09:25 10:10\n10:30 11:15\n11:25 12:10\nremind 3\n")
        r = run("import-cses", exported, other)
        self.assertEqual(r.returncode, 0, r.stderr)
        got, want = read_lines(os.path.join(other, "urok.dat")), lesson_lines()
        for week in range(2):
            for day in range(6):
                for slot in range(4):
                    self.assertEqual(got[start(week, day) + slot], want[start(week, day) + slot])
        self.assertEqual(got[50:52], ["Моя 1", "Моя 2"])  # the captions stay
        self.assertEqual(raw(os.path.join(other, "zvonki.dat")), BELLS.replace("remind 7", "remind 3"))

    def test_import_of_another_programs_file(self):
        source = self.path("other.yaml")
        write(source, """version: 1
subjects:
  - name: 语文
    simplified_name: 语
    teacher: 王老师
    room: "301"
  - {name: Математика, teacher: Иванова}
  - name: Физкультура
schedules:
  - name: 周一
    enable_day: 1
    weeks: all
    classes:
      - {subject: Математика, start_time: 09:25:00, end_time: 10:10:00}
      - {subject: 语文, start_time: "8:30", end_time: "09:15"}
  - name: Вторник нечётный
    enable_day: 2
    weeks: odd
    classes:
      - {subject: Физкультура, start_time: 37800, end_time: 40500}
  - name: Вторник чётный
    enable_day: 2
    weeks: even
    classes:
      - {subject: 语文, start_time: 30600, end_time: "09:15:00"}
  - name: Воскресенье
    enable_day: 7
    weeks: all
    classes:
      - {subject: 语文, start_time: "08:30:00", end_time: "09:15:00"}
""")
        r = run("import-cses", source, self.folder)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("воскрес", r.stdout.lower())
        got = read_lines(os.path.join(self.folder, "urok.dat"))
        self.assertEqual(len(got), 65)  # 64 lines and the final line end
        for week in range(2):
            self.assertEqual(got[start(week, 0):start(week, 0) + 4], ["语文", "Математика", "", ""])
            self.assertEqual(got[start(week, 2):start(week, 2) + 5], [""] * 5)  # replaced, not kept
        self.assertEqual(got[start(0, 1):start(0, 1) + 4], ["", "", "Физкультура", ""])
        self.assertEqual(got[start(1, 1):start(1, 1) + 4], ["语文", "", "", ""])
        self.assertEqual(got[50:52], ["Числитель", "Знаменатель"])
        self.assertEqual(raw(os.path.join(self.folder, "zvonki.dat")),
                         "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 7\r\n")

    def five_classes(self):
        source = self.path("five.yaml")
        classes = "".join(f"      - {{subject: Урок{i}, start_time: \"{8 + i}:00:00\", end_time: \"{8 + i}:40:00\"}}\n"
                          for i in (5, 1, 2, 3, 4))
        write(source, "version: 1\nsubjects:\n" + "".join(f"  - name: Урок{i}\n" for i in range(1, 6))
              + "schedules:\n  - name: Длинная среда\n    enable_day: 3\n    weeks: all\n    classes:\n" + classes)
        return source

    def test_five_classes_on_a_day_are_refused_or_cut_at_four(self):
        source = self.five_classes()
        before = snapshot(self.folder)
        r = run("import-cses", source, self.folder)
        self.assertEqual(r.returncode, 1)
        self.assertIn("среда", r.stderr)
        self.assertEqual(snapshot(self.folder), before)
        r = run("import-cses", source, self.folder, "--keep-first-four")
        self.assertEqual(r.returncode, 0, r.stderr)
        got = read_lines(os.path.join(self.folder, "urok.dat"))
        self.assertEqual(got[start(0, 2):start(0, 2) + 4], ["Урок1", "Урок2", "Урок3", "Урок4"])
        self.assertTrue(raw(os.path.join(self.folder, "zvonki.dat")).startswith("09:00 09:40\r\n"))

    def test_refused_files_change_nothing(self):
        huge = self.path("huge.yaml")
        with open(huge, "wb") as f:
            f.truncate(100 * 1024 * 1024)
        cases = {
            "wrong version": ("version: 2\nsubjects: []\nschedules: []\n", "version"),
            "broken YAML": ("version: 1\nsubjects: [\n  - name: x\nschedules: {\n", "Строка"),
            "no schedules": ("version: 1\nsubjects: []\n", "schedules"),
            "unknown subject": ("version: 1\nsubjects: []\nschedules:\n  - {name: a, enable_day: 1, weeks: all,"
                                " classes: [{subject: X, start_time: '08:00:00', end_time: '08:45:00'}]}\n",
                                "subject"),
            "bad time": ("version: 1\nsubjects: [{name: X}]\nschedules:\n  - {name: a, enable_day: 1, weeks: all,"
                         " classes: [{subject: X, start_time: '25:00:00', end_time: '26:45:00'}]}\n",
                         "start_time"),
            "bad day": ("version: 1\nsubjects: [{name: X}]\nschedules:\n  - {name: a, enable_day: 8, weeks: all,"
                        " classes: []}\n", "enable_day"),
            "bad weeks": ("version: 1\nsubjects: [{name: X}]\nschedules:\n  - {name: a, enable_day: 1, weeks: some,"
                          " classes: []}\n", "weeks"),
            "two schedules": ("version: 1\nsubjects: [{name: X}]\nschedules:\n"
                              "  - {name: a, enable_day: 1, weeks: all, classes: []}\n"
                              "  - {name: b, enable_day: 1, weeks: odd, classes: []}\n", "понедельник"),
        }
        before = snapshot(self.folder)
        for what, (text, named) in cases.items():
            with self.subTest(what):
                source = self.path("bad.yaml")
                write(source, text)
                r = run("import-cses", source, self.folder)
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn(named, r.stderr)
                self.assertEqual(snapshot(self.folder), before)
        for what, source in (("random bytes", None), ("100 MB", huge), ("missing", self.path("nothing.yaml")),
                             ("a folder", self.tmp.name)):
            with self.subTest(what):
                if source is None:
                    source = self.path("random.yaml")
                    with open(source, "wb") as f:
                        f.write(os.urandom(4096))
                r = run("import-cses", source, self.folder)
                self.assertEqual(r.returncode, 1)
                self.assertTrue(r.stderr.strip())
                self.assertEqual(snapshot(self.folder), before)

    def test_calendar_export_and_wrong_use(self):
        out = self.path("out.ics")
        r = run("export-ics", self.folder, out)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, "rb") as f:
            self.assertTrue(f.read().startswith(b"BEGIN:VCALENDAR\r\n"))
        self.assertEqual(run("export-ics", self.path("no-folder"), out).returncode, 1)
        self.assertEqual(run("export-cses").returncode, 1)
        self.assertEqual(run("import-cses", out, self.folder, "--what").returncode, 1)

    def test_messages_follow_the_locale(self):
        wrong_day = self.path("wrong-day.yaml")
        write(wrong_day, "version: 1\nsubjects: [{name: Алгебра}]\nschedules:\n"
                         "  - {name: Восьмой, enable_day: 8, weeks: all, classes: []}\n")
        sunday = self.path("sunday.yaml")
        write(sunday, "version: 1\nsubjects: [{name: Алгебра}]\nschedules:\n"
                      "  - {name: Воскресник, enable_day: 7, weeks: all, classes: []}\n")
        cases = [
            ("refusal", ("import-cses", wrong_day, self.folder), "stderr", 1,
             "Line 4, schedules[0].enable_day: “8” is not a weekday (1 Monday … 7 Sunday)",
             "Строка 4, schedules[0].enable_day: «8» — не день недели (1 понедельник … 7 воскресенье)"),
            ("note", ("import-cses", sunday, self.folder), "stdout", 0,
             "Schedule “Воскресник” for Sunday left out: there are no lessons on Sunday",
             "Расписание «Воскресник» на воскресенье пропущено: в воскресенье уроков нет"),
        ]
        for what, args, stream, code, in_english, in_russian in cases:
            with self.subTest(what):
                r = run(*args, env=english())
                self.assertEqual(r.returncode, code, r.stderr)
                self.assertEqual(getattr(r, stream).strip(), in_english)
                r = run(*args)  # the tests' own C locale: Russian, as always
                self.assertEqual(r.returncode, code, r.stderr)
                self.assertEqual(getattr(r, stream).strip(), in_russian)
        for env in (english(), None):
            r = run("export-cses", env=env)
            self.assertEqual(r.returncode, 1)
            self.assertTrue(r.stderr.startswith("usage: dayloom-timetable export-cses FOLDER FILE\n"), r.stderr)
            self.assertIsNone(CYRILLIC.search(r.stderr), r.stderr)


if __name__ == "__main__":
    unittest.main()
