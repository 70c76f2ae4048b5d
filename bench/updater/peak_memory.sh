#!/usr/bin/env bash
# Peak memory of the updater's window through a check and an install against
# a loopback server that sends too much: an endless one-line ver.txt, one that
# announces 3 GiB, a signed ver.txt with 400 MB after it, endless headers, an
# archive that never announces its length and outgrows the limit, and a large
# archive just under the limit that is downloaded, hashed and refused by the
# unpacking. The target is under 64 MB in every case.
#
# usage: peak_memory.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bench="$build/bench/updater/updater_flow_bench"
tool="$build/tools/dayloom-release"
server="$here/../../tests/updater/http_server.py"

work=$(mktemp -d)
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/served" "$work/program"
printf '1.9.0' > "$work/program/ver.v"
key=$("$tool" keygen "$work/secret.key")

coproc SERVER { exec python3 "$server" "$work/served"; }
server_pid=$SERVER_PID
read -r port <&"${SERVER[0]}"
base="http://127.0.0.1:$port"

run() { # name base-suffix
  rm -f "$work/program/"{ver.txt,day.rar,release.txt}
  rm -rf "$work/program/rar"
  local out
  out=$(cd "$work/program" && QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$bench" "$base$2" "$work/program" "$key" 2>&1)
  local rss
  rss=$(grep 'Maximum resident set size' <<<"$out" | awk '{print $6}')
  printf '%-44s peak %6.1f MB  | %s\n' "$1" "$(awk "BEGIN{print $rss/1024}")" \
    "$(grep -E '^(check|message):' <<<"$out" | tr '\n' ' ')"
}

printf '2.0.0' > "$work/served/ver.txt"
run "endless one-line ver.txt" /endless
run "ver.txt announcing 3 GiB" /announce
run "endless headers" /headers

truncate -s 400M "$work/served/day.rar"
"$tool" sign "$work/secret.key" 2.0.0 5 "$work/served/day.rar" > "$work/served/ver.txt"
cp "$work/served/ver.txt" "$work/signed.txt"
head -c $((400 * 1024 * 1024)) /dev/zero | tr '\0' 'x' >> "$work/served/ver.txt"
run "signed ver.txt + 400 MB after it" ""

cp "$work/signed.txt" "$work/served/ver.txt"
run "400 MB archive, downloaded and hashed" ""

truncate -s 700M "$work/served/day.rar"
"$tool" sign "$work/secret.key" 2.0.0 6 "$work/served/day.rar" > "$work/served/ver.txt"
run "700 MB archive, length never announced" /unannounced
