#!/usr/bin/env python3
"""What a screen reader finds of the widget program, read through AT-SPI on
a session bus of the test's own (dbus-daemon, at-spi-bus-launcher) on the
virtual desktop:

  - the widget: the weekday, the week caption, each block's heading and its
    lessons as a list of items, in reading order, with their roles;
  - the tray menu that "Dayloom --menu" opens: its nine items, named;
  - every dialog the menu opens: every control named, in the interface
    language (the English captions "save", "load", "1 To 2" read in Russian).

    accessibility_test.py LANGUAGE DAYLOOM_BINARY SOURCE_DIR     (LANGUAGE: ru or en)

Exits 77 (skipped) without the desktop tools, AT-SPI or python3-pyatspi.
"""

import os
import re
import shutil
import subprocess
import sys
import time

SKIP = 77
CYRILLIC = re.compile("[\u0400-\u04FF]")
LATIN = re.compile("[A-Za-z]")
# Roles whose objects a student reaches or reads, and which must say what they are.
NAMED_ROLES = {"push button", "toggle button", "check box", "radio button", "combo box", "text", "spin button",
               "slider", "scroll bar", "list", "page tab", "menu item", "progress bar", "heading", "list item",
               "date editor", "page tab list", "table", "tree"}
WEEKDAYS = {
    "ru": ["понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"],
    "en": ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"],
}
# (menu index, window caption start) per language; 5 is the history of changes, 7 the updater.
DIALOGS = {
    "ru": [(0, "Настройки"), (2, "Занятия"), (3, "Смайлы"), (4, "Звонки"), (5, "История изменений"), (8, "О программе")],
    "en": [(0, "Settings"), (2, "Lessons"), (3, "Smileys"), (4, "Bell times"), (5, "History of changes"), (8, "About")],
}


def reexec_with_pyatspi():
    """ctest's Python may be another than the system's, which has pyatspi."""
    try:
        import pyatspi  # noqa: F401
        return None
    except ImportError:
        pass
    system = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system) \
            and not os.environ.get("DAYLOOM_A11Y_REEXEC"):
        os.environ["DAYLOOM_A11Y_REEXEC"] = "1"
        os.execv(system, [system] + sys.argv)
    return "no python3-pyatspi"


def start_buses(env):
    """A session bus and the accessibility bus on it; returns the processes."""
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = daemon.stdout.readline().strip()
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [launcher, daemon]


def walk(node, depth=0):
    yield node, depth
    for k in range(node.childCount):
        child = node.getChildAtIndex(k)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(node):
    return "%s %r" % (node.getRoleName(), node.name)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in WEEKDAYS:
        print(__doc__)
        return 2
    language, binary, source_dir = sys.argv[1:]
    reason = reexec_with_pyatspi()
    if reason is None and not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        reason = "no at-spi2-core"
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from desktop_test import TOOLS, Desktop, Failure, Program, check, wait_for
    missing = [t for t in TOOLS + ["dbus-daemon"] if not shutil.which(t)]
    if missing:
        reason = "no virtual desktop here (missing: %s)" % ", ".join(missing)
    if reason:
        print("SKIPPED: " + reason)
        return SKIP

    desktop = Desktop(source_dir)
    buses = []
    program = None
    try:
        desktop.start()
        buses = start_buses(desktop.env)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = desktop.display
        time.sleep(0.5)
        import pyatspi

        # A smiley beside every lesson, so that the pictures are there to be named.
        program = Program(desktop, binary, {"poz.cfg": "600 150", "smile.dat": " ".join(["3"] * 24)})
        program.env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}
        if language == "en":
            program.env.update({"LC_ALL": None, "LANGUAGE": None, "LANG": "en_US.UTF-8"})
        program.start()
        program.widget()
        wait_for("the first refresh", lambda: program.widget_window().height in (392, 257))

        def application():
            reg = pyatspi.Registry.getDesktop(0)
            for k in range(reg.childCount):
                app = reg.getChildAtIndex(k)
                if app is not None and app.name == "Dayloom":
                    return app
            return None

        app = wait_for("Dayloom on the accessibility bus", application, 15.0)

        def window(caption):
            for k in range(app.childCount):
                w = app.getChildAtIndex(k)
                if w is not None and (w.name or "").startswith(caption):
                    return w
            return None

        # ---- the widget, in reading order --------------------------------
        title = "Расписание" if language == "ru" else "Timetable"
        widget = wait_for("the widget's window", lambda: window(title), 10.0)
        read = [(n, d) for n, d in walk(widget) if n.getState().contains(pyatspi.STATE_SHOWING)]
        sequence = [describe(n) for n, _ in read]
        roles = [n.getRoleName() for n, _ in read]
        unnamed = [describe(n) for n, _ in read if n.getRoleName() in NAMED_ROLES and not (n.name or "").strip()]
        check(not unnamed, "unnamed parts of the widget: %r" % unnamed)
        headings = [n.name for n, _ in read if n.getRoleName() == "heading"]
        check(headings and headings[0] in WEEKDAYS[language], "the weekday first: %r" % sequence)
        lists = [n for n, _ in read if n.getRoleName() == "list"]
        check(lists, "the lessons as a list: %r" % sequence)
        first_list = roles.index("list")
        check(roles.index("heading") < roles.index("label") < first_list,
              "weekday, week caption, then the blocks: %r" % sequence)
        check(roles[first_list - 1] == "heading" and read[first_list - 1][0].name == lists[0].name,
              "a block's heading stands right before its lessons, which it names: %r" % sequence)
        items = [lists[0].getChildAtIndex(k).name for k in range(lists[0].childCount)]
        check(items and all(re.match(r"^\d\. \S", i) for i in items), "numbered lessons: %r" % items)
        numbers = [int(i.split(".")[0]) for i in items]
        check(numbers == sorted(numbers), "the lessons in order: %r" % items)
        check(roles.index("progress bar") == len(roles) - 1, "the week's progress last: %r" % sequence)
        # Each lesson's smiley, named by its lesson in the interface language.
        smiley = "Смайлик урока %d" if language == "ru" else "Smiley of lesson %d"
        pictures = [n.name for n, _ in read if n.getRoleName() == "image"]
        check(pictures and all(p in [smiley % k for k in range(1, 5)] for p in pictures),
              "the smileys named: %r" % sequence)
        print("widget: " + " | ".join(sequence))

        # ---- the menu from "Dayloom --menu" ------------------------------
        subprocess.run([program.binary, "--menu"], cwd=program.folder, env=dict(desktop.env, **{
            k: v for k, v in program.env.items() if v is not None}), timeout=20)
        wait_for("the menu on the screen", lambda: program.menu(), 10.0)

        def menu_items():
            for k in range(app.childCount):
                w = app.getChildAtIndex(k)
                if w is None:
                    continue
                found = [n for n, _ in walk(w) if n.getRoleName() == "menu item"]
                if len(found) >= 9 and any(n.getState().contains(pyatspi.STATE_SHOWING) for n in found):
                    return found
            return None

        try:
            items = wait_for("the menu's items on the accessibility bus", menu_items, 10.0)
        except Failure:
            print("application: %r" % [describe(n) + " %d" % d for n, d in walk(app) if d < 3])
            raise
        names = [i.name for i in items]
        check(all(n.strip() for n in names), "every menu item named: %r" % names)
        check(all(bool(CYRILLIC.search(n)) == (language == "ru") for n in names), "menu in %s: %r" % (language, names))
        print("menu: " + " | ".join(names))
        desktop.key("Escape")
        wait_for("the menu to close", lambda: not program.menu())

        # ---- every dialog: every control named in the interface language -
        problems = []
        for index, caption in DIALOGS[language]:
            program.choose(index)
            program.dialog(caption)
            dialog = wait_for("the dialog %s on the accessibility bus" % caption, lambda: window(caption), 10.0)
            for node, _ in walk(dialog):
                role = node.getRoleName()
                if role not in NAMED_ROLES or not node.getState().contains(pyatspi.STATE_SHOWING):
                    continue
                name = (node.name or "").strip()
                if not name:
                    problems.append("%s: unnamed %s" % (caption, role))
                elif language == "ru" and LATIN.search(name) and not CYRILLIC.search(name):
                    problems.append("%s: %s named in English: %r" % (caption, role, name))
                # Lesson names are the student's data: an English name may hold them.
                elif language == "en" and CYRILLIC.search(name) and not LATIN.search(name) \
                        and role not in ("text", "list item"):
                    problems.append("%s: %s named in Russian: %r" % (caption, role, name))
        check(not problems, "\n  ".join(["controls a screen reader cannot tell apart:"] + problems))
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        if program:
            program.stop()
        for p in buses:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        desktop.stop()
    print("PASS: " + language)
    return 0


if __name__ == "__main__":
    sys.exit(main())
