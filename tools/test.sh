#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer, UndefinedBehaviorSanitizer
# and warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/install-deps.sh
# The browser build's tools (emscripten, Chromium) are installed when possible; without them the
# browser test is skipped and says so.
web_tools=1
bash tools/install-deps.sh tools/web-packages.txt || web_tools=0
cmake --preset ci
cmake --build --preset ci
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset ci -j "$(nproc)"

# The browser build, played in headless Chromium (tools/web.sh test).
if [ "$web_tools" = 1 ] && command -v emcc >/dev/null && command -v chromium >/dev/null; then
    bash tools/web.sh test
else
    echo "SKIPPED: the browser test needs emscripten and chromium (tools/web-packages.txt);" \
        "install them as root with: bash tools/install-deps.sh tools/web-packages.txt"
fi
