#!/usr/bin/env python3
"""The program folder of a release, unpacked from its tarball, on a desktop
that never had Qt: its programs run inside a private mount namespace whose
library folder holds only the desktop's base set (bare_system.py); the
virtual desktop (Xvfb, openbox, picom, trayer) and the tools that drive it run
outside.

    release_test.py SCENARIO SOURCE_DIR WORK_DIR

  folder  every ELF file resolves in the bare system, nothing of the base set
          is carried, run paths are relative; the widget starts and is seen,
          its launcher now names the unpacked folder and it has loaded Qt's
          Russian texts from the folder; "Проверить обновления" opens the
          updater's window
  update  the folder's updater installs release B from the loopback server;
          the widget started again is B's and its about box shows it
  libraries  the folder of a release A' (A with one more library and one more
          plugin, its manifest as the release script writes it) updates to a
          release C (B without that library and plugin, without one of B's
          own plugins, with a library of its own): the folder is then byte for
          byte C plus the student's files, and C's widget starts from it

WORK_DIR holds releases.json from make_releases.py. Exits 77 (SKIPPED) without
root, unshare or the desktop tools. DAYLOOM_SHOTS=DIR keeps the screenshots.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
import bare_system  # noqa: E402
from desktop_test import TOOLS, Desktop, Failure, check, wait_for  # noqa: E402

SKIP = 77
TRAY_UPDATE, TRAY_ABOUT = 7, 8  # "Проверить обновления", "О программе"
# Qt's Russian texts, carried by the folder; a .qm file starts with this.
QT_RUSSIAN = "translations/qtbase_ru.qm"
QM_MAGIC = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")


def elf_files(folder):
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    found.append(path)
    return sorted(found)


def unpack(tarball, parent):
    with tarfile.open(tarball) as t:
        tops = {m.name.split("/")[0] for m in t.getmembers()}
        check(tops == {"Dayloom"}, "the tarball's top folders: %r" % sorted(tops))
        t.extractall(parent)
    return os.path.join(parent, "Dayloom")


class Folder:
    """A program folder unpacked from a tarball; its programs run in the bare system."""

    def __init__(self, desktop, bare, tarball, parent):
        self.desktop, self.bare = desktop, bare
        self.path = unpack(tarball, parent)
        self.processes = []

    def file(self, name):
        return os.path.join(self.path, name)

    def read(self, name):
        try:
            with open(self.file(name), "rb") as f:
                return f.read()
        except OSError:
            return None

    def start_widget(self):
        log = open(os.path.join(os.path.dirname(self.path), "widget-%d.log" % len(self.processes)), "wb")
        p = subprocess.Popen(self.bare.command(self.file("Dayloom")), cwd=self.path,
                             env=self.bare.clean_env(self.desktop.env), stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(p)
        return p

    def stop_all(self):
        for p in self.processes:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        # The updater, started by the widget, is no child of ours.
        for w in self.desktop.windows("upgrade"):
            self.desktop.run("xdotool", "windowkill", w.id, check_rc=False)

    def logs(self):
        parent = os.path.dirname(self.path)
        return "\n".join(open(os.path.join(parent, n), errors="replace").read()
                         for n in sorted(os.listdir(parent)) if n.endswith(".log"))


# The widget's windows and its tray menu, as tests/desktop drives them.
def widget_window(desktop):
    return desktop.one_shown("the widget", lambda w: w.name.startswith("Form1"), 30.0)


def tray_icon(desktop):
    return desktop.one_shown("the tray icon", lambda w: w.width <= 48 and w.height <= 48 and w.y > 700, 60.0)


def choose(desktop, index):
    x, y = tray_icon(desktop).centre()
    for attempt in range(3):
        time.sleep(0.3)
        desktop.click(x, y, 3)
        try:
            wait_for("the tray menu", lambda: desktop.shown(lambda w: w.popup and w.width > 120 and w.height > 120),
                     3.0)
            break
        except Failure:
            if attempt == 2:
                raise
    desktop.key(*(["Down"] * (index + 1)), "Return")


def updater_window(desktop):
    return wait_for("the updater's window", lambda: (lambda ws: ws[0] if len(ws) == 1 else None)(
        [w for w in desktop.windows("upgrade") if w.viewable and w.name.startswith("Upgrade")]), 30.0)


def shot(desktop, path, name):
    desktop.run("import", "-window", "root", path)
    folder = os.environ.get("DAYLOOM_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        shutil.copy2(path, os.path.join(folder, name + ".png"))


def differing_pixels(before, after, window):
    """Pixels of the window's rectangle that differ between two screenshots."""
    crop = "%dx%d+%d+%d" % (window.width, window.height, window.x, window.y)
    r = subprocess.run(["compare", "-metric", "AE", "(", before, "-crop", crop, ")", "(", after, "-crop", crop, ")",
                        "null:"], capture_output=True, text=True)
    return int(float(r.stderr.split()[0]))


def about_box_picture(desktop, folder, work, name):
    choose(desktop, TRAY_ABOUT)
    about = desktop.one_shown("the about box", lambda w: w.name.startswith("О программе"), 15.0)
    time.sleep(1.0)
    path = os.path.join(work, name + ".png")
    shot(desktop, path, name)
    crop = os.path.join(work, name + "-box.png")
    desktop.run("convert", path, "-crop", "%dx%d+%d+%d" % (about.width, about.height, about.x, about.y), "+repage",
                crop)
    desktop.click(about.x + 178, about.y + 15)  # its close picture
    wait_for("the about box to close", lambda: not desktop.shown(lambda w: w.name.startswith("О программе")), 10.0)
    return crop


def folder_runs_on_a_bare_desktop(desktop, bare, releases, work):
    release = releases["a"]
    folder = Folder(desktop, bare, release["tarball"], os.path.join(work, "unpacked here"))
    try:
        # Every ELF file finds every library it loads, in the bare system.
        files = elf_files(folder.path)
        check(len(files) > 20, "only %d ELF files in the folder" % len(files))
        missing, listing = bare.unresolved(files)
        check(not missing, "libraries not found in the bare system: %r" % missing)
        with open(os.path.join(work, "loader-listing.txt"), "w") as f:
            f.write(listing)
        # The CSES module the widget loads at the first import or export is
        # one of those files, beside the programs where the widget looks.
        check(folder.file("dayloom-cses.so") in files, "no dayloom-cses.so beside the programs")

        # Nothing of the base set is carried; what a desktop may lack is.
        libs = sorted(os.listdir(folder.file("lib")))
        patterns = bare_system.base_patterns(desktop.source_dir)
        carried_base = [n for n in libs if any(p.match(n) for p in patterns)]
        check(not carried_base, "base libraries carried: %r" % carried_base)
        kept = set(bare.kept)
        check(not [n for n in libs if n in kept], "libraries of the base set's needs carried: %r"
              % [n for n in libs if n in kept])
        for wanted in ("libQt6Core.so.", "libQt6Gui.so.", "libQt6Widgets.so.", "libQt6Svg.so.", "libQt6XcbQpa.so.",
                       "libQt6DBus.so.", "libicuuc.so.", "libicudata.so.", "libcurl.so.", "libarchive.so.",
                       "libsodium.so.", "libssl.so.", "libcrypto.so.", "libxkbcommon.so.", "libxkbcommon-x11.so.",
                       "libxcb-icccm.so."):
            check(any(n.startswith(wanted) for n in libs), "no %s* in lib/" % wanted)
        for plugin in ("platforms/libqxcb.so", "imageformats/libqsvg.so", "iconengines/libqsvgicon.so",
                       "xcbglintegrations/libqxcb-glx-integration.so",
                       "platforminputcontexts/libcomposeplatforminputcontextplugin.so"):
            check(os.path.isfile(folder.file("plugins/" + plugin)), "no plugin " + plugin)
        for path in files:
            runpath = subprocess.run(["patchelf", "--print-rpath", path], capture_output=True, text=True).stdout.strip()
            check(all(p.startswith("$ORIGIN") for p in runpath.split(":") if p),
                  "%s has the run path %r" % (path, runpath))
        for name in ("Dayloom", "upgrade", "dayloom-release", "Dayloom.desktop", "Dayloom.png", "qt.conf",
                     "release.txt", "urok.dat", "smile.dat", "opt.dat", "poz.cfg", QT_RUSSIAN):
            check(os.path.exists(folder.file(name)), "no %s in the folder" % name)
        with open(folder.file(QT_RUSSIAN), "rb") as f:
            check(f.read(16) == QM_MAGIC, QT_RUSSIAN + " is no Qt translation")
        check("Translations = translations\n" in folder.read("qt.conf").decode(), "qt.conf: %r" % folder.read("qt.conf"))
        ver = open(os.path.join(release["folder"], "ver.txt"), "rb").read()
        check(folder.read("release.txt") == ver, "release.txt is not the release's ver.txt")
        check(ver.startswith(release["version"].encode() + b"\n") and b"\nserial 1\n" in ver,
              "ver.txt is not version %s, serial 1:\n%s" % (release["version"], ver.decode(errors="replace")))
        sums = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=release["folder"],
                              capture_output=True, text=True)
        check(sums.returncode == 0 and sums.stdout.count(": OK") == 3, "SHA256SUMS: " + sums.stdout + sums.stderr)

        # The update carries the same program files, and none of the student's.
        listing = subprocess.run(bare.command(folder.file("dayloom-release"), "list",
                                              os.path.join(release["folder"], "day.rar")),
                                 capture_output=True, text=True, env=bare.clean_env(os.environ))
        check(listing.returncode == 0, "dayloom-release list day.rar: " + listing.stderr)
        entries = set(listing.stdout.split("\n")) - {""}
        check("dayloom-cses.so" in entries, "day.rar lacks dayloom-cses.so")
        student = {"urok.dat", "smile.dat", "opt.dat", "poz.cfg", "zvonki.dat", "nedelya.dat", "ver.v", "release.txt"}
        check(not entries & student, "day.rar carries the student's files %r" % sorted(entries & student))
        check("Dayloom.desktop" not in entries, "day.rar carries a launcher naming the folder it was built in")
        for name in ("Dayloom", "upgrade", "dayloom-release", "qt.conf", "lib/libQt6Core.so.6",
                     "plugins/platforms/libqxcb.so", QT_RUSSIAN):
            check(name in entries, "day.rar lacks " + name)

        # The widget starts and is seen; its launcher follows the folder.
        before = os.path.join(work, "before.png")
        desktop.run("import", "-window", "root", before)
        widget_process = folder.start_widget()
        widget = widget_window(desktop)
        # In Russian (the test's C locale), Qt's own texts come from the folder's
        # file: the loaded translation stays mapped into the widget's memory.
        # (unshare and the shell exec the widget: the process is its own.)
        with open("/proc/%d/maps" % widget_process.pid) as f:
            maps = f.read()
        check(folder.file(QT_RUSSIAN) in maps,
              "the widget has not loaded %s; its translations:\n%s"
              % (folder.file(QT_RUSSIAN), "\n".join(line for line in maps.split("\n") if ".qm" in line)))
        time.sleep(1.5)
        after = os.path.join(work, "widget.png")
        shot(desktop, after, "release-widget-on-bare-desktop")
        changed = differing_pixels(before, after, widget)
        check(changed > widget.width * widget.height // 20,
              "only %d pixels of the widget's %dx%d differ from the empty desktop" % (changed, widget.width,
                                                                                      widget.height))
        check(folder.read("ver.v") == release["version"].encode(), "ver.v: %r" % folder.read("ver.v"))
        launcher = folder.read("Dayloom.desktop").decode()
        check("\nPath=%s\n" % folder.path in launcher,
              "the launcher does not name the folder:\n" + launcher)

        # "Проверить обновления" starts the folder's updater, in the same bare system.
        choose(desktop, TRAY_UPDATE)
        updater = updater_window(desktop)
        time.sleep(1.0)
        shot(desktop, os.path.join(work, "updater.png"), "release-updater-on-bare-desktop")
        check(updater.width > 100 and updater.height > 100, "the updater's window: %r" % updater)
    except Failure:
        print(folder.logs())
        raise
    finally:
        folder.stop_all()


def update_installs_a_newer_release(desktop, bare, releases, work):
    a, b = releases["a"], releases["b"]
    folder = Folder(desktop, bare, a["tarball"], os.path.join(work, "student"))
    served = os.path.join(work, "server")
    os.makedirs(served)
    for name in ("day.rar", "ver.txt"):
        shutil.copy2(os.path.join(b["folder"], name), served)
    log = os.path.join(work, "requests.log")
    open(log, "w").close()
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "updater", "http_server.py"), served, log,
                               str(releases["port"])], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline().strip()
        check(line == str(releases["port"]), "the loopback server did not start on port %s: %s"
              % (releases["port"], line or server.stderr.read()))
        widget_process = folder.start_widget()
        widget_window(desktop)
        check(folder.read("ver.v") == a["version"].encode(), "ver.v before: %r" % folder.read("ver.v"))
        old_about = about_box_picture(desktop, folder, work, "about-before")

        choose(desktop, TRAY_UPDATE)
        updater = updater_window(desktop)
        time.sleep(1.0)
        button = (updater.x + 18 + 75, updater.y + 114 + 12)  # "Проверить", then "Обновить"
        requests = lambda: open(log).read()  # noqa: E731
        desktop.click(*button)
        wait_for("the updater to fetch ver.txt", lambda: "/ver.txt" in requests(), 20.0)
        time.sleep(1.5)
        shot(desktop, os.path.join(work, "offer.png"), "release-update-offer")
        desktop.click(*button)
        wait_for("the updater to fetch day.rar", lambda: "/day.rar" in requests(), 20.0)
        wait_for("the new release to be installed",
                 lambda: folder.read("release.txt") == open(os.path.join(b["folder"], "ver.txt"), "rb").read(), 60.0)
        time.sleep(1.0)
        shot(desktop, os.path.join(work, "updated.png"), "release-updated")
        # The launcher the widget pointed at the folder still names it.
        check(("\nPath=%s\n" % folder.path).encode() in folder.read("Dayloom.desktop"),
              "the update replaced the launcher:\n" + folder.read("Dayloom.desktop").decode())
        # The student's files are theirs still.
        for name in ("urok.dat", "smile.dat", "opt.dat", "poz.cfg"):
            check(folder.read(name) is not None, "%s is gone" % name)

        # The widget started again is B's: it stamps B's version and its about box shows it.
        folder.stop_all()
        check(widget_process.poll() is not None, "the old widget still runs")
        wait_for("the old widget's windows to go", lambda: not desktop.shown(lambda w: w.name.startswith("Form1")),
                 10.0)
        folder.start_widget()
        widget_window(desktop)
        wait_for("ver.v with the new version", lambda: folder.read("ver.v") == b["version"].encode(), 10.0)
        new_about = about_box_picture(desktop, folder, work, "about-after")
        r = subprocess.run(["compare", "-metric", "AE", old_about, new_about, "null:"], capture_output=True, text=True)
        check(r.returncode == 1 and int(float(r.stderr.split()[0])) > 0,
              "the about box looks the same after the update (%s)" % r.stderr.strip())
    except Failure:
        print(folder.logs())
        raise
    finally:
        folder.stop_all()
        server.kill()
        server.wait()


def tree(folder, skip=()):
    """Every path below folder: kind, mode and content (or link target), for a byte-for-byte comparison."""
    out = {}
    for root, dirs, names in os.walk(folder):
        for name in dirs + names:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder)
            if rel.split("/")[0] in skip:
                continue
            st = os.lstat(path)
            if os.path.islink(path):
                out[rel] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                out[rel] = ("dir", st.st_mode & 0o777)
            else:
                with open(path, "rb") as f:
                    out[rel] = ("file", st.st_mode & 0o777, f.read())
    return out


def repack(tool, folder, out, tarball=None):
    """As scripts/release.sh does it: day.rar of the folder, and the folder's manifest."""
    subprocess.run([tool, "pack", folder, os.path.join(out, "day.rar")], check=True, capture_output=True)
    manifest = subprocess.run([tool, "manifest", os.path.join(out, "day.rar")], check=True,
                              capture_output=True).stdout
    with open(os.path.join(folder, ".dayloom.manifest"), "wb") as f:
        f.write(manifest)
    if tarball:
        with tarfile.open(tarball, "w:gz") as t:
            t.add(folder, arcname="Dayloom")


def update_takes_away_what_the_release_dropped(desktop, bare, releases, work):
    a, b = releases["a"], releases["b"]
    tool = os.path.join(os.path.dirname(a["folder"]), "build", "tools", "dayloom-release")
    check(os.access(tool, os.X_OK), "the release build's tool: " + tool)
    # A': A with a library and a plugin more, published as the release script publishes.
    a2 = unpack(a["tarball"], os.path.join(work, "a2"))
    libs = sorted(n for n in os.listdir(os.path.join(a2, "lib")) if n.endswith(".so") or ".so." in n)
    check(libs, "A carries libraries")
    shutil.copy2(os.path.join(a2, "lib", libs[0]), os.path.join(a2, "lib", "libdayloom-old-only.so.1"))
    os.makedirs(os.path.join(a2, "plugins", "dayloomold"))
    shutil.copy2(os.path.join(a2, "lib", libs[0]), os.path.join(a2, "plugins", "dayloomold", "libold.so"))
    os.makedirs(os.path.join(work, "a2out"))
    repack(tool, a2, os.path.join(work, "a2out"), os.path.join(work, "a2out", "a2.tar.gz"))
    # C: B without an image format plugin of its own, with a library of its own.
    c = unpack(b["tarball"], os.path.join(work, "c"))
    dropped = sorted(os.listdir(os.path.join(c, "plugins", "imageformats")))
    check(dropped, "B carries image format plugins")
    os.remove(os.path.join(c, "plugins", "imageformats", dropped[0]))
    shutil.copy2(os.path.join(c, "lib", libs[0]), os.path.join(c, "lib", "libdayloom-new-only.so.1"))
    served = os.path.join(work, "server")
    os.makedirs(served)
    repack(tool, c, served)
    with open(os.path.join(served, "ver.txt"), "wb") as f:
        f.write(subprocess.run([tool, "sign", releases["key"], b["version"], "3", os.path.join(served, "day.rar")],
                               check=True, capture_output=True).stdout)

    folder = Folder(desktop, bare, os.path.join(work, "a2out", "a2.tar.gz"), os.path.join(work, "student"))
    log = os.path.join(work, "requests.log")
    open(log, "w").close()
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "updater", "http_server.py"), served, log,
                               str(releases["port"])], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline().strip()
        check(line == str(releases["port"]), "the loopback server did not start: " + (line or server.stderr.read()))
        folder.start_widget()
        widget_window(desktop)
        # The student's own, beside the programs.
        with open(folder.file("lib/my-notes.txt"), "w") as f:
            f.write("mine")
        choose(desktop, TRAY_UPDATE)
        updater = updater_window(desktop)
        time.sleep(1.0)
        button = (updater.x + 18 + 75, updater.y + 114 + 12)
        requests = lambda: open(log).read()  # noqa: E731
        desktop.click(*button)
        wait_for("the updater to fetch ver.txt", lambda: "/ver.txt" in requests(), 20.0)
        time.sleep(1.5)
        desktop.click(*button)
        wait_for("release C to be installed",
                 lambda: folder.read("release.txt") == open(os.path.join(served, "ver.txt"), "rb").read(), 60.0)
        time.sleep(1.0)
        folder.stop_all()

        # Byte for byte C, and what is the student's or the updater's own.
        students = {"urok.dat", "smile.dat", "opt.dat", "poz.cfg", "zvonki.dat", "nedelya.dat", "ver.v",
                    "release.txt", "Dayloom.desktop", "rar", "ver.txt", "history"}
        got = tree(folder.path, skip=students)
        want = tree(c, skip=students)
        want["lib/my-notes.txt"] = got.get("lib/my-notes.txt")
        check(got.get("lib/my-notes.txt", ("",))[-1] == b"mine", "the student's own file in lib/ is kept")
        extra = sorted(set(got) - set(want))
        missing = sorted(set(want) - set(got))
        differ = sorted(k for k in set(got) & set(want) if got[k] != want[k])
        check(not extra and not missing and not differ,
              "the folder is not C: extra %r, missing %r, different %r" % (extra, missing, differ))
        # And C's widget runs from it on the bare desktop.
        folder.start_widget()
        widget_window(desktop)
        wait_for("ver.v with C's version", lambda: folder.read("ver.v") == b["version"].encode(), 15.0)
    except Failure:
        print(folder.logs())
        raise
    finally:
        folder.stop_all()
        server.kill()
        server.wait()


SCENARIOS = {"folder": folder_runs_on_a_bare_desktop, "update": update_installs_a_newer_release,
             "libraries": update_takes_away_what_the_release_dropped}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in SCENARIOS:
        print(__doc__)
        return 2
    scenario, source_dir, work_dir = sys.argv[1:]
    missing = [t for t in TOOLS + ["compare", "convert", "patchelf"] if not shutil.which(t)]
    if missing:
        print("SKIPPED: no virtual desktop here (missing: %s)" % ", ".join(missing))
        return SKIP
    reason = bare_system.why_not_available()
    if reason:
        print("SKIPPED: " + reason)
        return SKIP
    with open(os.path.join(work_dir, "releases.json")) as f:
        releases = json.load(f)
    work = tempfile.mkdtemp(prefix="dayloom-release-%s-" % scenario)
    bare = bare_system.BareSystem(source_dir)
    desktop = Desktop(source_dir)
    try:
        desktop.start()
        print("desktop %s; %d libraries in the bare system" % (desktop.display, len(bare.kept)))
        SCENARIOS[scenario](desktop, bare, releases, work)
    except Failure as failure:
        print("FAIL: %s" % failure)
        print("windows: %r" % desktop.windows())
        return 1
    finally:
        desktop.stop()
        bare.remove()
        shutil.rmtree(work, ignore_errors=True)
    print("PASS: " + scenario)
    return 0


if __name__ == "__main__":
    sys.exit(main())
