#!/usr/bin/env python3
"""The history of changes as dayloom-timetable shows and restores it: an import
that writes two files is one change, a restore gives back the exact bytes and
is a change of its own, and the tool works on the folder it is given whatever
the current directory."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = sys.argv.pop(1) if len(sys.argv) > 1 else None
CSES = """version: 1
subjects:
  - name: Химия
schedules:
  - name: Понедельник
    enable_day: 1
    weeks: all
    classes:
      - {subject: Химия, start_time: "08:00:00", end_time: "08:45:00"}
"""


def run(*args, cwd):
    return subprocess.run([TOOL, *args], capture_output=True, text=True, cwd=cwd,
                          env=dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE=""))


def read(path):
    with open(path, "rb") as f:
        return f.read()


class HistoryTool(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.tmp.name, "Dayloom")
        self.elsewhere = os.path.join(self.tmp.name, "home")
        os.makedirs(self.folder)
        os.makedirs(self.elsewhere)
        self.lessons = ("Числитель".encode("cp1251") + b"\r\n") * 64
        with open(os.path.join(self.folder, "urok.dat"), "wb") as f:
            f.write(self.lessons)
        self.source = os.path.join(self.elsewhere, "timetable.yaml")
        with open(self.source, "w", encoding="utf-8") as f:
            f.write(CSES)

    def tearDown(self):
        self.tmp.cleanup()

    def history(self):
        r = run("history", self.folder, cwd=self.elsewhere)
        self.assertEqual(r.returncode, 0, r.stderr)
        return [line.split("\t") for line in r.stdout.splitlines()]

    def test_an_import_is_one_change_and_a_restore_gives_the_bytes_back(self):
        self.assertEqual(self.history(), [])
        r = run("import-cses", "timetable.yaml", self.folder, cwd=self.elsewhere)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertNotEqual(read(os.path.join(self.folder, "urok.dat")), self.lessons)
        self.assertEqual(sorted(os.listdir(self.elsewhere)), ["timetable.yaml"])  # nothing written here

        [entry] = self.history()
        number, time, cause, files = entry
        self.assertEqual(number, "1")
        self.assertRegex(time, r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$")
        self.assertEqual(cause, "Импорт CSES: timetable.yaml")
        self.assertEqual(sorted(files.split()), ["urok.dat", "zvonki.dat"])

        r = run("restore", self.folder, "1", cwd=self.elsewhere)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(read(os.path.join(self.folder, "urok.dat")), self.lessons)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "zvonki.dat")))

        newest = self.history()[0]
        self.assertEqual(newest[0], "2")
        self.assertTrue(newest[2].startswith("Восстановлено"), newest[2])
        # The restore is undone like any change.
        r = run("restore", self.folder, "2", cwd=self.elsewhere)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.folder, "zvonki.dat")))

    def test_a_missing_change_or_a_bad_number_is_refused(self):
        r = run("restore", self.folder, "7", cwd=self.elsewhere)
        self.assertEqual(r.returncode, 1)
        self.assertIn("7", r.stderr)
        r = run("restore", self.folder, "seven", cwd=self.elsewhere)
        self.assertEqual(r.returncode, 1)
        self.assertIn("usage", r.stderr)
        self.assertEqual(read(os.path.join(self.folder, "urok.dat")), self.lessons)


if __name__ == "__main__":
    unittest.main()
