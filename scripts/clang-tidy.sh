#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the root) over every source under src/ and
# tools/ in the build's compile_commands.json, over all cores. Prints every
# finding and fails on any. Run after the build: the sources include the
# generated moc, ui and version headers.
# Usage: scripts/clang-tidy.sh BUILD_DIR [FILE_REGEX]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [FILE_REGEX]}" && pwd)
filter=${2:-}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json" >&2; exit 2; }

# Our own sources only, each once (a file built into two targets is checked
# once); not the generated ones in the build folder. Each with its key: the
# file, every header of ours, the compile command, .clang-tidy and the
# clang-tidy it runs. A file whose key was checked clean before (on this
# machine, in any clone) is not checked again: the cache lives outside the
# clone, like ccache's, and any change to what the check reads makes a new key.
cache=${DAYLOOM_TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dayloom/clang-tidy}
mkdir -p "$cache"
mapfile -t listed < <(python3 - "$build/compile_commands.json" "$root" "$filter" "$("$tidy" --version)" "$build" <<'PY'
import hashlib, json, pathlib, re, sys
entries = json.load(open(sys.argv[1]))
root, pattern, version, build = sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
ours = re.compile(re.escape(root) + r"/(src|tools)/.*\.cpp$")
common = hashlib.sha256(version.encode())
common.update(pathlib.Path(root, ".clang-tidy").read_bytes())
# The generated headers (version.h, UpdateSettings.h) take their values from here.
common.update(pathlib.Path(root, "CMakeLists.txt").read_bytes())
for header in sorted(p for folder in ("src", "tools") for p in pathlib.Path(root, folder).rglob("*")
                     if p.suffix in (".h", ".in")):
    common.update(str(header.relative_to(root)).encode() + b"\0" + header.read_bytes())
commands = {}
for e in entries:
    commands.setdefault(e["file"], e.get("command") or " ".join(e.get("arguments", [])))
for path in sorted(commands):
    if ours.match(path) and (not pattern or re.search(pattern, path)):
        key = common.copy()
        # The same for any clone wherever it stands, its build folder included.
        command = commands[path].replace(build, "<build>").replace(root, "<root>")
        key.update(path[len(root):].encode() + b"\0" + command.encode() + b"\0" + pathlib.Path(path).read_bytes())
        print(path + "\t" + key.hexdigest())
PY
)
[ ${#listed[@]} -gt 0 ] || { echo "no sources under src/ or tools/ in $build" >&2; exit 2; }
files=()
keys=()
unchanged=0
for line in "${listed[@]}"; do
  if [ -e "$cache/${line#*$'\t'}" ]; then
    unchanged=$((unchanged + 1))
  else
    files+=("${line%%$'\t'*}")
    keys+=("${line#*$'\t'}")
  fi
done

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
# One clang-tidy per file, as many at once as there are cores; each writes its
# own report, so the findings come out whole and in the order of the files.
check_one() {
  local report
  report="$reports/$(echo "${1#"$root"/}" | tr / _)"
  "$tidy" -p "$build" --quiet "$1" >"$report.log" 2>&1 || touch "$report.failed"
}
export -f check_one
export tidy build root reports
start=$SECONDS
[ ${#files[@]} -eq 0 ] || printf '%s\0' "${files[@]}" | xargs -0 -n1 -P "$(nproc)" bash -c 'check_one "$1"' _

failed=0
for i in "${!files[@]}"; do
  f=${files[$i]}
  report="$reports/$(echo "${f#"$root"/}" | tr / _)"
  if [ ! -e "$report.failed" ]; then
    touch "$cache/${keys[$i]}"
  else
    failed=$((failed + 1))
    # The findings and their code, without clang-tidy's tally lines.
    grep -v -E '^[0-9]+ (warnings?|errors?) (generated|treated as errors)\.$' "$report.log" || true
  fi
done
echo "clang-tidy: ${#files[@]} files checked in $((SECONDS - start)) s, $failed with findings;" \
  "$unchanged unchanged since a clean check ($cache)"
[ "$failed" -eq 0 ]
