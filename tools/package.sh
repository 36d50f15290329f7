#!/usr/bin/env bash
# Makes the game's Debian package (CPack): the programs, the assets, a desktop entry and an icon
# cut from the logo scene, with the packages it runs on as its dependencies.
#   bash tools/package.sh [BUILD [OUT]]
# Without BUILD it makes a release build in build/package first; OUT (default: BUILD) gets the
# .deb, whose path is the last line printed. Install it with: sudo apt install ./ballchain_*.deb
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-}"
if [ -z "$build" ]; then
    build=build/package
    cmake --preset release -B "$build" -DBALLCHAIN_TESTS=OFF -DBALLCHAIN_BENCH=OFF >/dev/null
    cmake --build "$build" --target ballchain ballchain-save
fi
out="${2:-$build}"
mkdir -p "$build/packaging" "$out"

# The icon: the logo scene's badge, cut from a screenshot of the first scene (under its own
# X server when there is no display; the GL driver's leaks in a sanitized build are not ours).
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shot=(env -u BALLCHAIN_ASSETS ASAN_OPTIONS=detect_leaks=0 "$build/src/ballchain" --screenshot "$scratch/logo.png" --size 896x896 --frames 20
    --mute --quiet --data-dir "$scratch/data")
if [ -n "${DISPLAY:-}" ]; then "${shot[@]}"; else xvfb-run -a "${shot[@]}"; fi
python3 tools/crop-png.py "$scratch/logo.png" "$build/packaging/ballchain.png" 318 248 256

cpack --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(find "$scratch/cpack" -maxdepth 1 -name 'ballchain_*.deb' | head -1)
[ -n "$deb" ] || { echo "cpack made no package:" >&2; cat "$scratch/cpack.log" >&2; exit 1; }
mv "$deb" "$out/"
echo "$out/$(basename "$deb")"
