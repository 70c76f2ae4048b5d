#!/usr/bin/env bash
# Shows that the Windows SDK works: cross-builds the programs in
# scripts/windows/smoke/ with cmake/windows/mingw-w64.cmake, puts the DLLs they
# load beside them and runs them under Wine: a GoogleTest program, a Qt Test
# program, a check of libcurl/libarchive/libsodium/yaml-cpp, and the Qt window
# with its tray icon on a virtual desktop, with a screenshot.
#
#   scripts/windows/smoke.sh [--sdk DIR] [--screenshot FILE.png]
# Without --sdk, scripts/windows/sdk-path.sh names the SDK (and builds it when
# the cache lacks it).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

sdk= screenshot=
while [ $# -gt 0 ]; do
  case "$1" in
    --sdk) sdk=$2; shift 2 ;;
    --screenshot) screenshot=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 [--sdk DIR] [--screenshot FILE.png]" >&2; exit 2 ;;
  esac
done
[ -n "$sdk" ] || sdk=$("$here/sdk-path.sh")

work=$(mktemp -d "${TMPDIR:-/tmp}/dayloom-windows-smoke.XXXXXX")
export PATH=$PATH:/usr/lib/wine # wine64 and wineserver on Debian
# A Wine prefix of its own; no Mono or Gecko installers on its first start.
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
desktop_started=
cleanup() {
  [ -z "$desktop_started" ] || vd_stop
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== building against $sdk"
nice cmake -S "$here/smoke" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows/mingw-w64.cmake" -DDAYLOOM_WINDOWS_SDK="$sdk" >"$work/configure.log" ||
  { cat "$work/configure.log"; exit 1; }
nice cmake --build "$work/build" -j "$(nproc)"

app=$work/app
mkdir -p "$app/platforms" "$app/styles"
cp "$work"/build/*.exe "$app/"
cp "$sdk/plugins/platforms/qwindows.dll" "$app/platforms/"
cp "$sdk/plugins/styles/qwindowsvistastyle.dll" "$app/styles/"
"$here/copy-dlls.sh" "$sdk" "$app" "$app"/*.exe "$app"/platforms/*.dll "$app"/styles/*.dll
echo "== deployed: $(cd "$app" && find . -type f | sort | tr '\n' ' ')"

# The virtual desktop first (Xvfb, a window manager, a compositor, a tray):
# Wine's desktop process starts with the prefix and keeps the DISPLAY it saw.
. "$root/scripts/virtual-desktop.sh"
vd_start >/dev/null
desktop_started=1

# One warm server for every run: each process then starts in a fraction of a
# second instead of seconds.
mkdir -p "$WINEPREFIX"
wineserver -p
start=$(date +%s.%N)
wine64 wineboot --init </dev/null >/dev/null 2>&1
echo "== Wine prefix made in $(echo "$(date +%s.%N) - $start" | bc) s"

failed=0
run() { # NAME.exe [ARG...]
  local start rc=0
  start=$(date +%s.%N)
  (cd "$app" && wine64 "$@" </dev/null) || rc=$?
  echo "== $1: exit $rc in $(echo "$(date +%s.%N) - $start" | bc) s"
  [ $rc -eq 0 ] || failed=1
}
run gtest_smoke.exe
# Qt Test writes to a console or a file; under Wine without a terminal, a file.
run qtest_smoke.exe -o qtest.txt,txt
cat "$app/qtest.txt"
run libs_smoke.exe

# The window program reports its style, platform and tray in a file once shown.
(cd "$app" && exec wine64 hello.exe 20000 hello.txt) </dev/null >"$work/hello.log" 2>&1 &
hello=$!
shown=
for _ in $(seq 150); do
  if [ -s "$app/hello.txt" ]; then shown=1; break; fi
  kill -0 "$hello" 2>/dev/null || break
  sleep 0.2
done
sleep 3 # the first paint and the tray icon's embedding
if [ -n "$shown" ]; then
  echo "== hello.exe: $(cat "$app/hello.txt")"
  if [ -n "$screenshot" ]; then
    mkdir -p "$(dirname "$screenshot")"
    import -window root "$screenshot"
    echo "== screenshot: $screenshot"
  fi
else
  echo "== hello.exe did not show its window:"
  cat "$work/hello.log"
  failed=1
fi
rc=0
wait "$hello" || rc=$?
echo "== hello.exe: exit $rc"
[ $rc -eq 0 ] || failed=1

if [ $failed -eq 0 ]; then echo "== all smoke programs ran"; else echo "== some smoke programs failed"; fi
exit $failed
