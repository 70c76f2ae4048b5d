#!/usr/bin/env bash
# Builds the pure libraries against the dummy platform (Qt alone, no X11, XDG
# or D-Bus) and runs their tests: what differs per OS stays behind the
# platform interface.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DAYLOOM_DUMMY_BUILD_DIR:-build-dummy}
targets=(data/test_data data/test_bell_data widget/test_dayview widget/test_bells
         updater/updater_version_test archive/archive_tests)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAYLOOM_PLATFORM=dummy >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]##*/}"
for t in "${targets[@]}"; do
  echo "== $t (dummy platform)"
  LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen "$build/tests/$t" --gtest_brief=1
done
