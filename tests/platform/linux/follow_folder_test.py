#!/usr/bin/env python3
"""A program folder that is copied or moved: at its start the widget rewrites
the folder's own Dayloom.desktop, and the autostart entry when autostart is
chosen and registered, where they name another folder; entries that name the
folder already, and an autostart entry the student has switched off in
opt.dat, are left as they are.
   follow_folder_test.py DAYLOOM_BINARY SOURCE_DIR
Runs the widget on Qt's offscreen platform."""
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

binary, source = sys.argv[1], sys.argv[2]
DEFAULTS = os.path.join(source, "resources", "defaults")
# The application id, as the build has it.
with open(os.path.join(source, "CMakeLists.txt")) as f:
    APP_ID = re.search(r'set\(DAYLOOM_APP_ID "([^"]+)"\)', f.read()).group(1)
OPT_YES = "4219135 4219135 16777215 5953279 16777215 16777215 60 0 230 0 0"
OPT_NO = OPT_YES[:-1] + "1"


def entry_for(folder, autostart=False):
    """An entry as the install (or the autostart registration) writes it."""
    text = "[Desktop Entry]\nType=Application\nName=Dayloom\n"
    text += 'Exec="%s/Dayloom"%s\nPath=%s\n' % (folder, " Dayloom" if autostart else "", folder)
    if not autostart:
        text += "Icon=%s/Dayloom.png\n" % folder
    text += "Terminal=false\n"
    if autostart:
        text += "X-GNOME-Autostart-enabled=true\n"
    return text


def keys(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line:
                key, _, value = line.rstrip("\n").partition("=")
                values[key] = value.replace("\\s", " ").replace("\\\\", "\\")
    return values


def make_folder(parent, name, opt):
    folder = os.path.join(parent, name)
    os.makedirs(folder)
    shutil.copy2(binary, os.path.join(folder, "Dayloom"))
    for data in ("poz.cfg", "smile.dat", "urok.dat"):
        shutil.copy2(os.path.join(DEFAULTS, data), folder)
    with open(os.path.join(folder, "opt.dat"), "w") as f:
        f.write(opt)
    with open(os.path.join(folder, "Dayloom.png"), "wb") as f:
        f.write(b"png")
    with open(os.path.join(folder, "Dayloom.desktop"), "w") as f:
        f.write(entry_for(folder))
    os.chmod(os.path.join(folder, "Dayloom.desktop"), 0o755)
    return folder


def run_widget(folder, config):
    """Starts the folder's widget, waits until it has got past its start
    (the version stamp is written once the window exists), and stops it."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=config, LC_ALL="C.UTF-8")
    stamp = os.path.join(folder, "ver.v")
    if os.path.exists(stamp):
        os.remove(stamp)
    log = open(os.path.join(folder, "widget.log"), "wb")
    p = subprocess.Popen([os.path.join(folder, "Dayloom")], cwd=folder, env=env, stdout=log, stderr=subprocess.STDOUT)
    try:
        end = time.monotonic() + 20
        while not os.path.exists(stamp):
            assert p.poll() is None, "the widget ended: " + open(log.name, errors="replace").read()
            assert time.monotonic() < end, "the widget never wrote ver.v"
            time.sleep(0.05)
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return open(log.name, errors="replace").read()


def check_names(path, folder, autostart):
    if shutil.which("desktop-file-validate"):
        r = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        assert r.returncode == 0 and not r.stdout.strip(), "%s: %s" % (path, r.stdout + r.stderr)
    values = keys(path)
    assert values["Path"] == folder, "%s: Path=%r, not %r" % (path, values["Path"], folder)
    args = shlex.split(values["Exec"])
    assert args[0] == folder + "/Dayloom", "%s: Exec=%r" % (path, values["Exec"])
    assert args[1:] == (["Dayloom"] if autostart else []), "%s: Exec=%r" % (path, values["Exec"])
    if not autostart:
        assert values["Icon"] == folder + "/Dayloom.png", "%s: Icon=%r" % (path, values.get("Icon"))
        assert os.stat(path).st_mode & 0o111 == 0o111, "%s lost its run permission" % path


def snapshot(path):
    st = os.stat(path)
    return st.st_ino, st.st_mtime_ns, open(path, "rb").read()


failures = []
with tempfile.TemporaryDirectory(prefix="dayloom-follow-") as tmp:
    # Each case: opt.dat's choice, whether an autostart entry exists, and
    # whether the folder is a copy (its entries still name the original).
    cases = [
        ("copied, autostart chosen and registered", OPT_YES, True, True, False),
        ("copied, autostart switched off in opt.dat", OPT_NO, True, True, False),
        ("copied, autostart chosen but not registered", OPT_YES, False, True, False),
        ("in place, entries name the folder already", OPT_YES, True, False, False),
        ("in place, registered by a version before the application id", OPT_YES, True, False, True),
    ]
    for number, (name, opt, registered, copied, legacy) in enumerate(cases):
        case_dir = os.path.join(tmp, "case %d" % number)
        config = os.path.join(case_dir, "config")
        autostart = os.path.join(config, "autostart", APP_ID + ".desktop")
        legacy_entry = os.path.join(config, "autostart", "Dayloom.desktop")
        registered_at = legacy_entry if legacy else autostart
        original = make_folder(case_dir, "Dayloom", opt)
        folder = original
        if copied:
            folder = os.path.join(case_dir, "copy of Dayloom")
            shutil.copytree(original, folder, symlinks=True)
        if registered:
            os.makedirs(os.path.dirname(autostart))
            with open(registered_at, "w") as f:
                f.write(entry_for(original, autostart=True))
        original_entry = snapshot(os.path.join(original, "Dayloom.desktop"))
        autostart_before = snapshot(registered_at) if registered else None
        launcher_before = snapshot(os.path.join(folder, "Dayloom.desktop"))
        try:
            log = run_widget(folder, config)
            launcher = os.path.join(folder, "Dayloom.desktop")
            check_names(launcher, folder, autostart=False)
            if not copied:
                assert snapshot(launcher) == launcher_before, "an entry that names the folder was rewritten"
            else:
                assert snapshot(os.path.join(original, "Dayloom.desktop")) == original_entry, \
                    "the original folder's entry changed"
            if legacy:
                # Under the application id now, and only there: it starts once.
                assert not os.path.exists(legacy_entry), "the old autostart entry stayed"
                check_names(autostart, folder, autostart=True)
            elif not registered:
                assert not os.path.exists(autostart), "an autostart entry was made"
            elif opt == OPT_YES:
                check_names(autostart, folder, autostart=True)
                assert keys(autostart).get("X-GNOME-Autostart-enabled") == "true"
                if not copied:
                    assert snapshot(autostart) == autostart_before, "an autostart entry naming the folder was rewritten"
            else:
                assert snapshot(autostart) == autostart_before, "an autostart entry switched off was touched"
            print("ok: " + name)
        except AssertionError as e:
            failures.append("%s: %s" % (name, e))
            print("FAIL: %s: %s\n%s" % (name, e, log if "log" in dir() else ""))

sys.exit(1 if failures else 0)
