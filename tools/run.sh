#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and starts it. Extra arguments go to
# the game (for example: --headless --level 5).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ballchain
exec ./build/release/src/ballchain "$@"
