#!/usr/bin/env python3
"""Builds the two releases the release tests share, with scripts/release.sh:
A (the sources' version, serial 1) and B (the same sources built as the next
version, serial 2), both with the update server at http://127.0.0.1:PORT and a
test key built in. The key, the port and the release build folder are kept
between runs, so a second run rebuilds only what changed.
   make_releases.py SOURCE_DIR WORK_DIR DAYLOOM_RELEASE_TOOL
Writes WORK_DIR/releases.json for the tests."""
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import time

source, work, tool = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
key = os.path.join(work, "secret.key")
if not os.path.exists(key):
    subprocess.run([tool, "keygen", key], check=True, stdout=subprocess.DEVNULL)

# The address is built into the programs. A port kept from an earlier run
# saves rebuilding them; one taken meanwhile by something else is replaced.
port_file = os.path.join(work, "port")


def free(port):
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
            return True
        except OSError:
            return False


port = int(open(port_file).read()) if os.path.exists(port_file) else 0
if not port or not free(port):
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    with open(port_file, "w") as f:
        f.write(str(port))

env = dict(os.environ)
env.setdefault("DAYLOOM_RELEASE_BUILD_DIR", os.path.join(work, "build"))
script = os.path.join(source, "scripts", "release.sh")
url = "http://127.0.0.1:%d" % port
releases = {"port": port, "key": key}
for name, serial in (("a", 1), ("b", 2)):
    out = os.path.join(work, name)
    shutil.rmtree(out, ignore_errors=True)
    args = [script, "--url", url, "--key", key, "--serial", str(serial)]
    if name == "b":
        # The next version: the last number of A's, one higher.
        numbers = releases["a"]["version"].split(".")
        numbers[-1] = str(int(numbers[-1]) + 1)
        args += ["--version", ".".join(numbers)]
    started = time.monotonic()
    subprocess.run(args + [out], check=True, env=env)
    tarballs = [f for f in os.listdir(out) if f.endswith("-linux-x86_64.tar.gz")]
    assert len(tarballs) == 1, tarballs
    version = re.match(r"Dayloom-(.+)-linux-x86_64\.tar\.gz$", tarballs[0]).group(1)
    releases[name] = {"folder": out, "tarball": os.path.join(out, tarballs[0]), "version": version,
                      "seconds": round(time.monotonic() - started, 1)}
    print("release %s: %s in %.0f s" % (name, version, releases[name]["seconds"]), flush=True)
# The newest release is what the tests update to: built last, so the build
# folder holds it; the build folder is not used after this.
with open(os.path.join(work, "releases.json"), "w") as f:
    json.dump(releases, f, indent=1)
