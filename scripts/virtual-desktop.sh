#!/usr/bin/env bash
# A virtual desktop for looking at the windows without a screen: Xvfb with a
# window manager (openbox), a compositor (picom, so opacity shows), a tray
# (trayer) and a wallpaper (hsetroot).
#
# Sourced:   . scripts/virtual-desktop.sh
#            vd_start [NUMBER]   starts it on :NUMBER (default: the first free
#                                one from 90), exports DISPLAY and prints it
#            vd_stop             stops what vd_start started, by pid
# Called:    scripts/virtual-desktop.sh start [NUMBER]   prints the DISPLAY
#            (VD_SCREEN=640x480x24 for a screen of another size)
#            scripts/virtual-desktop.sh stop :NUMBER

VD_PIDS=()
VD_LOGS=

vd_free_number() {
  local n=${1:-90}
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

vd_start() {
  local num=${1:-$(vd_free_number)}
  VD_LOGS=$(mktemp -d)
  export DISPLAY=":$num"
  # VD_SCREEN: another screen size (WIDTHxHEIGHTxDEPTH), for small screens.
  Xvfb "$DISPLAY" -screen 0 "${VD_SCREEN:-1280x800x24}" -noreset >"$VD_LOGS/xvfb.log" 2>&1 &
  local xvfb=$!
  VD_PIDS+=($xvfb)
  local i
  for i in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$num" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  # A server that is already there (another desktop took the number first)
  # makes ours exit, maybe only later on a loaded machine; its socket must not
  # be taken for ours. The lock file names the server that holds the number.
  local owner=
  for i in $(seq 50); do
    owner=$(tr -dc 0-9 <"/tmp/.X$num-lock" 2>/dev/null || true)
    [ -n "$owner" ] && break
    sleep 0.1
  done
  if [ ! -e "/tmp/.X11-unix/X$num" ] || [ "$owner" != "$xvfb" ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start on $DISPLAY (see $VD_LOGS/xvfb.log)" >&2
    vd_stop
    return 1
  fi
  hsetroot -add "#1e3c58" -add "#3f7f8f" -gradient 160 >/dev/null 2>&1 || true
  openbox >"$VD_LOGS/openbox.log" 2>&1 &
  VD_PIDS+=($!)
  sleep 0.5
  picom --backend xrender >"$VD_LOGS/picom.log" 2>&1 &
  VD_PIDS+=($!)
  trayer --edge bottom --align right --widthtype request --height 28 --tint 0x202020 \
    --transparent true --alpha 40 >"$VD_LOGS/trayer.log" 2>&1 &
  VD_PIDS+=($!)
  # A program started before the tray owns its selection may show its icon
  # late; wait for the owner (on a loaded machine this takes seconds).
  vd_wait_for_tray || echo "the tray did not come up on $DISPLAY (see $VD_LOGS/trayer.log)" >&2
  sleep 0.5
  echo "$DISPLAY"
}

vd_wait_for_tray() {
  command -v python3 >/dev/null || { sleep 1; return 0; }
  python3 - <<'PY'
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
tray = x.XInternAtom(d, b"_NET_SYSTEM_TRAY_S0", 0)
end = time.monotonic() + 20
while time.monotonic() < end:
    if x.XGetSelectionOwner(d, tray):
        sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
PY
}

vd_stop() {
  local i
  for ((i = ${#VD_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${VD_PIDS[$i]}" 2>/dev/null || true
  done
  for i in "${VD_PIDS[@]}"; do
    wait "$i" 2>/dev/null || true
  done
  VD_PIDS=()
  [ -n "$VD_LOGS" ] && rm -rf "$VD_LOGS"
  VD_LOGS=
}

# Run as a command: the started processes outlive this shell, so their pids
# go to a file that "stop" reads.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  pidfile() { echo "${TMPDIR:-/tmp}/dayloom-desktop-${1#:}.pids"; }
  case "${1:-}" in
    start)
      vd_start "${2:-}" >/dev/null
      { echo "$VD_LOGS"; printf '%s\n' "${VD_PIDS[@]}"; } >"$(pidfile "$DISPLAY")"
      echo "$DISPLAY"
      ;;
    stop)
      [ -n "${2:-}" ] || { echo "usage: $0 stop :NUMBER" >&2; exit 2; }
      file=$(pidfile "$2")
      [ -f "$file" ] || { echo "no desktop of ours on $2" >&2; exit 1; }
      { read -r logs; mapfile -t VD_PIDS; } <"$file"
      for ((i = ${#VD_PIDS[@]} - 1; i >= 0; i--)); do kill "${VD_PIDS[$i]}" 2>/dev/null || true; done
      rm -rf "$file" "$logs"
      ;;
    *)
      echo "usage: $0 start [NUMBER] | stop :NUMBER" >&2
      exit 2
      ;;
  esac
fi
