#!/usr/bin/env bash
# Docs step: plays every level of the build list 50 times (ballchain --balance 50) and renders
# the chart for the README as docs/balance.png (rsvg-convert, package librsvg2-bin). Not part of
# the tests. Usage: tools/balance-chart.sh [path/to/ballchain]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/release/src/ballchain}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$program" --balance 50 --out "$out"
rsvg-convert -w 800 "$out/balance.svg" -o "$root/docs/balance.png"
cp "$out/balance.md" "$root/docs/balance.md"
echo "docs/balance.png and docs/balance.md written"
