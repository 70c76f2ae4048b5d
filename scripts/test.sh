#!/usr/bin/env bash
# Installs what is needed (Debian 12), builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Every C++ file as .clang-format lays it out.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
build=${DAYLOOM_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDAYLOOM_BUILD_BENCH=ON -DDAYLOOM_BUILD_PREVIEWS=ON
cmake --build "$build" --parallel "$(nproc)"
# The checks of .clang-tidy over our sources; after the build, which makes
# the generated headers they include.
./scripts/clang-tidy.sh "$build"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
# The pure tests again against the dummy platform, so nothing OS-specific
# leaks out of src/platform.
./scripts/test-dummy-platform.sh
