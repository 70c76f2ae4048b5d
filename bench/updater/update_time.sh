#!/usr/bin/env bash
# Time from pressing the button to "installed" for an update of SIZE_MB in
# FILES files, against what the same work takes by hand: curl downloading
# day.rar, bsdtar -x unpacking it and a flush of the unpacked files to disk.
# Median of ROUNDS each (default 6), alternating. Target: at most 1.25 times.
# Each round also says where the updater's time went (the check, the
# download, then each step of the install), and the medians of those close.
#
# usage: update_time.sh BUILD_DIR [SIZE_MB] [FILES] [ROUNDS]
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR [SIZE_MB] [FILES] [ROUNDS]}" && pwd)
size_mb=${2:-200}
files=${3:-40}
rounds=${4:-6}
here=$(cd "$(dirname "$0")" && pwd)
bench="$build/bench/updater/updater_flow_bench"
tool="$build/tools/dayloom-release"
server="$here/../../tests/updater/http_server.py"
for f in "$bench" "$tool"; do
  [ -x "$f" ] || { echo "build updater_flow_bench and dayloom-release first ($f)" >&2; exit 1; }
done
command -v bsdtar >/dev/null || { echo "bsdtar is needed (libarchive-tools)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/var/tmp}/dayloom-update-time.XXXXXX")
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/served" "$work/release"
for i in $(seq "$files"); do
  head -c $((size_mb * 1024 * 1024 / files)) /dev/urandom >"$work/release/part$i.bin"
done
"$tool" pack "$work/release" "$work/served/day.rar" >/dev/null
key=$("$tool" keygen "$work/secret.key")

coproc SERVER { exec python3 "$server" "$work/served"; }
server_pid=$SERVER_PID
read -r port <&"${SERVER[0]}"
base="http://127.0.0.1:$port"

calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }
now() { date +%s.%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours=()
by_hand=()
phases_file="$work/phases"
: >"$phases_file"
for round in $(seq "$rounds"); do
  # Ours: a fresh program folder at 1.0.0, the release offered at a new serial.
  rm -rf "$work/program" && mkdir -p "$work/program"
  printf '1.0.0' >"$work/program/ver.v"
  "$tool" sign "$work/secret.key" 2.0.0 "$round" "$work/served/day.rar" >"$work/served/ver.txt"
  sync
  start=$(now)
  out=$(cd "$work/program" && QT_QPA_PLATFORM=offscreen "$bench" "$base" "$work/program" "$key" 2>&1)
  end=$(now)
  cmp -s "$work/release/part1.bin" "$work/program/part1.bin" || { echo "not installed: $out" >&2; exit 1; }
  ours+=("$(calc "$end - $start")")
  phases=$(printf '%s\n' "$out" | awk '$1 == "phase" { printf "%s %.3f  ", $2, $3 / 1000; print $2, $3 >> "'"$phases_file"'" }')

  # By hand: the same download, unpacking and flush.
  rm -rf "$work/hand" && mkdir -p "$work/hand/out"
  sync
  start=$(now)
  curl -sS -o "$work/hand/day.rar" "$base/day.rar"
  bsdtar -x -f "$work/hand/day.rar" -C "$work/hand/out"
  sync -f "$work/hand/out"/*
  end=$(now)
  by_hand+=("$(calc "$end - $start")")
  printf 'round %d: updater %s s, curl + bsdtar + flush %s s\n         phases (s): %s\n' "$round" "${ours[-1]}" \
    "${by_hand[-1]}" "$phases"
done
printf 'median of each phase (s):'
for name in $(awk '!seen[$1]++ { print $1 }' "$phases_file"); do
  printf ' %s %s' "$name" "$(awk -v n="$name" '$1 == n { print $2 / 1000 }' "$phases_file" | median)"
done
printf '\n'
o=$(printf '%s\n' "${ours[@]}" | median)
h=$(printf '%s\n' "${by_hand[@]}" | median)
printf 'median: updater %s s, by hand %s s, %s x (target <= 1.25)\n' "$o" "$h" "$(calc "$o / $h")"
