#!/usr/bin/env python3
"""The widget program on a real virtual desktop (Xvfb, openbox, picom, trayer),
driven as a student drives it: the tray icon, its menu, the dialogs and the
error boxes, with xdotool; windows are found and measured with xdotool and
xwininfo. What happens here lives in the window system (where a popup opens,
what a box blocks, whether the tray answers) and cannot be seen offscreen.

    desktop_test.py SCENARIO DAYLOOM_BINARY SOURCE_DIR

Exits 77 (skipped) when the desktop tools are missing. Set DAYLOOM_SHOTS to a
folder to keep a screenshot of each scenario there.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
TOOLS = ["Xvfb", "openbox", "picom", "trayer", "xdotool", "xwininfo", "import", "xev", "stdbuf"]
# Tools only some scenarios need, by scenario.
SCENARIO_TOOLS = {"screen-change": ["xrandr"], "school-year-exits": ["xprop"]}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=10.0, step=0.1):
    """Polls probe() until it returns something true; fails after timeout."""
    if os.environ.get("DAYLOOM_DESKTOP_TRACE"):
        print("%.1f waiting for %s" % (time.monotonic(), what), flush=True)
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(step)


class Window:
    def __init__(self, wid, name, x, y, width, height, viewable, popup):
        self.id, self.name = wid, name
        self.x, self.y, self.width, self.height = x, y, width, height
        self.viewable = viewable
        self.popup = popup  # override-redirect: a menu or a list, not managed by the window manager

    def __repr__(self):
        return "<%s %r %d,%d %dx%d%s>" % (self.id, self.name, self.x, self.y, self.width, self.height,
                                         "" if self.viewable else " hidden")

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2


class Desktop:
    def __init__(self, source_dir, screen=None, monitors=None):
        self.source_dir = source_dir
        # Monitors laid over the one screen: (name, width, height, x, y), the
        # first taking the screen's own output.
        self.monitors = monitors or []
        # WIDTHxHEIGHT of the one screen; the script's own size unless given.
        self.screen = screen or (1280, 800)
        self.width, self.height = self.screen
        self.script = os.path.join(source_dir, "scripts", "virtual-desktop.sh")
        self.display = None
        self.env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"):
            self.env.pop(name, None)
        self.env["LC_ALL"] = "C.UTF-8"
        if screen:
            self.env["VD_SCREEN"] = "%dx%dx24" % screen

    def start(self):
        first = int(os.environ.get("DAYLOOM_DESKTOP_FIRST", "90"))
        for attempt in range(20):
            number = subprocess.run(
                ["bash", "-c", '. "$1"; vd_free_number "$2"', "desktop", self.script, str(first)],
                capture_output=True, text=True, check=True).stdout.strip()
            result = subprocess.run([self.script, "start", number], capture_output=True, text=True,
                                    env=self.env)
            if result.returncode == 0:
                self.display = result.stdout.strip().splitlines()[-1]
                self.env["DISPLAY"] = self.display
                for k, (name, width, height, x, y) in enumerate(self.monitors):
                    self.run("xrandr", "--setmonitor", name, "%d/%dx%d/%d+%d+%d" % (width, width // 4, height,
                                                                                    height // 4, x, y),
                             "screen" if k == 0 else "none")
                return
            first = int(number) + 1  # taken by a desktop that started at the same moment
        raise Failure("no virtual desktop could be started")

    def stop(self):
        if self.display:
            subprocess.run([self.script, "stop", self.display], capture_output=True)
            self.display = None

    def run(self, *args, check_rc=True):
        result = subprocess.run(list(args), capture_output=True, text=True, env=self.env)
        if check_rc and result.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def windows(self, classname="Dayloom"):
        """Every window of the class, with its place on the screen."""
        ids = self.run("xdotool", "search", "--classname", classname, check_rc=False).split()
        found = []
        for wid in ids:
            info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True, env=self.env).stdout
            if not info:
                continue
            values = {}
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height", "Map State",
                        "Override Redirect State"):
                m = re.search(r"^\s*%s:\s*(\S+)" % re.escape(key), info, re.M)
                values[key] = m.group(1) if m else ""
            m = re.search(r'xwininfo: Window id: \S+ "(.*)"', info)
            found.append(Window(wid, m.group(1) if m else "", int(values["Absolute upper-left X"] or 0),
                                int(values["Absolute upper-left Y"] or 0), int(values["Width"] or 0),
                                int(values["Height"] or 0), values["Map State"] == "IsViewable",
                                values["Override Redirect State"] == "yes"))
        return found

    def shown(self, predicate):
        return [w for w in self.windows() if w.viewable and predicate(w)]

    def one_shown(self, what, predicate, timeout=10.0):
        return wait_for(what, lambda: (lambda ws: ws[0] if len(ws) == 1 else None)(self.shown(predicate)),
                        timeout)

    def move_pointer(self, x, y):
        # Not --sync: it waits for a motion that never comes when the pointer
        # stands there already.
        self.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.05)

    def click(self, x, y, button=1):
        self.move_pointer(x, y)
        self.run("xdotool", "click", str(button))

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "60", *keys)

    def active_window(self):
        return self.run("xdotool", "getactivewindow", check_rc=False).strip()

    def screenshot(self, name):
        folder = os.environ.get("DAYLOOM_SHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.run("import", "-window", "root", os.path.join(folder, name + ".png"))


class Program:
    """Dayloom in a program folder of its own, started with that folder as its
    current directory, as its launchers start it."""

    def __init__(self, desktop, binary, files):
        self.desktop = desktop
        self.folder = tempfile.mkdtemp(prefix="dayloom-desktop-")
        self.binary = os.path.join(self.folder, "Dayloom")
        shutil.copy2(binary, self.binary)
        defaults = os.path.join(desktop.source_dir, "resources", "defaults")
        for name in ("opt.dat", "poz.cfg", "smile.dat", "urok.dat"):
            shutil.copy2(os.path.join(defaults, name), os.path.join(self.folder, name))
        for name, content in files.items():
            if content is None:
                os.remove(self.path(name))
            else:
                self.write(name, content)
        self.process = None
        # Variables set (or, as None, removed) for this program alone.
        self.env = {}
        # Where it is started from: its own folder, as its launchers start it.
        self.cwd = self.folder

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, content):
        with open(self.path(name), "wb") as f:
            f.write(content.encode() if isinstance(content, str) else content)

    def read(self, name):
        try:
            with open(self.path(name), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return None

    def default(self, name):
        shutil.copy2(os.path.join(self.desktop.source_dir, "resources", "defaults", name), self.path(name))

    def start(self):
        self.log = open(self.path("dayloom.log"), "wb")
        # The autostart entry a save writes or removes stays in the program's folder.
        env = dict(self.desktop.env, XDG_CONFIG_HOME=self.path("config"))
        for name, value in self.env.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.process = subprocess.Popen([self.binary], cwd=self.cwd, env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    # -- the windows of the program -------------------------------------

    def tray_icon(self):
        bottom = self.desktop.screen[1]
        return self.desktop.one_shown("the tray icon", lambda w: w.width <= 48 and w.height <= 48
                                      and w.y > bottom - 100, 30.0)

    def widget(self):
        return self.desktop.one_shown("the widget", lambda w: w.name.startswith("Form1"))

    def widget_window(self):
        found = [w for w in self.desktop.windows() if w.name.startswith("Form1")]
        check(len(found) == 1, "one widget window: %r" % found)
        return found[0]

    def dialog(self, title, timeout=10.0):
        return self.desktop.one_shown("the dialog " + title, lambda w: w.name.startswith(title + " "), timeout)

    def boxes(self):
        # Captioned with the application title alone; the tray icon's window
        # carries that name too, but is icon-sized.
        return self.desktop.shown(lambda w: not w.popup and w.name == "Расписание" and w.width > 60
                                  and w.height > 60)

    def box(self, timeout=10.0):
        return wait_for("an error box", lambda: (lambda b: b[0] if len(b) == 1 else None)(self.boxes()), timeout)

    def menu(self):
        # The tray menu: a popup wider than the picture lists.
        return self.desktop.shown(lambda w: w.popup and w.width > 120 and w.height > 120)

    def open_menu(self):
        x, y = self.tray_icon().centre()
        # A click that comes while the menu chosen from a moment ago is still
        # closing may be taken by that menu; a student clicks again.
        for attempt in range(3):
            time.sleep(0.3)
            self.desktop.click(x, y, 3)
            try:
                return wait_for("the tray menu", lambda: self.menu(), 2.0)
            except Failure:
                if attempt == 2:
                    raise

    def drag_widget(self, dx, dy):
        """Drags the widget by its progress bar, which is solid wherever the
        window stands; the window manager takes the move over."""
        widget = self.widget()
        x, y = widget.x + 190, widget.y + widget.height - 12
        run = self.desktop.run
        self.desktop.move_pointer(x, y)
        run("xdotool", "mousedown", "1")
        self.desktop.move_pointer(x + 8, y - 5)
        time.sleep(0.4)
        for k in range(1, 11):
            self.desktop.move_pointer(x + 8 + dx * k // 10, y - 5 + dy * k // 10)
            time.sleep(0.05)
        time.sleep(0.3)
        run("xdotool", "mouseup", "1")
        time.sleep(0.3)

    def choose(self, index):
        """Opens the tray menu and picks its item at index (0 = "Настройки")."""
        self.open_menu()
        self.desktop.key(*(["Down"] * (index + 1)), "Return")
        wait_for("the tray menu to close", lambda: not self.menu(), 8.0)


def close_picture(dialog, box_left, box_top):
    return dialog.x + box_left + 10, dialog.y + max(box_top, 0) + 10


# ---- scenarios ------------------------------------------------------------

# Where the mood editor's selectors stand inside it (left, top), 58 x 30.
SELECTORS = {1: (105, 26), 9: (103, 326), 13: (268, 26), 24: (268, 430)}


def created_at(xev_log, window_id):
    """The place at which the X window was created, from xev's CreateNotify."""
    wanted = int(window_id)
    for m in re.finditer(r"CreateNotify event.*?\n\s*parent 0x[0-9a-f]+, window (0x[0-9a-f]+), "
                         r"\((-?\d+),(-?\d+)\)", xev_log):
        if int(m.group(1), 16) == wanted:
            return int(m.group(2)), int(m.group(3))
    return None


def picture_lists_open_under_their_selectors(desktop, binary):
    program = Program(desktop, binary, {"opt.dat": "4219135 4219135 16777215 5953279 16777215 16777215 60 0 230 0 1"})
    xev_log = os.path.join(program.folder, "xev.log")
    xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"], env=desktop.env,
                           stdout=open(xev_log, "w"), stderr=subprocess.DEVNULL)
    try:
        program.start()
        program.widget()
        # As a student gets there: the settings, a colour chooser cancelled, closed again.
        program.choose(0)
        settings = program.dialog("Настройки")
        desktop.click(settings.x + 70, settings.y + 22)
        program.desktop.one_shown("the colour chooser", lambda w: w.name.startswith("Цвет "))
        desktop.key("Escape")
        wait_for("the colour chooser to close", lambda: not desktop.shown(lambda w: w.name.startswith("Цвет ")))
        desktop.click(*close_picture(settings, 163, -1))
        wait_for("the settings to close", lambda: not desktop.shown(lambda w: w.name.startswith("Настройки ")))

        for opening in (1, 2):
            program.choose(3)
            moods = program.dialog("Смайлы")
            for k, (left, top) in SELECTORS.items():
                selector_x, selector_y = moods.x + left, moods.y + top
                desktop.click(selector_x + 29, selector_y + 15)
                popup = desktop.one_shown("the picture list of selector %d" % k,
                                          lambda w: w.popup and w.width == 58)
                if opening == 1 and k == 1:
                    desktop.screenshot("mood-editor-picture-list")
                # Under its selector: its left edge on the selector's, and it
                # covers or starts at the selector's row.
                check(abs(popup.x - selector_x) <= 2 and popup.y <= selector_y + 30
                      and popup.y + popup.height >= selector_y,
                      "opening %d: the list of selector %d at %d,%d opened at %d,%d"
                      % (opening, k, selector_x, selector_y, popup.x, popup.y))
                desktop.key("Escape")
                wait_for("the picture list to close", lambda: not desktop.shown(lambda w: w.popup and w.width == 58))
            desktop.click(*close_picture(moods, 314, -3))
            wait_for("the mood editor to close", lambda: not desktop.shown(lambda w: w.name.startswith("Смайлы ")))

        # The cause, which a single run meets only now and then: a dialog
        # whose window is made at one place and moved before it is mapped
        # leaves the toolkit a position notice in flight while the window
        # manager reparents it, and the toolkit may then take the frame's
        # 0,0 as the dialog's place for the whole opening. Each dialog's
        # window is made where it is shown.
        xev.send_signal(signal.SIGTERM)
        xev.wait(5)
        log = open(xev_log).read()
        for dialog in (settings, moods):
            place = created_at(log, dialog.id)
            check(place == (dialog.x, dialog.y),
                  "%s: window made at %r, shown at %d,%d" % (dialog.name, place, dialog.x, dialog.y))
    finally:
        if xev.poll() is None:
            xev.kill()
        program.stop()


def error_box_does_not_stop_the_timers(desktop, binary):
    # A refresh every second; the mood mark file missing from the start.
    program = Program(desktop, binary, {
        "opt.dat": "4219135 4219135 16777215 5953279 16777215 16777215 1 0 230 0 1",
        "poz.cfg": "300 100",
        "smile.dat": None,
    })
    try:
        program.start()
        box = program.box()
        before = program.widget()
        check(before.x != 300, "the failing refresh stopped before the position")
        time.sleep(2.5)
        check(len(program.boxes()) == 1, "boxes pile up: %r" % program.boxes())
        desktop.screenshot("error-box-caption")

        # The fault is mended while the box is open: the next refreshes, on
        # time, show the day at the stored place.
        program.default("smile.dat")
        widget = wait_for("the widget to show the day at its stored place",
                          lambda: (lambda w: w if w.x == 300 and w.height in (392, 257) else None)(
                              program.widget_window()), 10.0)
        check(len(program.boxes()) == 1, "the box stayed open meanwhile")
        # The whole caption fits: the box is not as narrow as its message.
        check(box.width >= 300, "the box is %d wide" % box.width)
        drop = 135 if widget.height == 257 else 0
        desktop.screenshot("error-box-refresh-goes-on")

        # The position saver: a refresh only once a minute now, so that it
        # does not put the widget back between a drag and its save. The
        # widget dragged in move mode is saved; then the file cannot be
        # written, the next drag fails to save and the saver's box opens;
        # once the file can be written again the saver stores the place on
        # its own, the box still open.
        program.write("opt.dat", "4219135 4219135 16777215 5953279 16777215 16777215 60 0 230 0 1")
        time.sleep(1.5)
        desktop.click(*box.centre())  # focus the box, then close it with its button
        desktop.key("Return")
        wait_for("the box to close", lambda: not program.boxes())
        program.choose(1)  # "Переместить"
        program.drag_widget(60, -40)
        first = program.widget_window()
        check((first.x, first.y) != (widget.x, widget.y), "the drag moved the widget")
        wait_for("the saver to store the dragged place",
                 lambda: program.read("poz.cfg") == "%d %d" % (first.x, first.y - drop), 8.0)
        os.remove(program.path("poz.cfg"))
        os.mkdir(program.path("poz.cfg"))
        program.drag_widget(-50, 30)
        program.box()
        second = program.widget_window()
        check((second.x, second.y) != (first.x, first.y), "the second drag moved the widget")
        time.sleep(1.2)
        os.rmdir(program.path("poz.cfg"))
        expected = "%d %d" % (second.x, second.y - drop)
        wait_for("the saver to store the dragged place " + expected, lambda: program.read("poz.cfg") == expected, 10.0)
        check(len(program.boxes()) == 1, "one box while the saver failed")
    finally:
        program.stop()


def tray_answers_while_a_box_or_dialog_is_open(desktop, binary):
    # No options file: every refresh (one a second) fails, so a box is open
    # almost all the time.
    program = Program(desktop, binary, {"opt.dat": None})
    try:
        program.start()
        box = program.box()
        program.open_menu()
        desktop.screenshot("tray-menu-over-error-box")
        desktop.key("Down", "Return")  # "Настройки"
        settings = program.dialog("Настройки")

        # Chosen again while open (and behind the box): it comes to the front.
        box = program.box()
        desktop.run("xdotool", "windowactivate", "--sync", box.id)
        wait_for("the box to be the active window", lambda: desktop.active_window() == box.id, 8.0)
        program.choose(0)
        wait_for("the settings to be the active window", lambda: desktop.active_window() == settings.id, 8.0)
        check(len(desktop.shown(lambda w: w.name.startswith("Настройки "))) == 1, "one settings dialog")

        # Another dialog opens beside it; the tray still answers with both open.
        program.choose(3)
        program.dialog("Смайлы")
        desktop.screenshot("tray-with-dialogs-open")

        # A double-click on the icon hides the widget and shows it again.
        x, y = program.tray_icon().centre()
        desktop.move_pointer(x, y)
        desktop.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        wait_for("the widget to hide", lambda: not program.widget_window().viewable, 8.0)
        time.sleep(0.5)
        desktop.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        wait_for("the widget to show again", lambda: program.widget_window().viewable, 8.0)
    finally:
        program.stop()


OPTIONS = "4219135 4219135 16777215 5953279 16777215 16777215 60 0 230 0 1"


def overlap(a, b):
    return a.x < b.x + b.width and b.x < a.x + a.width and a.y < b.y + b.height and b.y < a.y + a.height


def on_screen(desktop, w):
    width, height = desktop.screen
    return w.x >= 0 and w.y >= 0 and w.x + w.width <= width and w.y + w.height <= height


def dialogs_side_by_side_and_keys(desktop, binary):
    program = Program(desktop, binary, {"opt.dat": OPTIONS, "poz.cfg": "100 100"})
    try:
        program.start()
        program.widget()
        program.choose(0)
        settings = program.dialog("Настройки")
        program.choose(4)  # "Звонки", opened while the settings stand
        bells = program.dialog("Звонки")
        desktop.screenshot("dialogs-side-by-side")
        check(not overlap(settings, bells), "the dialogs cover each other: %r %r" % (settings, bells))
        check(on_screen(desktop, settings) and on_screen(desktop, bells), "a dialog off the screen")

        # A colour chooser cancelled changes nothing.
        desktop.click(settings.x + 70, settings.y + 22)
        desktop.one_shown("the colour chooser", lambda w: w.name.startswith("Цвет "))
        desktop.screenshot("colour-chooser-at-the-current-colour")
        desktop.key("Escape")
        wait_for("the colour chooser to close", lambda: not desktop.shown(lambda w: w.name.startswith("Цвет ")))

        # The widget dragged in move mode while the settings stand open.
        program.choose(1)
        before = program.widget_window()
        program.drag_widget(-60, 80)
        dragged = program.widget_window()
        check((dragged.x, dragged.y) != (before.x, before.y), "the drag moved the widget")
        saved = wait_for("the dragged place to be saved",
                         lambda: (lambda t: t if t and t != "100 100" else None)(program.read("poz.cfg")), 8.0)
        program.choose(1)  # move mode off

        # Opacity one step up, the interval typed, then Tab past X, Y and
        # autostart (top to bottom) to "save" and Enter.
        desktop.click(settings.x + 21 + 145 - 6, settings.y + 231 + 8)
        desktop.click(settings.x + 106 + 15, settings.y + 354 + 10)
        desktop.key("ctrl+a")
        desktop.run("xdotool", "type", "--delay", "60", "75")
        desktop.key("Tab", "Tab", "Tab", "Tab", "Return")
        expected = "4219135 4219135 16777215 5953279 16777215 16777215 75 0 231 0 1"
        wait_for("Enter on the focused save to save", lambda: program.read("opt.dat") == expected, 8.0)
        check(program.read("poz.cfg") == saved, "the save put back the position: %r" % program.read("poz.cfg"))

        # Closed: the widget stays where it was dragged.
        desktop.click(*close_picture(settings, 163, -1))
        wait_for("the settings to close", lambda: not desktop.shown(lambda w: w.name.startswith("Настройки ")))
        time.sleep(1.0)
        after = program.widget_window()
        check(after.x == dragged.x, "the widget jumped from x %d to %d" % (dragged.x, after.x))
        check(program.read("poz.cfg") == saved, "poz.cfg changed on close: %r" % program.read("poz.cfg"))
    finally:
        program.stop()


def settings_fit_a_small_screen(desktop, binary):
    program = Program(desktop, binary, {"opt.dat": OPTIONS, "poz.cfg": "40 20"})
    try:
        program.start()
        program.widget()
        program.choose(0)
        settings = program.dialog("Настройки")
        desktop.screenshot("settings-on-640x480")
        check(on_screen(desktop, settings), "the settings stick out of the screen: %r" % settings)
        # Folded into two panels: the interval and "save" stand in the second.
        desktop.click(settings.x + 185 + 106 + 15, settings.y + 354 - 297 + 10)
        desktop.key("ctrl+a")
        desktop.run("xdotool", "type", "--delay", "60", "42")
        desktop.click(settings.x + 185 + 24 + 30, settings.y + 499 - 297 + 12)
        expected = OPTIONS.replace(" 60 0 230", " 42 0 230")
        wait_for("the save button to save", lambda: program.read("opt.dat") == expected, 8.0)
    finally:
        program.stop()


def dialogs_open_on_the_widgets_monitor(desktop, binary):
    # The widget on the small right-hand monitor: the settings open there,
    # folded to fit it.
    program = Program(desktop, binary, {"opt.dat": OPTIONS, "poz.cfg": "1300 10"})
    try:
        program.start()
        program.widget()
        wait_for("the widget on the right monitor", lambda: program.widget().x >= 1280)
        program.choose(0)
        settings = program.dialog("Настройки")
        desktop.screenshot("settings-on-the-widgets-monitor")
        check(settings.x >= 1280 and settings.x + settings.width <= 1920 and settings.y + settings.height <= 480,
              "the settings are not whole on the widget's monitor: %r" % settings)
    finally:
        program.stop()


def quitting_asks_about_unsaved_lessons(desktop, binary):
    """"Закрыть" with an edited lesson editor: a box asks first; "Отмена"
    keeps the program and the edit, "Сохранить" writes the edit and quits. A
    fifth lesson under a day is refused with a tip beside the cursor."""
    program = Program(desktop, binary, {"urok.dat": "".join("L%d\r\n" % n for n in range(64))})
    try:
        program.start()
        program.widget()
        program.choose(2)  # "Занятия"
        lessons = program.dialog("Занятия")
        time.sleep(0.6)  # the load at the opening
        desktop.click(lessons.x + 120, lessons.y + 70)  # into Monday's memo
        desktop.key("ctrl+End")
        desktop.key("Return")  # a fifth line: refused
        tip = desktop.one_shown("the tip that the day is full",
                                lambda w: w.popup and w.height < 60 and w.width > 100, 5.0)
        check(tip.y > lessons.y and tip.y < lessons.y + 200, "the tip beside Monday's memo: %r" % tip)
        desktop.screenshot("lesson-editor-day-full")
        desktop.key("ctrl+a")
        desktop.run("xdotool", "type", "--delay", "40", "Algebra")

        program.choose(9)  # "Закрыть"
        box = program.box()
        desktop.screenshot("quit-asks-about-unsaved-lessons")
        check(program.process.poll() is None, "the program quit before the student answered")
        desktop.key("Escape")  # "Отмена": back to the dialog
        wait_for("the box to close", lambda: not program.boxes())
        time.sleep(0.5)
        check(program.process.poll() is None, "the program quit after Отмена")
        program.dialog("Занятия")
        check(program.read("urok.dat").startswith("L0\r\n"), "nothing saved after Отмена")

        program.choose(9)
        box = program.box()
        desktop.click(*box.centre())
        desktop.run("xdotool", "windowactivate", "--sync", box.id, check_rc=False)
        desktop.key("Return")  # "Сохранить", the default button
        wait_for("the program to quit", lambda: program.process.poll() is not None, 10.0)
        saved = program.read("urok.dat").split("\r\n")
        check(saved[:6] == ["Algebra", "", "", "", "L4", "L5"], "saved: %r" % saved[:6])
    finally:
        program.stop()


def a_dialog_placed_anew_keeps_its_popups_under_their_selectors(desktop, binary):
    # Opened beside the settings, then alone: the mood editor stands
    # somewhere else at its second opening, and its picture lists must still
    # open under their selectors there (a window moved while the window
    # manager maps it can leave the toolkit believing it stands at 0,0).
    program = Program(desktop, binary, {"opt.dat": OPTIONS, "poz.cfg": "100 100"})
    try:
        program.start()
        program.widget()
        program.choose(0)
        settings = program.dialog("Настройки")
        program.choose(3)
        beside = program.dialog("Смайлы")
        check(not overlap(settings, beside), "the mood editor covers the settings")
        for dialog, box in ((settings, (163, -1)), (beside, (314, -3))):
            desktop.click(*close_picture(dialog, *box))
            wait_for("%s to close" % dialog.name, lambda: not desktop.shown(lambda w: w.id == dialog.id))
        program.choose(3)
        moods = program.dialog("Смайлы")
        check((moods.x, moods.y) != (beside.x, beside.y), "alone, the mood editor opened where it stood beside")
        for k, (left, top) in SELECTORS.items():
            selector_x, selector_y = moods.x + left, moods.y + top
            desktop.click(selector_x + 29, selector_y + 15)
            popup = desktop.one_shown("the picture list of selector %d" % k, lambda w: w.popup and w.width == 58)
            check(abs(popup.x - selector_x) <= 2 and popup.y <= selector_y + 30 and popup.y + popup.height >= selector_y,
                  "the list of selector %d at %d,%d opened at %d,%d" % (k, selector_x, selector_y, popup.x, popup.y))
            desktop.key("Escape")
            wait_for("the picture list to close", lambda: not desktop.shown(lambda w: w.popup and w.width == 58))
    finally:
        program.stop()


def inside(window, left, top, right, bottom):
    return (window.x >= left and window.y >= top and window.x + window.width <= right
            and window.y + window.height <= bottom)


def stored_place_shown(program, place):
    """The widget at the stored place (135 lower in the next-day layout)."""
    w = program.widget_window()
    drop = 135 if w.height == 257 else 0
    return w if (w.x, w.y) == (place[0], place[1] + drop) and w.viewable else None


def small_screen_shows_the_widget(desktop, binary):
    # 800 x 600: the usual place 737 335 would leave only the widget's
    # see-through left edge on the screen. A refresh every second.
    program = Program(desktop, binary, {
        "opt.dat": "4219135 4219135 16777215 5953279 16777215 16777215 1 0 230 0 1",
        "poz.cfg": "737 335",
    })
    try:
        program.start()
        program.widget()
        widget = wait_for("the widget wholly on the 800 x 600 screen", lambda: (
            lambda w: w if w.viewable and inside(w, 0, 0, 800, 600) and w.height in (392, 257) else None)(
                program.widget_window()), 10.0)
        desktop.screenshot("widget-small-screen")
        check(widget.x == 800 - 273, "moved no further than it takes: x %d" % widget.x)
        # Refreshes go on and keep it there; the student's place stays in the file.
        time.sleep(2.5)
        again = program.widget_window()
        check((again.x, again.y) == (widget.x, widget.y), "it stays: %r then %r" % (widget, again))
        check(program.read("poz.cfg") == "737 335", "poz.cfg: %r" % program.read("poz.cfg"))

        # Far off, as a file from a bigger screen holds it.
        program.write("poz.cfg", "5000 5000")
        wait_for("the widget in the bottom right corner", lambda: (
            lambda w: w if inside(w, 0, 0, 800, 600) and w.x == 800 - 273 and w.y + w.height == 600 else None)(
                program.widget_window()), 5.0)
        # Move mode without a drag writes nothing.
        program.choose(1)
        time.sleep(2.5)
        program.choose(1)
        check(program.read("poz.cfg") == "5000 5000", "poz.cfg: %r" % program.read("poz.cfg"))
        # Back where a screen shows it, the widget stands at the stored place again.
        program.write("poz.cfg", "40 30")
        wait_for("the widget at 40 30", lambda: stored_place_shown(program, (40, 30)), 5.0)
    finally:
        program.stop()


def xrandr(desktop, *args):
    desktop.run("xrandr", *args)


def unplugged_monitor_gives_the_widget_to_the_other(desktop, binary):
    # Two monitors side by side on one 2560 x 800 screen; the widget on the
    # right one. A refresh only once a minute: the screen change alone must
    # bring it back.
    xrandr(desktop, "--setmonitor", "left", "1280/338x800/211+0+0", "screen")
    xrandr(desktop, "--setmonitor", "right", "1280/338x800/211+1280+0", "none")
    program = Program(desktop, binary, {
        "opt.dat": "4219135 4219135 16777215 5953279 16777215 16777215 60 0 230 0 1",
        "poz.cfg": "1800 200",
    })
    try:
        program.start()
        program.widget()
        wait_for("the widget on the right monitor", lambda: stored_place_shown(program, (1800, 200)), 10.0)
        time.sleep(1.0)

        xrandr(desktop, "--delmonitor", "right")
        widget = wait_for("the widget on the left monitor", lambda: (
            lambda w: w if w.viewable and inside(w, 0, 0, 1280, 800) else None)(program.widget_window()), 5.0)
        desktop.screenshot("widget-monitor-unplugged")
        check(widget.x == 1280 - 273, "moved no further than it takes: %r" % widget)
        check(program.read("poz.cfg") == "1800 200", "poz.cfg: %r" % program.read("poz.cfg"))
        # Move mode without a drag keeps the student's place in the file.
        program.choose(1)
        time.sleep(2.5)
        program.choose(1)
        check(program.read("poz.cfg") == "1800 200", "poz.cfg after move mode: %r" % program.read("poz.cfg"))

        # Plugged in again: the widget goes back to its place.
        xrandr(desktop, "--setmonitor", "right", "1280/338x800/211+1280+0", "none")
        wait_for("the widget back on the right monitor", lambda: stored_place_shown(program, (1800, 200)), 5.0)
    finally:
        program.stop()


def english_desktop_gets_english(desktop, binary):
    """A desktop in English: the widget, its tray menu and its dialogs speak
    English; the student's lessons stay as written."""
    program = Program(desktop, binary, {})
    program.env = {"LC_ALL": None, "LC_MESSAGES": None, "LANGUAGE": None, "LANG": "en_US.UTF-8"}
    try:
        program.start()
        program.widget()
        desktop.screenshot("english-widget")
        program.open_menu()
        desktop.screenshot("english-tray-menu")
        desktop.key("Down", "Return")
        program.dialog("Settings")
        desktop.screenshot("english-settings")
        check(not desktop.shown(lambda w: re.search("[\u0400-\u04FF]", w.name)),
              "no window captioned in Russian: %r" % desktop.windows())
    finally:
        program.stop()


def started_elsewhere_saves_and_restores_in_its_folder(desktop, binary):
    """Started from a terminal in another folder: the lessons saved in
    "Занятия" go to the program folder, nothing is written where it was
    started, the save is one change of the history, and "История
    изменений…" puts the lessons back."""
    lessons = "".join("L%d\r\n" % n for n in range(64))
    program = Program(desktop, binary, {"urok.dat": lessons})
    home = tempfile.mkdtemp(prefix="dayloom-home-")
    program.cwd = home
    try:
        program.start()
        program.widget()
        wait_for("the version stamp", lambda: program.read("ver.v"))
        program.choose(2)  # "Занятия"
        editor = program.dialog("Занятия")
        time.sleep(0.6)  # the load at the opening
        desktop.click(editor.x + 120, editor.y + 70)  # into Monday's memo
        desktop.key("ctrl+a")
        desktop.run("xdotool", "type", "--delay", "40", "Algebra")
        program.choose(9)  # "Закрыть": the question, "Сохранить" by default
        box = program.box()
        desktop.run("xdotool", "windowactivate", "--sync", box.id, check_rc=False)
        desktop.key("Return")
        wait_for("the program to quit", lambda: program.process.poll() is not None, 10.0)
        check(program.read("urok.dat").startswith("Algebra\r\n"), "saved in the folder: %r" % program.read("urok.dat")[:30])
        check(os.listdir(home) == [], "written where it was started: %r" % os.listdir(home))
        record = program.read("history/000001/change.txt") or ""
        check("cause Занятия: сохранено" in record and "kept urok.dat" in record, "the history: %r" % record)

        program.start()
        program.widget()
        program.choose(5)  # "История изменений…"
        history = program.dialog("История изменений")
        desktop.screenshot("history-of-changes")
        desktop.run("xdotool", "windowactivate", "--sync", history.id, check_rc=False)
        desktop.key("Tab", "space")  # from the list to "Восстановить"
        wait_for("the lessons restored", lambda: program.read("urok.dat") == lessons, 5.0)
        check(program.read("history/000002/change.txt") is not None, "the restore is a change of its own")
        check(os.listdir(home) == [], "written where it was started: %r" % os.listdir(home))
    finally:
        program.stop()
        shutil.rmtree(home, ignore_errors=True)


def close_button(desktop, window):
    """Where the window manager draws the window's × (the right end of its title bar)."""
    extents = desktop.run("xprop", "-id", window.id, "_NET_FRAME_EXTENTS").split("=")[-1]
    left, right, top, bottom = [int(v) for v in re.findall(r"\d+", extents)]
    check(top > 0, "no title bar: %r" % extents)
    return window.x + window.width + right - top // 2 - 1, window.y - top // 2


def calendar_popups(desktop):
    return desktop.shown(lambda w: w.popup and w.width > 150 and w.height > 120)


def school_year_asks_before_dropping_edits(desktop, binary):
    """"Учебный год" with a week typed into its date field: Escape in the
    field's calendar closes the calendar alone; Escape, the window's × and
    Alt+F4 each ask first, and "Отмена" keeps the dialog and the edit; "Сохранить"
    writes the date as it was typed."""
    program = Program(desktop, binary, {"nedelya.dat": "2026-09-07 0\r\n"})
    try:
        program.start()
        program.widget()
        program.choose(4)  # "Звонки"
        bells = program.dialog("Звонки")
        time.sleep(0.6)  # the load at the opening
        desktop.click(bells.x + 93, bells.y + bells.height - 26)  # "Учебный год…", the lowest button
        year = program.dialog("Учебный год")
        desktop.run("xdotool", "windowactivate", "--sync", year.id, check_rc=False)
        time.sleep(0.5)
        desktop.click(year.x + 80, year.y + 60)  # the list of weeks
        desktop.key("Tab", "ctrl+a")  # into "С недели", all of it
        desktop.run("xdotool", "type", "--delay", "60", "11.01.2027")
        desktop.key("Tab", "Tab", "space")  # past the week to "Добавить"
        time.sleep(0.5)

        desktop.key("shift+Tab", "shift+Tab", "F4")  # back to the date, its calendar
        desktop.one_shown("the calendar", lambda w: w.popup and w.width > 150 and w.height > 120, 5.0)
        desktop.screenshot("school-year-calendar")
        desktop.key("Escape")
        wait_for("the calendar to close", lambda: not calendar_popups(desktop), 5.0)
        time.sleep(0.8)
        check(not program.boxes(), "Escape in the calendar asked about the dialog")
        program.dialog("Учебный год")

        for way in ("Escape", "the window's ×", "alt+F4"):
            year = program.dialog("Учебный год")
            desktop.run("xdotool", "windowactivate", "--sync", year.id, check_rc=False)
            time.sleep(0.3)
            if way == "the window's ×":
                desktop.click(*close_button(desktop, year))
            else:
                desktop.key(way)
            try:
                program.box(5.0)
            except Failure:
                raise Failure("%s closed the school year without asking" % way)
            desktop.screenshot("school-year-asks")
            desktop.key("Escape")  # "Отмена": back to the dialog
            wait_for("the box to close", lambda: not program.boxes())
            time.sleep(0.3)
            program.dialog("Учебный год", 3.0)
            check(program.read("nedelya.dat") == "2026-09-07 0\r\n",
                  "written after Отмена: %r" % program.read("nedelya.dat"))

        year = program.dialog("Учебный год")
        desktop.run("xdotool", "windowactivate", "--sync", year.id, check_rc=False)
        desktop.key("Escape")
        box = program.box(5.0)
        desktop.run("xdotool", "windowactivate", "--sync", box.id, check_rc=False)
        desktop.key("Return")  # "Сохранить", the default button
        wait_for("the school year to close", lambda: not desktop.shown(lambda w: w.name.startswith("Учебный год ")),
                 5.0)
        check(program.read("nedelya.dat") == "2026-09-07 0\r\n2027-01-11 0\r\n",
              "saved: %r" % program.read("nedelya.dat"))
    finally:
        program.stop()


SCENARIOS = {
    "started-elsewhere": started_elsewhere_saves_and_restores_in_its_folder,
    "mood-picture-lists": picture_lists_open_under_their_selectors,
    "error-box": error_box_does_not_stop_the_timers,
    "tray": tray_answers_while_a_box_or_dialog_is_open,
    "dialogs-side-by-side": dialogs_side_by_side_and_keys,
    "small-screen": settings_fit_a_small_screen,
    "widget-monitor": dialogs_open_on_the_widgets_monitor,
    "quit-unsaved": quitting_asks_about_unsaved_lessons,
    "placed-anew": a_dialog_placed_anew_keeps_its_popups_under_their_selectors,
    "widget-small-screen": small_screen_shows_the_widget,
    "screen-change": unplugged_monitor_gives_the_widget_to_the_other,
    "english": english_desktop_gets_english,
    "school-year-exits": school_year_asks_before_dropping_edits,
}
# Scenarios on a screen other than the usual 1280x800.
SCREENS = {"small-screen": (640, 480), "widget-monitor": (1920, 800), "widget-small-screen": (800, 600),
           "screen-change": (2560, 800)}
MONITORS = {"widget-monitor": [("A", 1280, 800, 0, 0), ("B", 640, 480, 1280, 0)]}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in SCENARIOS:
        print(__doc__)
        return 2
    scenario, binary, source_dir = sys.argv[1:]
    missing = [t for t in TOOLS + (["xrandr"] if scenario in MONITORS else []) + SCENARIO_TOOLS.get(scenario, []) if not shutil.which(t)]
    if missing:
        print("SKIPPED: no virtual desktop here (missing: %s)" % ", ".join(missing))
        return SKIP
    desktop = Desktop(source_dir, SCREENS.get(scenario), MONITORS.get(scenario))
    try:
        desktop.start()
        print("desktop %s" % desktop.display)
        SCENARIOS[scenario](desktop, binary)
    except Failure as failure:
        print("FAIL: %s" % failure)
        try:
            print("windows: %r" % desktop.windows())
        except Exception:  # noqa: BLE001 - the report above is what matters
            pass
        return 1
    finally:
        desktop.stop()
    print("PASS: " + scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
