#!/usr/bin/env python3
"""The widget's see-through parts on real desktops, judged from screenshots:
the transparent parts of the window show the desktop behind it, and no text
of the start-up ("Загрузка") stays under what the refresh drew.

    see_through_test.py SCENARIO DAYLOOM_BINARY SOURCE_DIR

  xvfb   Xvfb with openbox and picom: with the compositor, after it stopped
         (the X shape takes over, live), and after it started again; then the
         menu beside the widget through a second start, "Dayloom --menu" and a
         left click on the tray icon.
  sway   headless sway (wlroots) with XWayland, run as an unprivileged user;
         sway ignores X shapes, so only alpha makes the widget see-through.
  sni    a StatusNotifierItem tray (a small watcher on the test's own session
         bus, as sway's bar has): the tray's ContextMenu and Activate calls
         open the menu.

Exits 77 (skipped, with the reason) where the desktop cannot start. Set
DAYLOOM_SHOTS to a folder to keep the screenshots there.
"""

import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_test import SKIP, TOOLS, Desktop, Failure, Program, check, wait_for  # noqa: E402

# Colours no start-up caption has: the start-up weekday is red, the other
# captions are black or white; the bottom rows (the progress bar with its
# black frame and white bevel) are left out of that check.
OPTIONS = "%d %d %d %d %d %d 60 0 255 0 1" % (0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x0080FF)
STARTUP_COLOURS = {(255, 0, 0), (255, 255, 255), (0, 0, 0)}
BAR_ROWS = 26
# The widget's left columns, where nothing is drawn with the default lessons
# on any day (a long weekday's outline and the week caption reach further).
LEFT_PART = 50


def pixels(png, x, y, width, height):
    """The RGB pixels of a part of a screenshot, row by row."""
    raw = subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage", "-depth", "8",
                          "rgb:-"], capture_output=True, check=True).stdout
    check(len(raw) == width * height * 3, "the screenshot holds the widget's area (%d bytes)" % len(raw))
    return [[tuple(raw[(r * width + c) * 3:(r * width + c) * 3 + 3]) for c in range(width)] for r in range(height)]


def close(a, b, tolerance=3):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def judge(what, shot, background, x, y, width, height):
    """background: a screenshot of the bare desktop, or one colour."""
    seen = pixels(shot, x, y, width, height)
    behind = pixels(background, x, y, width, height) if isinstance(background, str) else None
    drawn = 0
    for r in range(height):
        for c in range(width):
            bg = behind[r][c] if behind else background
            if c < LEFT_PART:
                check(close(seen[r][c], bg), "%s: the see-through part at %d,%d shows %r, the desktop %r"
                      % (what, c, r, seen[r][c], bg))
            elif not close(seen[r][c], bg):
                drawn += 1
                check(r >= height - BAR_ROWS or seen[r][c] not in STARTUP_COLOURS,
                      "%s: a pixel of a start-up caption at %d,%d: %r" % (what, c, r, seen[r][c]))
    check(drawn > 500, "%s: the widget drew %d pixels" % (what, drawn))
    check(drawn < (width - LEFT_PART) * height // 2, "%s: %d of the pixels drawn, an opaque box" % (what, drawn))


def keep(shot, name):
    folder = os.environ.get("DAYLOOM_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        shutil.copy(shot, os.path.join(folder, name + ".png"))


# ---- Xvfb ------------------------------------------------------------------

def x_shape_set(desktop, wid):
    info = desktop.run("xwininfo", "-shape", "-id", wid)
    return "Window shape extents" in info


def xvfb(source_dir, binary, work):
    desktop = Desktop(source_dir)
    desktop.start()
    program = Program(desktop, binary, {"opt.dat": OPTIONS, "poz.cfg": "600 200"})
    picom = None
    try:
        bare = os.path.join(work, "bare.png")
        desktop.run("import", "-window", "root", bare)
        program.start()
        widget = program.widget()
        wait_for("the first refresh", lambda: program.widget_window().height in (392, 257))
        time.sleep(1.5)
        widget = program.widget_window()
        area = (widget.x, widget.y, widget.width, widget.height)

        def look(name):
            shot = os.path.join(work, name + ".png")
            desktop.run("import", "-window", "root", shot)
            keep(shot, name)
            judge(name, shot, bare, *area)

        check(not x_shape_set(desktop, widget.id), "with a compositor the window has no X shape")
        look("xvfb-picom")

        # The compositor stops: the X shape takes over at once.
        pids = open(os.path.join(tempfile.gettempdir(), "dayloom-desktop-%s.pids" % desktop.display[1:])).read().split()
        os.kill(int(pids[3]), signal.SIGTERM)  # logs, Xvfb, openbox, picom, trayer
        wait_for("the X shape without a compositor", lambda: x_shape_set(desktop, widget.id), 10.0)
        time.sleep(0.5)
        look("xvfb-no-compositor")

        # And starts again: the shape goes, alpha alone cuts the window.
        picom = subprocess.Popen(["picom", "--backend", "xrender"], env=desktop.env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        wait_for("the shape to go with the compositor back", lambda: not x_shape_set(desktop, widget.id), 10.0)
        time.sleep(1.0)
        look("xvfb-picom-again")

        # The menu beside the widget: a second start, "--menu", the tray's left click.
        env = dict(desktop.env, XDG_CONFIG_HOME=program.path("config"))
        for how, args in (("a second start", []), ("--menu", ["--menu"])):
            subprocess.run([program.binary] + args, cwd=program.folder, env=env, timeout=20)
            menu = wait_for("the menu after " + how, lambda: (lambda m: m[0] if len(m) == 1 else None)(program.menu()))
            check(menu.y == widget.y and menu.x + menu.width <= widget.x + 110 + 2,
                  "%s: the menu %r stands beside the widget %r" % (how, menu, widget))
            if how == "--menu":
                shot = os.path.join(work, "menu.png")
                desktop.run("import", "-window", "root", shot)
                keep(shot, "xvfb-menu-beside-widget")
            desktop.key("Escape")
            wait_for("the menu to close", lambda: not program.menu())
        x, y = program.tray_icon().centre()
        desktop.click(x, y, 1)
        wait_for("the menu after a left click on the tray icon", lambda: program.menu(), 5.0)
        desktop.key("Escape")
        check(program.process.poll() is None, "the widget still runs")
    finally:
        program.stop()
        if picom:
            picom.terminate()
            picom.wait(5)
        desktop.stop()


# ---- sway --------------------------------------------------------------------

SWAY_BACKGROUND = (0x3F, 0x7F, 0x8F)


def sway(source_dir, binary, work):
    missing = [t for t in ("sway", "swaymsg", "Xwayland", "grim", "convert") if not shutil.which(t)]
    if missing:
        raise Skip("no headless sway here (missing: %s)" % ", ".join(missing))
    # sway runs as an ordinary user: root's own run goes through nobody.
    as_user = []
    uid = os.geteuid()
    if uid == 0:
        if not shutil.which("setpriv"):
            raise Skip("running as root and no setpriv to run sway as an unprivileged user")
        nobody = pwd.getpwnam("nobody")
        uid = nobody.pw_uid
        as_user = ["setpriv", "--reuid=%d" % uid, "--regid=%d" % nobody.pw_gid, "--clear-groups", "--"]
    os.chmod(work, 0o755)
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    folder = os.path.join(work, "program")
    os.mkdir(folder)
    shutil.copy2(binary, os.path.join(folder, "Dayloom"))
    for name in ("opt.dat", "poz.cfg", "smile.dat", "urok.dat"):
        shutil.copy2(os.path.join(source_dir, "resources", "defaults", name), os.path.join(folder, name))
    with open(os.path.join(folder, "opt.dat"), "w") as f:
        f.write(OPTIONS)
    with open(os.path.join(folder, "poz.cfg"), "w") as f:
        f.write("600 200")
    start = os.path.join(work, "start-widget.sh")
    with open(start, "w") as f:
        f.write("#!/bin/sh\ncd '%s' && exec ./Dayloom \"$@\" >>dayloom.log 2>&1\n" % folder)
    os.chmod(start, 0o755)
    config = os.path.join(work, "sway.conf")
    with open(config, "w") as f:
        f.write("output * resolution 1280x800 bg #%02x%02x%02x solid_color\n" % SWAY_BACKGROUND
                + "xwayland enable\ndefault_border none\nexec %s\n" % start)
    if as_user:
        for path in (runtime, folder, work):
            for root, dirs, files in os.walk(path):
                for name in dirs + files:
                    os.chown(os.path.join(root, name), uid, -1)
            os.chown(path, uid, -1)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_RUNTIME_DIR=runtime, HOME=work, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
               WLR_RENDERER="pixman", LC_ALL="C.UTF-8")
    # As some desktops set it for every program: the widget must still run, through XWayland.
    env["QT_QPA_PLATFORM"] = "wayland"
    log = open(os.path.join(work, "sway.log"), "wb")
    compositor = subprocess.Popen(as_user + ["sway", "-c", config], env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        socket = None
        end = time.monotonic() + 15
        while time.monotonic() < end and compositor.poll() is None:
            found = [n for n in os.listdir(runtime) if n.startswith("wayland-") and not n.endswith(".lock")]
            if found:
                socket = found[0]
                break
            time.sleep(0.1)
        if not socket:
            tail = open(os.path.join(work, "sway.log"), errors="replace").read()[-400:]
            raise Skip("headless sway did not start: %s" % tail.strip().replace("\n", " | "))
        env["WAYLAND_DISPLAY"] = socket

        def user(*args):
            if not env.get("SWAYSOCK"):
                env["SWAYSOCK"] = next((os.path.join(runtime, n) for n in os.listdir(runtime)
                                        if n.startswith("sway-ipc")), "")
            return subprocess.run(as_user + list(args), env=env, capture_output=True, text=True, timeout=20)

        def widget_rect():
            tree = user("swaymsg", "-t", "get_tree", "-r")
            if tree.returncode:
                return None
            stack = [json.loads(tree.stdout)]
            while stack:
                node = stack.pop()
                if (node.get("name") or "").startswith("Form1") and node.get("visible", True):
                    return node["rect"]
                stack += node.get("nodes", []) + node.get("floating_nodes", [])
            return None

        rect = wait_for("the widget on sway", widget_rect, 30.0)
        program_log = os.path.join(folder, "dayloom.log")
        time.sleep(3.0)  # the first refresh, and its paint
        rect = widget_rect()
        shot = os.path.join(work, "sway.png")
        result = user("grim", shot)
        check(result.returncode == 0, "grim: %s" % result.stderr.strip())
        keep(shot, "sway-xwayland")
        width, height = min(rect["width"], 273), min(rect["height"], 392)
        judge("sway", shot, SWAY_BACKGROUND, rect["x"], rect["y"], width, height)
        text = open(program_log, errors="replace").read()
        check(text.count("XWayland") == 1, "the log says once that it runs through XWayland: %r" % text)
    finally:
        compositor.terminate()
        try:
            compositor.wait(10)
        except subprocess.TimeoutExpired:
            compositor.kill()
            compositor.wait()


class Skip(Exception):
    pass


# The watcher a StatusNotifierItem host keeps on the session bus; Qt puts its
# tray icon there when it finds one with a host registered.
WATCHER = r"""
import sys
import dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
I = "org.kde.StatusNotifierWatcher"
class Watcher(dbus.service.Object):
    items = []
    @dbus.service.method(I, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        path = service if service.startswith("/") else "/StatusNotifierItem"
        name = sender if service.startswith("/") else service
        self.items.append(name + path)
        print(name + " " + path, flush=True)
    @dbus.service.method(I, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return self.GetAll(interface)[prop]
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0),
                "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s")}
    # Qt reads the properties through an interface it makes from this.
    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return ('<node><interface name="%s">'
                '<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>'
                '<method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>'
                '<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>'
                '<property name="ProtocolVersion" type="i" access="read"/>'
                '<property name="RegisteredStatusNotifierItems" type="as" access="read"/>'
                '</interface></node>') % I
name = dbus.service.BusName(I, bus)
Watcher(bus, "/StatusNotifierWatcher")
print("ready", flush=True)
GLib.MainLoop().run()
"""


def line_from(process, timeout):
    """The next line the process prints, or "" after timeout seconds."""
    import select
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    return process.stdout.readline() if ready else ""


def sni(source_dir, binary, work):
    system = "/usr/bin/python3"
    probe = subprocess.run([system, "-c", "import dbus, gi"], capture_output=True) if os.path.exists(system) else None
    if not probe or probe.returncode:
        raise Skip("no python3-dbus for the tray's watcher")
    desktop = Desktop(source_dir)
    desktop.start()
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=desktop.env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    desktop.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    watcher = subprocess.Popen([system, "-c", WATCHER], env=desktop.env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    program = Program(desktop, binary, {"poz.cfg": "600 200"})
    try:
        check(line_from(watcher, 10).strip() == "ready", "the watcher came up")
        program.start()
        program.widget()
        item = line_from(watcher, 15).split()
        check(len(item) == 2, "the widget registered its tray item: %r" % item)
        service, path = item
        for method in ("ContextMenu", "Activate"):
            desktop.run("dbus-send", "--session", "--type=method_call", "--dest=" + service, path,
                        "org.kde.StatusNotifierItem." + method, "int32:900", "int32:700")
            wait_for("the menu after the tray's %s call" % method, lambda: program.menu(), 5.0)
            desktop.key("Escape")
            wait_for("the menu to close", lambda: not program.menu())
        check(program.process.poll() is None, "the widget still runs")
    finally:
        program.stop()
        for p in (watcher, bus):
            p.terminate()
            p.wait(5)
        desktop.stop()


SCENARIOS = {"xvfb": xvfb, "sway": sway, "sni": sni}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in SCENARIOS:
        print(__doc__)
        return 2
    scenario, binary, source_dir = sys.argv[1:]
    missing = [t for t in TOOLS + ["convert"] if not shutil.which(t)]
    if scenario in ("xvfb", "sni") and missing:
        print("SKIPPED: no virtual desktop here (missing: %s)" % ", ".join(missing))
        return SKIP
    work = tempfile.mkdtemp(prefix="dayloom-see-through-")
    try:
        SCENARIOS[scenario](source_dir, binary, work)
    except Skip as skip:
        print("SKIPPED: %s" % skip)
        return SKIP
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        if not os.environ.get("DAYLOOM_KEEP_WORK"):
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("work folder kept: " + work)
    print("PASS: " + scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
