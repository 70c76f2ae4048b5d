#!/usr/bin/env python3
"""A FIFO where the install journal goes must not stop either program from
starting: each program, copied into a fresh program folder that holds a FIFO
named .dayloom-install.journal, starts (the widget writes its version stamp),
keeps running, holds the FIFO open nowhere, and leaves it in place.
   bad_journal_start_test.py DAYLOOM_PROGRAM UPGRADE_PROGRAM"""
import errno
import os
import shutil
import subprocess
import sys
import tempfile
import time

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED: " + what)


def fifo_has_reader(path):
    # Opening a FIFO to write without blocking fails with ENXIO unless some
    # process has it open to read, as a recovery blocked on it would.
    try:
        fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    except OSError as e:
        if e.errno == errno.ENXIO:
            return False
        raise
    os.close(fd)
    return True


def try_program(source, name, started_sign):
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "program")
        os.makedirs(os.path.join(folder, "rar"))
        program = os.path.join(folder, name)
        shutil.copy2(source, program)
        journal = os.path.join(folder, ".dayloom-install.journal")
        os.mkfifo(journal)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        p = subprocess.Popen([program], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            end = time.monotonic() + 30
            while time.monotonic() < end and p.poll() is None and not started_sign(folder):
                time.sleep(0.1)
            time.sleep(1)
            check(p.poll() is None, name + " keeps running")
            check(started_sign(folder), name + " got past its start")
            check(not fifo_has_reader(journal), name + " is not stuck reading the journal")
            check(os.path.exists(journal), name + " left the journal in place")
        finally:
            p.kill()
            _, err = p.communicate(timeout=10)
        check(b".dayloom-install.journal" in err, name + " says why it left the journal alone: " + err.decode(errors="replace"))


dayloom, upgrade = sys.argv[1], sys.argv[2]
# The widget writes its version stamp once its window is made.
try_program(dayloom, "Dayloom", lambda folder: os.path.exists(os.path.join(folder, "ver.v")))
# The updater shows nothing outside its window; that it is not reading the
# journal, and runs, is the sign.
try_program(upgrade, "upgrade", lambda folder: True)
print("FAILED" if failures else "both programs start")
sys.exit(1 if failures else 0)
