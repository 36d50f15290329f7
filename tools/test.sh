#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer, UndefinedBehaviorSanitizer
# and warnings as errors, and runs every test.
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
cmake --preset ci
cmake --build --preset ci
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset ci -j "$(nproc)"

