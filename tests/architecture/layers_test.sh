#!/bin/sh
# The layer rule on a small tree of two rooms: links down configure, a link
# up stops the configure and is named.
set -u
module=$1
fixture=$(dirname "$0")/fixture
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cmake -S "$fixture" -B "$work/down" -DDAYLOOM_LAYERS_MODULE="$module" >"$work/down.log" 2>&1; then
  cat "$work/down.log"; echo "FAIL: a link down was refused"; exit 1
fi
if cmake -S "$fixture" -B "$work/up" -DDAYLOOM_LAYERS_MODULE="$module" -DUPWARD=ON >"$work/up.log" 2>&1; then
  cat "$work/up.log"; echo "FAIL: a link up was let through"; exit 1
fi
if ! grep -q 'fixture_data (src/data) links fixture_ui (src/ui)' "$work/up.log"; then
  cat "$work/up.log"; echo "FAIL: the link up is not named"; exit 1
fi
echo "links down pass, the link up is named and stops the configure"
