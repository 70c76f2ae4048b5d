#!/usr/bin/env python3
"""On a real X server with a window manager: a second start of upgrade on the
same program folder brings the running updater's window to the front, over a
window that covered it, and leaves; one updater keeps running.
   raise_test.py UPGRADE_PROGRAM
Skipped (exit 77, said on stdout) when Xvfb, openbox, xdotool or xmessage is
missing."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

upgrade = sys.argv[1]
tools = ["Xvfb", "openbox", "xdotool", "xmessage", "xprop"]
missing = [t for t in tools if shutil.which(t) is None]
if missing:
    print("skipped: no " + ", ".join(missing))
    sys.exit(77)

started = []


def spawn(args, env, **kw):
    p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
    started.append(p)
    return p


def wait_for(what, check, timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("gave up waiting for " + what)


def out(args, env):
    r = subprocess.run(args, env=env, capture_output=True, text=True)
    return r.stdout.strip() if r.returncode == 0 else ""


def main():
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    # Xvfb picks a free display itself and tells which.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started.append(xvfb)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    assert number, "Xvfb gave no display"
    env["DISPLAY"] = ":" + number
    spawn(["openbox"], env)
    wait_for("the window manager", lambda: "window id" in out(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env))

    with tempfile.TemporaryDirectory() as folder:
        # The updater's lock and socket stay in this folder and go with it.
        env["TMPDIR"] = folder
        program = os.path.join(folder, "upgrade")
        shutil.copy(upgrade, program)
        with open(os.path.join(folder, "ver.v"), "w") as f:
            f.write("1.9.0")

        first = spawn([program], env, cwd=folder)
        wait_for("the updater's window", lambda: out(["xdotool", "search", "--onlyvisible", "--name", "^Upgrade"], env))
        spawn(["xmessage", "-geometry", "400x250+450+280", "a window over the updater"], env)
        cover = wait_for("the covering window", lambda: out(["xdotool", "search", "--name", "^xmessage$"], env))
        cover = cover.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", cover], env=env, capture_output=True)
        wait_for("the covering window in front", lambda: out(["xdotool", "getactivewindow"], env) == cover)

        second = subprocess.run([program], env=env, cwd=folder, capture_output=True, timeout=60)
        assert second.returncode == 0, "second start ended with %d" % second.returncode
        wait_for("the updater's window in front",
                 lambda: out(["xdotool", "getactivewindow", "getwindowname"], env).startswith("Upgrade"))
        assert first.poll() is None, "the first updater has gone"
        print("a second start brought the running updater to the front and left")


try:
    main()
finally:
    for p in reversed(started):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
