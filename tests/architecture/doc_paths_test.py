#!/usr/bin/env python3
"""Every path of the tree that the README, docs/ and the code's comments name
exists: a page or a comment that names a file which has moved away sends its
reader nowhere."""
import itertools
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
pages = [root / "README.md", *sorted((root / "docs").rglob("*.md"))]
# `src/widget/WidgetWindow.{h,cpp}`, `tests/desktop/`, `scripts/run.sh`
named = re.compile(r"`((?:src|tests|tools|scripts|cmake|packaging|resources|bench|fuzz)/[^`\s]*)`")


def expand(path):
    braces = re.search(r"\{([^}]*)\}", path)
    if not braces:
        return [path]
    head, tail = path[: braces.start()], path[braces.end():]
    return list(itertools.chain.from_iterable(expand(head + alt + tail) for alt in braces.group(1).split(",")))


# In code, a path stands bare: "(src/ui/ErrorReporter.h)". Not after "$" or
# "/" ("$src/scripts/x.sh" is a variable's folder), and a generated file may
# be named by its template's name without ".in".
bare = re.compile(r"(?<![$/\w{])((?:src|tests|tools|scripts|cmake|packaging|resources|bench|fuzz)/"
                  r"[A-Za-z0-9_/.{},-]+\.(?:h|cpp|cmake|py|sh|md|txt))\b")
code = [p for folder in ("src", "tools", "tests", "scripts", "cmake", "packaging", "bench", "fuzz")
        for p in sorted((root / folder).rglob("*"))
        if p.is_file() and (p.suffix in (".h", ".cpp", ".cmake", ".py", ".sh", ".in") or p.name == "CMakeLists.txt")]
code.append(root / "CMakeLists.txt")


def exists(path):
    return (root / path).exists() or (root / (path + ".in")).exists()


missing = []
for page in code:
    for number, line in enumerate(page.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        for match in bare.finditer(line):
            for path in expand(match.group(1)):
                if not exists(path):
                    missing.append(f"{page.relative_to(root)}:{number}: {path}")
for page in pages:
    for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
        for match in named.finditer(line):
            for path in expand(match.group(1).split("::")[0].rstrip(".,:;")):
                if "*" in path or "<" in path:
                    continue
                if not exists(path):
                    missing.append(f"{page.relative_to(root)}:{number}: {path}")
if missing:
    print("Paths named in the docs that are not in the tree:")
    print("\n".join(missing))
    sys.exit(1)
print(f"every path named in {len(pages)} pages and {len(code)} files of code exists")
