#!/usr/bin/env bash
# The Debian package of the build folder BUILD: its file list and declared dependencies, then
# unpacked into a temporary root and played headless from another folder, finding its assets
# under the root's /usr/share/ballchain.
#   bash tools/package-test.sh BUILD
set -euo pipefail
build=$(cd "${1:?usage: package-test.sh BUILD}" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ballchain-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

deb=$(bash "$root/tools/package.sh" "$build" "$work" | tail -1)
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/ballchain ./usr/bin/ballchain-save ./usr/share/ballchain/assets/build.json \
    ./usr/share/ballchain/assets/scenes/Logo.json ./usr/share/ballchain/fonts/font-atlas.bin \
    ./usr/share/applications/ballchain.desktop \
    ./usr/share/icons/hicolor/256x256/apps/ballchain.png; do
    grep -qxF -- "$file" <<<"$files" || { echo "the package has no $file:"; echo "$files"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for package in libsdl2-2.0-0 libepoxy0 libbullet3.24 libssl3 libstdc++6 fonts-dejavu-core; do
    grep -qxF "$package" <<<"$names" || { echo "the package does not depend on $package: $depends"; exit 1; }
done
grep -qx "Exec=ballchain" "$root/packaging/ballchain.desktop"

dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
run=$(env -u BALLCHAIN_ASSETS "$work/root/usr/bin/ballchain" --headless --seconds 3 --data-dir "$work/data" 2>&1) ||
    { echo "the unpacked game did not run:"; echo "$run"; exit 1; }
grep -qF "level 1 starts" <<<"$run" || { echo "the unpacked game did not reach level 1:"; echo "$run"; exit 1; }
echo "$(basename "$deb"): $(du -h "$deb" | cut -f1), $(wc -l <<<"$files") entries; plays from $work/root"
