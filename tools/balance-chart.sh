#!/usr/bin/env bash
# Docs step: plays every level of the build list 1000 times on seeds 501-1500, which tuning does
# not use (levels are tuned on seeds 1-500), a few games at once, and renders the chart for the
# README as docs/balance.png (rsvg-convert, package librsvg2-bin). Not part of the tests.
# Usage: tools/balance-chart.sh [path/to/ballchain]; SEEDS=A-B and TUNED=A-B name other ranges.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/release/src/ballchain}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
seeds="${SEEDS:-501-1500}"
tuned="${TUNED:-1-500}"
nice -n 10 "$program" --balance "$seeds" --jobs "${BALANCE_JOBS:-4}" --quiet --out "$out"
rsvg-convert -w 800 "$out/balance.svg" -o "$root/docs/balance.png"
{
    cat "$out/balance.md"
    echo
    echo "The levels are tuned on seeds $tuned (\`ballchain --balance $tuned\`); the games above are on seeds"
    echo "$seeds, which tuning does not use, so the table shows how the tuning holds on games it was not made on."
} >"$root/docs/balance.md"
echo "docs/balance.png and docs/balance.md written"
