#!/usr/bin/env bash
# The template leaves the tree: installs the engine and the template from the build folder
# BUILD into a temporary prefix, builds examples/catch against that package in a folder of its
# own, and plays it headless from another folder, twice on one data folder. Fails, saying what
# is missing, when the package does not build the game or the game does not play.
#   bash tools/example-test.sh BUILD
set -euo pipefail
build=$(cd "${1:?usage: example-test.sh BUILD}" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ballchain-example.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" --component dev >"$work/install.log"
cmake -S "$root/examples/catch" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }

expect() {  # expect OUTPUT TEXT...: every TEXT is in OUTPUT
    local output=$1; shift
    for text in "$@"; do
        grep -qF -- "$text" <<<"$output" || { echo "no '$text' in:"; echo "$output"; exit 1; }
    done
}
cd "$work"
first=$("$work/build/catch" --seconds 25 --seed 1 --data-dir "$work/data" 2>&1) || { echo "$first"; exit 1; }
expect "$first" "level 1 starts" "catch: caught 5 of 5" "catch: level 1 won" "level 2 starts"
# The level number and the best catch (an encrypted save file beside the preferences) persist.
saves=$(find "$work/data" -maxdepth 1 -type f ! -name prefs.json | wc -l)
[ "$saves" -ge 1 ] || { echo "no save file in $work/data:"; ls -la "$work/data"; exit 1; }
second=$("$work/build/catch" --seconds 3 --data-dir "$work/data" 2>&1) || { echo "$second"; exit 1; }
expect "$second" "level 2 starts"
if grep -qF "level 1 starts" <<<"$second"; then echo "the second run started at level 1 again:"; echo "$second"; exit 1; fi
echo "examples/catch built on the installed package ($(du -sh "$work/prefix" | cut -f1)) and played"
