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
# once); not the generated ones in the build folder.
mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" "$filter" <<'PY'
import json, re, sys
entries = json.load(open(sys.argv[1]))
root, pattern = sys.argv[2], sys.argv[3]
ours = re.compile(re.escape(root) + r"/(src|tools)/.*\.cpp$")
for path in sorted({e["file"] for e in entries}):
    if ours.match(path) and (not pattern or re.search(pattern, path)):
        print(path)
PY
)
[ ${#files[@]} -gt 0 ] || { echo "no sources under src/ or tools/ in $build" >&2; exit 2; }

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
printf '%s\0' "${files[@]}" | xargs -0 -n1 -P "$(nproc)" bash -c 'check_one "$1"' _

failed=0
for f in "${files[@]}"; do
  report="$reports/$(echo "${f#"$root"/}" | tr / _)"
  if [ -e "$report.failed" ]; then
    failed=$((failed + 1))
    # The findings and their code, without clang-tidy's tally lines.
    grep -v -E '^[0-9]+ (warnings?|errors?) (generated|treated as errors)\.$' "$report.log" || true
  fi
done
echo "clang-tidy: ${#files[@]} files in $((SECONDS - start)) s, $failed with findings"
[ "$failed" -eq 0 ]
