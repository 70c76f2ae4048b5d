#!/usr/bin/env python3
"""The desktop entry the install writes: read back as a desktop would read it,
it starts the program folder's Dayloom in that folder, whatever characters the
folder's path holds; an existing entry is replaced; a staged install (DESTDIR)
writes it under the stage but names the real folder.
   desktop_entry_test.py CMAKE INSTALL_SCRIPT DESKTOP_ENTRY_TOOL"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

cmake, script, tool = sys.argv[1], sys.argv[2], sys.argv[3]


def unescape_string(value):
    """A string value: \\s \\n \\t \\r \\\\ stand for their characters."""
    out, i = [], 0
    codes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in codes:
            out.append(codes[value[i + 1]])
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def exec_arguments(value):
    """Splits an Exec value (already string-unescaped) into its arguments."""
    args, cur, i, quoted, started = [], [], 0, False, False
    while i < len(value):
        c = value[i]
        if quoted:
            if c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
                cur.append(value[i + 1])
                i += 2
                continue
            assert c not in "`$\\", f"unescaped {c!r} inside quotes in {value!r}"
            if c == '"':
                quoted = False
            else:
                cur.append(c)
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if cur or started:
                args.append("".join(cur))
            cur, started = [], False
        else:
            assert c not in '\\`$<>|&;*?#()\'~', f"reserved character {c!r} outside quotes in {value!r}"
            cur.append(c)
        i += 1
    assert not quoted, f"unclosed quote in {value!r}"
    if cur or started:
        args.append("".join(cur))
    out = []
    for a in args:
        assert "%" not in a.replace("%%", ""), f"field code in {a!r}"
        out.append(a.replace("%%", "%"))
    return out


def install(prefix, destdir=""):
    env = dict(os.environ, DESTDIR=destdir)
    subprocess.run([cmake, f"-DCMAKE_INSTALL_PREFIX={prefix}", f"-DDAYLOOM_DESKTOP_ENTRY_TOOL={tool}",
                    "-DDAYLOOM_DESKTOP_ICON=Dayloom.png", "-P", script],
                   check=True, stdout=subprocess.DEVNULL, env=env)
    entry = {}
    with open(destdir + os.path.join(prefix, "Dayloom.desktop"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    assert lines[0] == "[Desktop Entry]", lines[0]
    for line in lines[1:]:
        if line:
            key, _, value = line.partition("=")
            assert key not in entry, f"{key} twice"
            entry[key] = value
    return entry


def check(prefix, destdir=""):
    staged = destdir + prefix
    with open(os.path.join(staged, "Dayloom.desktop"), "w") as f:
        f.write("[Desktop Entry]\nName=old\n")
    e = install(prefix, destdir)
    assert e["Type"] == "Application" and e["Terminal"] == "false", e
    assert e["Name"] == "Dayloom" and e["Name[ru]"] == "Расписание", e
    program = os.path.join(prefix, "Dayloom")
    # A path with a % goes through env: a desktop looks the first argument up as written.
    expected = ["env", program] if "%" in prefix else [program]
    assert exec_arguments(unescape_string(e["Exec"])) == expected, e["Exec"]
    assert unescape_string(e["Path"]) == prefix, e["Path"]
    assert unescape_string(e["Icon"]) == os.path.join(prefix, "Dayloom.png"), e["Icon"]
    assert os.stat(os.path.join(staged, "Dayloom.desktop")).st_mode & 0o100, "launcher may not be run"
    assert not [n for n in os.listdir(staged) if n != "Dayloom.desktop"], os.listdir(staged)
    program = os.path.join(prefix, "Dayloom")
    if destdir:
        assert not os.path.exists(os.path.join(prefix, "Dayloom.desktop")), "written outside the stage"
        return
    entry = os.path.join(staged, "Dayloom.desktop")
    if shutil.which("desktop-file-validate"):
        r = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        assert r.returncode == 0 and not r.stdout.strip(), r.stdout + r.stderr
    # Launched as a desktop launches it: the folder's program runs, in the folder.
    if shutil.which("gio") and "\n" not in prefix:
        ran = os.path.join(os.path.dirname(prefix.rstrip("/")) or "/", "ran.txt")
        with open(program, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n%%s\\n" "$0" "$PWD" > "%s"\n' % ran.replace('"', '\\"').replace("$", "\\$").replace("`", "\\`"))
        os.chmod(program, 0o755)
        try:
            r = subprocess.run(["gio", "launch", entry], capture_output=True, text=True, timeout=30)
            assert r.returncode == 0, "gio launch: " + r.stderr
            for _ in range(100):
                if os.path.exists(ran):
                    break
                time.sleep(0.05)
            with open(ran, encoding="utf-8") as f:
                assert f.read() == program + "\n" + prefix + "\n", "the launched program or its folder"
        finally:
            os.remove(program)
            if os.path.exists(ran):
                os.remove(ran)


failures = 0
with tempfile.TemporaryDirectory() as tmp:
    cases = [("Dayloom", ""), ("my programs/Dayloom", ""), ('a"b`c$d%e\\f g\tTab', ""),
             ("Расписание 100%", ""), ("two\nlines", ""), ("staged", os.path.join(tmp, "stage"))]
    for name, destdir in cases:
        prefix = os.path.join(tmp, name)
        os.makedirs(destdir + prefix)
        try:
            check(prefix, destdir)
            print(f"ok: {name!r}")
        except (AssertionError, subprocess.CalledProcessError) as err:
            failures += 1
            print(f"FAIL: {name!r}: {err}")
sys.exit(1 if failures else 0)
