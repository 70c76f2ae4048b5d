#!/usr/bin/env python3
"""Every text the programs show has its Russian translation, finished.

Runs lupdate over the sources into a copy of translations/dayloom_ru.ts, so a
text added to the code and not yet translated is found as well as one left
unfinished in the file. Usage: check_translations.py LUPDATE SOURCE_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def main():
    lupdate, source_dir = sys.argv[1], sys.argv[2]
    ts = os.path.join(source_dir, "translations", "dayloom_ru.ts")
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "dayloom_ru.ts")
        shutil.copyfile(ts, copy)
        result = subprocess.run([lupdate, "-recursive", "-no-obsolete", "-locations", "none",
                                 os.path.join(source_dir, "src"), os.path.join(source_dir, "tools"),
                                 "-ts", copy], capture_output=True, text=True)
        if result.returncode != 0:
            print(result.stdout, result.stderr)
            return 1
        root = ET.parse(copy).getroot()
    problems = []
    count = 0
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            count += 1
            source = message.findtext("source")
            translation = message.find("translation")
            forms = [] if translation is None else (
                [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""])
            unfinished = translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete")
            if unfinished or any(not f.strip() for f in forms):
                problems.append("%s: %r has no finished Russian translation" % (name, source))
    # Interface text typed in Russian in the code would stay Russian in English.
    # A literal that is data, not interface text, says so on its line.
    literal = re.compile(r'"(?:[^"\\\n]|\\.)*"')
    cyrillic = re.compile("[\u0400-\u04FF]")
    for folder in ("src", "tools"):
        for dirpath, _, files in os.walk(os.path.join(source_dir, folder)):
            for f in sorted(files):
                if not f.endswith((".cpp", ".h", ".in")):
                    continue
                path = os.path.join(dirpath, f)
                for number, line in enumerate(open(path, encoding="utf-8"), 1):
                    if "not interface text" in line:
                        continue
                    if any(cyrillic.search(m.group(0)) for m in literal.finditer(line)):
                        problems.append("%s:%d: Russian text in the code: %s" % (
                            os.path.relpath(path, source_dir), number, line.strip()))
    for p in problems:
        print(p)
    print("%d texts, %d without a finished translation" % (count, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
