#!/bin/sh
# Runs a test program as an unprivileged user (nobody) when the suite runs as
# the superuser, as CI does: the superuser passes every permission check, so
# the cases that show what a refused file does would only skip. A case that
# skips all the same fails here.
#   unprivileged.sh PROGRAM [ARGUMENT...]
set -u
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv (util-linux) is needed to drop the superuser's rights"; exit 1; }
  set -- setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
fi
out=$(cd /tmp && HOME=/tmp "$@" 2>&1)
status=$?
printf '%s\n' "$out"
if printf '%s\n' "$out" | grep -q 'SKIPPED \]\|^SKIP'; then
  echo "a permission case skipped: it must run here"
  exit 1
fi
exit $status
