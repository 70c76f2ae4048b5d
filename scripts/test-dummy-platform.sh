#!/usr/bin/env bash
# Builds the programs and every test against the dummy platform (Qt alone: no
# X11, XDG or D-Bus) and runs the tests: what differs per OS stays behind the
# platform interface, and the dummy implementation keeps building and working.
# The tests that need the Linux desktop (the XDG autostart entry, D-Bus
# notifications, the virtual desktop) are not part of such a build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DAYLOOM_DUMMY_BUILD_DIR:-build-dummy}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAYLOOM_PLATFORM=dummy >/dev/null
cmake --build "$build" --parallel "$(nproc)"
echo "== the tests against the dummy platform"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
