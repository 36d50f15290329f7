#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer, UndefinedBehaviorSanitizer
# and warnings as errors, and runs every test. The build folder is build/ci in the clone, or
# BALLCHAIN_BUILD_DIR when set (anywhere: .ci/run builds outside the clone).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/install-deps.sh
# The browser build's tools (emscripten, Chromium) are installed when possible; without them the
# browser build and its test (Web.*) are skipped and say so.
if bash tools/install-deps.sh tools/web-packages.txt; then
    bash tools/web.sh fetch  # what the browser build downloads; its tests then run offline
else
    echo "the browser build's tests will be skipped: its tools are not installed (see above)"
fi
build="${BALLCHAIN_BUILD_DIR:-build/ci}"
cmake --preset ci -B "$build"
cmake --build "$build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"

