#!/usr/bin/env python3
"""What a desktop finds in the program folder: the icon at 48, 128 and 256 px
and as SVG in a hicolor layout, and AppStream metainfo that appstreamcli
validates, all named by the application id.
   desktop_metadata_test.py CMAKE BUILD_DIR SOURCE_DIR"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

cmake, build, source = sys.argv[1:4]
with open(os.path.join(source, "CMakeLists.txt")) as f:
    app_id = re.search(r'set\(DAYLOOM_APP_ID "([^"]+)"\)', f.read()).group(1)
assert re.fullmatch(r"[a-z][a-z0-9]*(\.[a-zA-Z][a-zA-Z0-9_]*){2,}", app_id), "not a reverse-DNS id: " + app_id

failures = []
with tempfile.TemporaryDirectory() as folder:
    subprocess.run([cmake, "--install", build, "--prefix", folder, "--component", "desktop"], check=True,
                   stdout=subprocess.DEVNULL)
    hicolor = os.path.join(folder, "share", "icons", "hicolor")
    for size in (48, 128, 256):
        png = os.path.join(hicolor, "%dx%d" % (size, size), "apps", app_id + ".png")
        try:
            with open(png, "rb") as f:
                head = f.read(24)
            assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
            width, height = struct.unpack(">II", head[16:24])
            assert (width, height) == (size, size), "%dx%d" % (width, height)
        except (OSError, AssertionError) as e:
            failures.append("%s: %s" % (png, e))
    svg = os.path.join(hicolor, "scalable", "apps", app_id + ".svg")
    if not os.path.isfile(svg) or b"<svg" not in open(svg, "rb").read(512):
        failures.append(svg + ": no SVG icon")
    metainfo = os.path.join(folder, "share", "metainfo", app_id + ".metainfo.xml")
    text = open(metainfo, encoding="utf-8").read() if os.path.isfile(metainfo) else ""
    if "<id>%s</id>" % app_id not in text or "%s.desktop</launchable>" % app_id not in text:
        failures.append(metainfo + ": not named by the application id")
    for screenshot in re.findall(r"<image>[^<]*/docs/([^<]+)</image>", text):
        if not os.path.isfile(os.path.join(source, "docs", screenshot)):
            failures.append("screenshot %s is not in docs/" % screenshot)
    if shutil.which("appstreamcli"):
        r = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
        if r.returncode != 0:
            failures.append("appstreamcli: " + r.stdout + r.stderr)
    else:
        print("note: no appstreamcli here; the metainfo's form is not validated")
for f in failures:
    print("FAIL: " + f)
print("FAILED" if failures else "icons and metainfo in place")
sys.exit(1 if failures else 0)
