#!/usr/bin/env bash
# Docs step: plays every level of the build list 500 times on seeds 501-1000, which tuning does not
# use (ballchain --balance 501-1000), a few games at once, and renders
# the chart for the README as docs/balance.png (rsvg-convert, package librsvg2-bin). Not part of
# the tests. Usage: tools/balance-chart.sh [path/to/ballchain]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/release/src/ballchain}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
nice -n 10 "$program" --balance 501-1000 --jobs "${BALANCE_JOBS:-4}" --quiet --out "$out"
rsvg-convert -w 800 "$out/balance.svg" -o "$root/docs/balance.png"
cp "$out/balance.md" "$root/docs/balance.md"
echo "docs/balance.png and docs/balance.md written"
