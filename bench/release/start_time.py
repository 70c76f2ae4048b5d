#!/usr/bin/env python3
"""Start of the release folder's widget against the system build's, on one
virtual desktop: the time from starting the program to its window being shown
(xdotool sees it mapped), each started RUNS times in turn in a folder of its
own with the default data files; prints the medians and their ratio.

    bench/release/start_time.py TARBALL SYSTEM_DAYLOOM [RUNS]

Also prints the tarball's size and the libraries its lib/ carries."""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tarfile
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "desktop"))
from desktop_test import Desktop  # noqa: E402

tarball, system_binary = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
work = tempfile.mkdtemp(prefix="dayloom-start-")
with tarfile.open(tarball) as t:
    t.extractall(work)
release_folder = os.path.join(work, "Dayloom")
system_folder = os.path.join(work, "system")
os.makedirs(system_folder)
shutil.copy2(system_binary, system_folder)
for name in ("opt.dat", "poz.cfg", "smile.dat", "urok.dat"):
    shutil.copy2(os.path.join(SOURCE, "resources", "defaults", name), system_folder)

libs = sorted(os.listdir(os.path.join(release_folder, "lib")))
size = os.path.getsize(tarball)
unpacked = sum(os.path.getsize(os.path.join(r, f)) for r, _, fs in os.walk(release_folder) for f in fs
               if not os.path.islink(os.path.join(r, f)))
print("tarball %s: %.1f MiB, unpacked %.1f MiB" % (os.path.basename(tarball), size / 2**20, unpacked / 2**20))
print("lib/ carries %d libraries:" % len(libs))
print("  " + " ".join(libs))

desktop = Desktop(SOURCE)
desktop.start()
env = dict(desktop.env)
for name in ("LD_LIBRARY_PATH", "QT_PLUGIN_PATH"):
    env.pop(name, None)


def start_once(folder):
    t0 = time.monotonic()
    p = subprocess.Popen([os.path.join(folder, "Dayloom")], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    while True:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1"], capture_output=True,
                             text=True, env=env).stdout.split()
        if out:
            elapsed = time.monotonic() - t0
            break
        if time.monotonic() - t0 > 20:
            raise SystemExit("the widget in %s never showed" % folder)
        time.sleep(0.005)
    p.send_signal(signal.SIGTERM)
    p.wait(10)
    time.sleep(0.5)
    return elapsed * 1000


try:
    times = {"release": [], "system": []}
    start_once(release_folder)  # the first start of each reads its files from disk
    start_once(system_folder)
    for _ in range(runs):
        times["release"].append(start_once(release_folder))
        times["system"].append(start_once(system_folder))
    med = {k: statistics.median(v) for k, v in times.items()}
    for k, v in times.items():
        print("%-8s start to shown window, ms: median %.0f (%s)" % (k, med[k], " ".join("%.0f" % x for x in v)))
    print("ratio release / system: %.2f" % (med["release"] / med["system"]))
finally:
    desktop.stop()
    shutil.rmtree(work, ignore_errors=True)
