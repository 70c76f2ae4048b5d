#!/usr/bin/env bash
# Download throughput of the updater's worker against curl -o, on the same
# loopback server, and the worker's peak memory for a small and a large file.
#
# usage: run_download_bench.sh BUILD_DIR [SIZE_MB] [ROUNDS]
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [SIZE_MB] [ROUNDS]}
size_mb=${2:-500}
rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
bench="$build/bench/updater/updater_download_bench"
server="$here/../../tests/updater/http_server.py"

work=$(mktemp -d)
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/served" "$work/out"
head -c $((size_mb * 1024 * 1024)) /dev/urandom > "$work/served/day.rar"
head -c $((5 * 1024 * 1024)) /dev/urandom > "$work/served/small.rar"

coproc SERVER { exec python3 "$server" "$work/served"; }
server_pid=$SERVER_PID
read -r port <&"${SERVER[0]}"
base="http://127.0.0.1:$port"

calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

seconds() { # command... -> elapsed seconds
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null
  end=$(date +%s.%N)
  calc "$end - $start"
}

curl_total=0
ours_total=0
for i in $(seq "$rounds"); do
  rm -f "$work/out/"*
  c=$(seconds curl -sS -o "$work/out/curl.rar" "$base/day.rar")
  rm -f "$work/out/"*
  o=$(seconds "$bench" "$base/day.rar" "$work/out/day.rar")
  cmp -s "$work/served/day.rar" "$work/out/day.rar" || { echo "downloaded file differs" >&2; exit 1; }
  printf 'round %d: curl %.3f s, worker %.3f s\n' "$i" "$c" "$o"
  curl_total=$(calc "$curl_total + $c")
  ours_total=$(calc "$ours_total + $o")
done
mb=$(calc "$size_mb * 1.048576")
printf 'curl:   %.0f MB/s\n' "$(calc "$mb * $rounds / $curl_total")"
printf 'worker: %.0f MB/s (%.0f %% of curl)\n' "$(calc "$mb * $rounds / $ours_total")" \
  "$(calc "100 * $curl_total / $ours_total")"

rm -f "$work/out/"*
echo "peak memory, 5 MB download:   $("$bench" "$base/small.rar" "$work/out/small.rar" | sed 's/.*maxrss_kB=//') kB"
echo "peak memory, $size_mb MB download: $("$bench" "$base/day.rar" "$work/out/day.rar" | sed 's/.*maxrss_kB=//') kB"
