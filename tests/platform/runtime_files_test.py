#!/usr/bin/env python3
"""A FIFO in place of qt.conf, of a library in lib/ or of a plugin must not
hold either program before its first window: each program, copied into a
fresh program folder holding one such FIFO, ends within seconds, names the
file on standard error, and never opened the FIFO.
   runtime_files_test.py DAYLOOM_PROGRAM UPGRADE_PROGRAM"""
import errno
import os
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what)


def fifo_has_reader(path):
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    except OSError as e:
        if e.errno == errno.ENXIO:
            return False
        raise
    os.close(fd)
    return True


def try_program(source, name, fifo_name):
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "program")
        os.makedirs(folder)
        program = os.path.join(folder, name)
        shutil.copy2(source, program)
        fifo = os.path.join(folder, fifo_name)
        os.makedirs(os.path.dirname(fifo), exist_ok=True)
        os.mkfifo(fifo)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        p = subprocess.Popen([program], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            _, err = p.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            check(not fifo_has_reader(fifo), "%s with %s: not stuck reading it" % (name, fifo_name))
            p.kill()
            _, err = p.communicate(timeout=10)
            check(False, "%s with %s: ends by itself" % (name, fifo_name))
        check(p.returncode == 1, "%s with %s: exit 1, not %s" % (name, fifo_name, p.returncode))
        check(fifo_name.encode() in err, "%s names %s: %s" % (name, fifo_name, err.decode(errors="replace")))


dayloom, upgrade = sys.argv[1], sys.argv[2]
for fifo_name in ("qt.conf", "lib/libxcb-cursor.so.0", "plugins/platforms/libqoffscreen.so"):
    try_program(dayloom, "Dayloom", fifo_name)
    try_program(upgrade, "upgrade", fifo_name)
print("FAILED" if failures else "both programs say which file and end")
sys.exit(1 if failures else 0)
