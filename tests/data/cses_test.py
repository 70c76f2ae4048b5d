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
with open(os.path.join(HERE, "cses-v2.schema.json"), encoding="utf-8") as schema_file:
    SCHEMA_V2 = json.load(schema_file)
# Files other programs, their libraries and the format's own documents wrote
# (credited in cses/README.md).
VARIANTS = os.path.join(HERE, "cses")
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

    def export_v2(self):
        out = self.path("v2.yaml")
        r = run("export-cses", self.folder, out, "--cses-version", "2")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, encoding="utf-8") as f:
            return out, f.read()

    def test_export_v2_follows_its_schema_and_reads_back(self):
        out, text = self.export_v2()
        data = yaml.safe_load(text)
        jsonschema.validate(data, SCHEMA_V2)
        # Saturday has lessons and the weeks differ: two weeks of six school days.
        self.assertEqual(data["configuration"]["cycle"],
                         {"work_count": 12, "rest_count": 2,
                          "spans": [{"activity": "work", "count": 6}, {"activity": "rest", "count": 1}] * 2})
        days = {s["name"]: s["enable_day"] for s in data["schedules"]}
        self.assertEqual(days, {"Понедельник": [1, 7], "Вторник, первая неделя": [2], "Вторник, вторая неделя": [8],
                                "Пятница, вторая неделя": [11], "Суббота, первая неделя": [6]})
        other = os.path.join(self.tmp.name, "other")
        os.mkdir(other)
        r = run("import-cses", out, other)
        self.assertEqual(r.returncode, 0, r.stderr)
        got, want = read_lines(os.path.join(other, "urok.dat")), lesson_lines()
        for week in range(2):
            for day in range(6):
                self.assertEqual(got[start(week, day):start(week, day) + 4], want[start(week, day):start(week, day) + 4])
        self.assertEqual(raw(os.path.join(other, "zvonki.dat")), BELLS.replace("remind 7", "remind 0"))
        self.assertEqual(run("export-cses", self.folder, out, "--cses-version", "3").returncode, 1)

    def test_names_a_yaml_reader_could_mistake_survive(self):
        typed = ["Yes", "No", "on", "OFF", "y", "n", "null", "~", "101", "-7", "1e3", "0x1F", "08:30", "1:20:30",
                 "2026-09-01", ".inf", ".NaN", "<<", "=", "1_000", "true", "3.14"]
        lines = [""] * 64
        for i, name in enumerate(typed):
            week, day, slot = divmod(i, 24)[0], divmod(i, 4)[0] % 6, i % 4
            lines[start(week, day) + slot] = name
        write(os.path.join(self.folder, "urok.dat"), "\r\n".join(lines) + "\r\n")
        for version, schema in (("1", SCHEMA), ("2", SCHEMA_V2)):
            with self.subTest(version=version):
                out = self.path(f"typed{version}.yaml")
                self.assertEqual(run("export-cses", self.folder, out, "--cses-version", version).returncode, 0)
                with open(out, encoding="utf-8") as f:
                    data = yaml.safe_load(f)  # YAML 1.1: the reader that takes most for something else
                jsonschema.validate(data, schema)
                self.assertEqual([s["name"] for s in data["subjects"]], typed)
                classes = [c["subject"] for s in data["schedules"] for c in s["classes"]]
                self.assertEqual(sorted(classes), sorted(typed))
                other = os.path.join(self.tmp.name, "back" + version)
                os.mkdir(other)
                r = run("import-cses", out, other, env=english())
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(r.stdout, "")  # nothing assumed: every name was quoted
                got = read_lines(os.path.join(other, "urok.dat"))
                for week in range(2):
                    for day in range(6):
                        b = start(week, day)
                        self.assertEqual(got[b:b + 4], lines[b:b + 4])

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
            "wrong version": ("version: 3\nsubjects: []\nschedules: []\n", "version"),
            "version 2 without its cycle": ("version: 2\nsubjects: []\nschedules: []\n", "configuration"),
            "broken YAML": ("version: 1\nsubjects: [\n  - name: x\nschedules: {\n", "Строка"),
            "no schedules": ("version: 1\nsubjects: []\n", "schedules"),
            "bad time": ("version: 1\nsubjects: [{name: X}]\nschedules:\n  - {name: a, enable_day: 1, weeks: all,"
                         " classes: [{subject: X, start_time: '25:00:00', end_time: '26:45:00'}]}\n",
                         "start_time"),
            "bad day": ("version: 1\nsubjects: [{name: X}]\nschedules:\n  - {name: a, enable_day: 8, weeks: all,"
                        " classes: []}\n", "enable_day"),
            "bad weeks": ("version: 1\nsubjects: [{name: X}]\nschedules:\n  - {name: a, enable_day: 1, weeks: some,"
                          " classes: []}\n", "weeks"),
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
            # An unreadable file: what to do, in the locale's language alone.
            ("missing file", ("import-cses", self.path("none.yaml"), self.folder), "stderr", 1,
             "The file “%s” could not be opened. Check that it is there and that you may read it."
             % self.path("none.yaml"),
             "Файл «%s» не открывается. Проверьте, что он на месте и что у вас есть право его читать."
             % self.path("none.yaml")),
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
            self.assertTrue(r.stderr.startswith("usage: dayloom-timetable export-cses FOLDER FILE [--cses-version 1|2]\n"),
                            r.stderr)
            self.assertIsNone(CYRILLIC.search(r.stderr), r.stderr)


def day_times(bells, day):
    """The four (start, end) of weekday day (0 Monday) by zvonki.dat: the
    weekday's own line when there is one, else the usual times."""
    lines = [line.split() for line in bells.split("\r\n") if line.strip()]
    usual = [tuple(line) for line in lines[:4]]
    for line in lines[5:]:
        if line[0] == "day" and int(line[1]) == day + 1:
            return [tuple(line[2 + 2 * i:4 + 2 * i]) for i in range(4)]
    return usual


# Each file: the lessons it gives, as (week, day, slot, name, "HH:MM-HH:MM"),
# and a note it must bring; every other slot of both weeks is empty.
IMPORTED = {
    "cses-org-example.yaml": ([
        (w, 0, 1, "数学", "08:00-09:00") for w in (0, 1)] + [(w, 0, 2, "语文", "09:00-10:00") for w in (0, 1)] + [
        (w, 1, 1, "物理", "08:00-09:00") for w in (0, 1)] + [(w, 1, 2, "英语", "09:00-10:00") for w in (0, 1)],
        None),
    "cses-org-readme-ucsf.yaml": ([
        (w, 0, 1, "Math", "08:00-09:00") for w in (0, 1)] + [(w, 0, 2, "English", "09:00-10:00") for w in (0, 1)] + [
        (0, 1, 1, "Physics", "08:00-09:00"), (1, 1, 1, "Chemistry", "08:00-09:00"),
        (0, 1, 2, "English", "09:00-10:00"), (1, 1, 2, "English", "09:00-10:00")],
        "Weekdays written as names (mon, Tuesday) read as the days they name"),
    "desktile-two-week-cycle.yaml": ([
        (w, 0, 1, "数学", "08:00-08:40") for w in (0, 1)] + [(w, 0, 2, "语文", "08:50-09:30") for w in (0, 1)] + [
        (0, 1, 1, "数学", "08:00-08:40")],
        None),
    "desktile-evening-study.yaml": ([
        (w, d, 1, "自习", "19:10-20:20") for w in (0, 1) for d in range(5)] + [
        (w, d, 2, "自习", "20:30-22:20") for w in (0, 1) for d in range(5)],
        None),
    "cseswebeditor-v1-document.yaml": (
        [(0, 0, 1, "数学", "08:00-08:40")],
        "Keys this program does not use left out: timetables"),
    "cseswebeditor-day-list.yaml": (
        [(w, 0, 1, "语文", "08:00-08:45") for w in (0, 1)],
        "Schedules for several days read as one schedule for each of them"),
}

# Each refused file: the message, with its line and key.
REFUSED = {
    "cses-org-readme-v1.yaml":
        "Line 14, schedules[0].classes[0].end_time: “09:00;00” is not a time (expected HH:MM:SS)",
    "cses-org-schema-example.yaml":
        "Line 10, schedules[0].classes[0].start_time: “08:60:00” is not a time (expected HH:MM:SS)",
    "desktile-six-day-cycle.yaml":
        "Line 6, configuration.cycle: a cycle of 6 days cannot be laid onto two alternating weeks: it takes 7 days "
        "(one week) or 14 days (two weeks)",
    "desktile-three-week-cycle.yaml":
        "Line 6, configuration.cycle: a cycle of 21 days cannot be laid onto two alternating weeks: it takes 7 days "
        "(one week) or 14 days (two weeks)",
    "cseswebeditor-v2-sample.yaml":
        "Line 6, configuration.cycle: the spans give 3 school days and 1 rest days, but work_count and rest_count "
        "say 5 and 2",
}

# What the issue lists beside the files: each read as peers read it, said once.
LIBERAL = {
    "subject not listed, teacher null, room a number, keys in another order": (
        "schedules:\n  - classes:\n      - {end_time: '08:45', start_time: '08:00', subject: Физика}\n"
        "    weeks: ALL\n    enable_day: Monday\n    name: a\nsubjects:\n  - {name: 101, teacher: null, room: 7}\n"
        "version: 1\n",
        [(w, 0, 1, "Физика", "08:00-08:45") for w in (0, 1)],
        ["Subjects not in the list of subjects taken as written: “Физика”",
         "Empty (null) teachers, rooms and short names left out",
         "Names written as numbers or other values taken as written: “101”, “7”"]),
    "two schedules for one day merged, seconds as numbers": (
        "version: 1\nsubjects: [{name: A}, {name: B}]\nschedules:\n"
        "  - {name: late, enable_day: 3, weeks: odd, classes: [{subject: B, start_time: 33900, end_time: 36600}]}\n"
        "  - {name: early, enable_day: 3, weeks: all, classes: [{subject: A, start_time: 30600, end_time: 33300}]}\n",
        [(0, 2, 1, "A", "08:30-09:15"), (0, 2, 2, "B", "09:25-10:10"), (1, 2, 1, "A", "08:30-09:15")],
        ["Several schedules for one day merged in the order of their times: "
         "Wednesday, odd weeks (the first): “late”, “early”",
         "Times written as seconds since midnight (30600) read as clock times (08:30)"]),
}

REFUSED_INLINE = {
    "not YAML": ("version: 1\nsubjects: [\n  - name: x\nschedules: {\n", "the file cannot be read as YAML"),
    "no version": ("subjects: []\nschedules: []\n", "version: no key version"),
    "impossible time": ("version: 1\nschedules:\n  - {name: a, enable_day: 1, weeks: all,"
                        " classes: [{subject: X, start_time: '24:00', end_time: '24:45'}]}\n",
                        "Line 3, schedules[0].classes[0].start_time: “24:00” is not a time"),
    "ends before it starts": ("version: 1\nschedules:\n  - {name: a, enable_day: 1, weeks: all,"
                              " classes: [{subject: X, start_time: '09:00', end_time: '08:15'}]}\n",
                              "Line 3, schedules[0].classes[0]: the class ends (08:15) no later than it starts (09:00)"),
    "no enable_day": ("version: 1\nschedules:\n  - {name: a, weeks: all, classes: []}\n",
                      "Line 3, schedules[0]: no key enable_day"),
    "five lessons": ("version: 1\nschedules:\n  - name: a\n    enable_day: 2\n    classes:\n" + "".join(
        f"      - {{subject: L{i}, start_time: '{8 + i}:00', end_time: '{8 + i}:40'}}\n" for i in range(5)),
        "The widget has four lessons a day, and the file has more: Tuesday (schedule “a”: 5 classes)"),
}


class RealWorldFiles(unittest.TestCase):
    """Files from other programs imported one by one into a fresh folder."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.tmp.name, "program")
        os.mkdir(self.folder)
        write(os.path.join(self.folder, "urok.dat"), "\r\n".join(lesson_lines()) + "\r\n")
        write(os.path.join(self.folder, "zvonki.dat"), BELLS)

    def tearDown(self):
        self.tmp.cleanup()

    def fresh(self):
        """A new folder for the next case of a table."""
        self.tearDown()
        self.setUp()

    def check_lessons(self, expected):
        got = read_lines(os.path.join(self.folder, "urok.dat"))
        bells = raw(os.path.join(self.folder, "zvonki.dat"))
        want = {(w, d, s): (name, span) for w, d, s, name, span in expected}
        for week in range(2):
            for day in range(6):
                times = day_times(bells, day)
                for slot in range(1, 5):
                    name, span = want.get((week, day, slot), ("", None))
                    self.assertEqual(got[start(week, day) + slot - 1], name, (week, day, slot))
                    if span:
                        self.assertEqual("-".join(times[slot - 1]), span, (week, day, slot))

    def import_file(self, path):
        return run("import-cses", path, self.folder, "--clear-other-days", env=english())

    def test_days_the_file_does_not_give_stay_unless_cleared(self):
        source = os.path.join(self.tmp.name, "monday.yaml")
        write(source, "version: 1\nsubjects: [{name: A}]\nschedules:\n"
                      "  - {name: Mon, enable_day: 1, weeks: all, classes: [{subject: A, start_time: '08:00',"
                      " end_time: '08:40'}]}\n")
        before = read_lines(os.path.join(self.folder, "urok.dat"))
        r = run("import-cses", source, self.folder, env=english())
        self.assertEqual(r.returncode, 0, r.stderr)
        got = read_lines(os.path.join(self.folder, "urok.dat"))
        for week in range(2):
            self.assertEqual(got[start(week, 0):start(week, 0) + 4], ["A", "", "", ""])
            for day in range(1, 6):
                self.assertEqual(got[start(week, day):start(week, day) + 5],
                                 before[start(week, day):start(week, day) + 5], (week, day))

    def test_files_other_programs_wrote(self):
        for name, (expected, note) in IMPORTED.items():
            with self.subTest(name):
                self.fresh()
                r = self.import_file(os.path.join(VARIANTS, name))
                self.assertEqual(r.returncode, 0, r.stderr)
                self.check_lessons(expected)
                if note:
                    self.assertIn(note, r.stdout.splitlines())
                # Each assumption once.
                self.assertEqual(len(r.stdout.splitlines()), len(set(r.stdout.splitlines())), r.stdout)

    def test_variants_peers_read(self):
        for what, (text, expected, notes) in LIBERAL.items():
            with self.subTest(what):
                self.fresh()
                source = os.path.join(self.tmp.name, "variant.yaml")
                write(source, text)
                r = self.import_file(source)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.check_lessons(expected)
                for note in notes:
                    self.assertIn(note, r.stdout.splitlines())

    def test_days_ringing_differently_keep_their_times_there_and_back(self):
        source = os.path.join(self.tmp.name, "shifts.yaml")
        write(source, "version: 1\nsubjects: [{name: A}, {name: B}]\nschedules:\n"
                      "  - {name: Mon, enable_day: 1, weeks: all, classes: [{subject: A, start_time: '08:00',"
                      " end_time: '08:45'}, {subject: B, start_time: '08:55', end_time: '09:40'}]}\n"
                      "  - {name: Tue, enable_day: 2, weeks: all, classes: [{subject: B, start_time: '10:00',"
                      " end_time: '10:45'}, {subject: A, start_time: '10:55', end_time: '11:40'},"
                      " {subject: B, start_time: '12:00', end_time: '12:45'}]}\n"
                      "  - {name: Wed, enable_day: 3, weeks: all, classes: [{subject: A, start_time: '08:00',"
                      " end_time: '08:45'}]}\n")
        r = self.import_file(source)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("Lesson times differ from day to day: each weekday keeps its own bell times",
                      r.stdout.splitlines())
        self.check_lessons([(w, 0, 1, "A", "08:00-08:45") for w in (0, 1)] + [(w, 0, 2, "B", "08:55-09:40") for w in (0, 1)]
                           + [(w, 1, 1, "B", "10:00-10:45") for w in (0, 1)] + [(w, 1, 2, "A", "10:55-11:40") for w in (0, 1)]
                           + [(w, 1, 3, "B", "12:00-12:45") for w in (0, 1)]
                           + [(w, 2, 1, "A", "08:00-08:45") for w in (0, 1)])
        # Only Tuesday needs a line of its own; the reminder minutes stay.
        self.assertEqual(raw(os.path.join(self.folder, "zvonki.dat")),
                         "08:00 08:45\r\n08:55 09:40\r\n09:45 10:25\r\n10:40 11:20\r\nremind 7\r\n"
                         "day 2 10:00 10:45 10:55 11:40 12:00 12:45 12:55 13:40\r\n")
        for version in ("1", "2"):
            out = os.path.join(self.tmp.name, f"out{version}.yaml")
            self.assertEqual(run("export-cses", self.folder, out, "--cses-version", version).returncode, 0)
            with open(out, encoding="utf-8") as f:
                data = yaml.safe_load(f)
            starts = {s["name"]: [c["start_time"] for c in s["classes"]] for s in data["schedules"]}
            self.assertEqual(starts, {"Понедельник": ["08:00:00", "08:55:00"], "Вторник": ["10:00:00", "10:55:00", "12:00:00"],
                                      "Среда": ["08:00:00"]})

    def test_refusals_name_line_and_key_and_write_nothing(self):
        cases = {name: (os.path.join(VARIANTS, name), message) for name, message in REFUSED.items()}
        for what, (text, message) in REFUSED_INLINE.items():
            source = os.path.join(self.tmp.name, what.replace(" ", "-") + ".yaml")
            write(source, text)
            cases[what] = (source, message)
        before = snapshot(self.folder)
        for what, (source, message) in cases.items():
            with self.subTest(what):
                r = self.import_file(source)
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn(message, r.stderr.strip())
                self.assertEqual(snapshot(self.folder), before)


if __name__ == "__main__":
    unittest.main()
