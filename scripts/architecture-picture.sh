#!/usr/bin/env bash
# Draws docs/architecture.svg from the build's own target graph: CMake's
# --graphviz output of BUILD_DIR, our targets only, grouped by room, tests,
# benchmarks and outside libraries left out. Needs Graphviz's dot (Debian:
# graphviz). Run it again whenever a library or a link changes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$build/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
OPTIONS
(cd "$build" && cmake --graphviz="$work/targets.dot" . >/dev/null)
python3 - "$work/targets.dot" "$build/CMakeFiles/TargetDirectories.txt" "$PWD" >"$work/rooms.dot" <<'PY'
import re, sys
dot, dirs, root = sys.argv[1:]
rooms = ["io", "data", "i18n", "archive", "art", "platform", "install", "ui",
         "updater", "exchange", "dialogs", "widget", "tools"]
room_of = {}
for line in open(dirs):
    m = re.search(r"/(src/([^/]+)|tools)/CMakeFiles/([^/]+)\.dir$", line.strip())
    if m:
        room_of[m.group(3)] = m.group(2) or "tools"
names, edges = {}, set()
for line in open(dot):
    m = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line)
    if m:
        names[m.group(1)] = m.group(2)
    m = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
    if m:
        edges.add((m.group(1), m.group(2)))
ours = {n: t for n, t in names.items() if t in room_of and not t.endswith("_autogen") and "_resources_" not in t
        and not t.startswith(("dayloom_platform_dummy", "dayloom-art-sheet"))}
print("digraph rooms {")
print('  rankdir=TB; newrank=true; ranksep=0.35; node [shape=box, fontname="DejaVu Sans", fontsize=10]; '
      'edge [color="#667788", arrowsize=0.6];')
for room in rooms:
    members = [n for n, t in ours.items() if room_of[t] == room]
    if not members:
        continue
    label = "tools" if room == "tools" else "src/" + room
    print(f'  subgraph "cluster_{room}" {{ label="{label}"; style=rounded; color="#99aabb"; fontname="DejaVu Sans";')
    for n in sorted(members, key=lambda n: ours[n]):
        # Programs filled, libraries plain.
        fill = "" if ours[n].startswith("dayloom_") else ', style=filled, fillcolor="#e8eef8"'
        print(f'    {n} [label="{ours[n]}"{fill}];')
    print("  }")
for a, b in sorted(edges):
    if a in ours and b in ours and a != b:
        print(f"  {a} -> {b};")
print("}")
PY
dot -Tsvg "$work/rooms.dot" -o docs/architecture.svg
dot -Tpng -Gdpi=60 "$work/rooms.dot" -o "$build/architecture.png"
echo "docs/architecture.svg (a preview: $build/architecture.png)"
