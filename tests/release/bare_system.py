"""A desktop that never had Qt, for the program folder of a release: a
private mount namespace (as root, with unshare) in which the system's library
folder holds only the base set every desktop has, and what that needs, and
Qt's plugin folder is empty. Programs run in it see nothing else there; the
virtual desktop and the test's own tools run outside it."""

import os
import re
import shutil
import subprocess
import tempfile

LIBDIR = "/usr/lib/x86_64-linux-gnu"
QT_PLUGINS = os.path.join(LIBDIR, "qt6", "plugins")
LOADER = "/lib64/ld-linux-x86-64.so.2"
# glibc's character set modules live in a folder of the library folder.
KEPT_FOLDERS = ("gconv",)


def why_not_available():
    """Why such a namespace cannot be made here, or None."""
    if os.geteuid() != 0:
        return "a private mount namespace needs root (unshare -m)"
    if not shutil.which("unshare") or not shutil.which("mount"):
        return "no unshare or mount"
    if not os.path.isdir(LIBDIR) or not os.path.exists(LOADER):
        return "no %s here" % LIBDIR
    r = subprocess.run(["unshare", "-m", "--", "mount", "-t", "tmpfs", "none", "/mnt"], capture_output=True, text=True)
    if r.returncode != 0:
        return "unshare -m is not allowed here: " + (r.stderr.strip() or "exit %d" % r.returncode)
    return None


def base_patterns(source_dir):
    patterns = []
    with open(os.path.join(source_dir, "packaging", "base-libraries.txt")) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                patterns.append(re.compile("^(%s)$" % line))
    return patterns


def needed(path):
    """The libraries a file loads, as name -> resolved path (ldd)."""
    out = subprocess.run(["ldd", path], capture_output=True, text=True).stdout
    found = {}
    for m in re.finditer(r"^\s*(\S+) => (/\S+)", out, re.M):
        found[m.group(1)] = m.group(2)
    return found


def base_set(source_dir):
    """Names in the library folder that stay: the base set and what it loads."""
    patterns = base_patterns(source_dir)
    keep = {}
    for name in os.listdir(LIBDIR):
        path = os.path.join(LIBDIR, name)
        if not os.path.isdir(path) and any(p.match(name) for p in patterns):
            keep[name] = path
    for name, path in list(keep.items()):
        for dep, dep_path in needed(path).items():
            keep.setdefault(dep, dep_path)
    return keep


class BareSystem:
    def __init__(self, source_dir):
        self.folder = tempfile.mkdtemp(prefix="dayloom-bare-lib-")
        self.kept = sorted(base_set(source_dir))
        for name in self.kept:
            source = os.path.join(LIBDIR, name)
            if not os.path.exists(source):
                continue  # the loader itself, found by its own path
            shutil.copy2(source, os.path.join(self.folder, name))
        for folder in KEPT_FOLDERS:
            if os.path.isdir(os.path.join(LIBDIR, folder)):
                shutil.copytree(os.path.join(LIBDIR, folder), os.path.join(self.folder, folder), symlinks=True)
        os.makedirs(os.path.join(self.folder, "qt6", "plugins"))

    def command(self, *args):
        """args run inside the namespace, with the bare library folder."""
        return ["unshare", "-m", "--", "sh", "-c", 'mount --bind "$0" "$1" && shift && exec "$@"',
                self.folder, LIBDIR] + list(args)

    def clean_env(self, env):
        env = dict(env)
        for name in ("LD_LIBRARY_PATH", "LD_PRELOAD", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        return env

    def unresolved(self, files):
        """file -> the loader's lines that say "not found", inside the namespace."""
        script = 'for f; do echo "== $f"; "%s" --list "$f" 2>&1; done' % LOADER
        out = subprocess.run(self.command("sh", "-c", script, "sh", *files), capture_output=True, text=True,
                             env=self.clean_env(os.environ)).stdout
        missing, current, listed = {}, None, set()
        for line in out.splitlines():
            if line.startswith("== "):
                current = line[3:]
                listed.add(current)
            elif "not found" in line or "No such file" in line:
                missing.setdefault(current, []).append(line.strip())
        for path in files:
            if path not in listed:
                missing[path] = ["never listed: " + out[-500:]]
        return missing, out

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)
