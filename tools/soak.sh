#!/usr/bin/env bash
# Soak: plays every level scene of the build list headless, in the sanitized build, for MINUTES
# minutes of game time in all (default 30), with scripted holds, and reports per level the
# sanitizer findings (goal 0), resident memory at the start and at the end (goal: flat) and the
# non-finite values that transforms refused (goal 0). Not part of the test command.
# Usage: bash tools/soak.sh [MINUTES]    (BALLCHAIN_SOAK_GAME=path runs that sanitized build
# instead of building the asan preset)
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
minutes="${1:-30}"
game="${BALLCHAIN_SOAK_GAME:-}"
if [ -z "$game" ]; then
    bash tools/install-deps.sh || exit 1
    cmake --preset asan >/dev/null && cmake --build --preset asan --target ballchain >/dev/null || exit 1
    game=build/asan/src/ballchain
fi
assets="${BALLCHAIN_ASSETS:-assets}"

work="$(mktemp -d "${TMPDIR:-/tmp}/ballchain-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
scenes=$(grep -o '"[^"]*\.json"' "$assets/build.json" | wc -l)
levels=$((scenes - 2))
[ "$levels" -ge 1 ] || { echo "the build list has no level scene"; exit 1; }
seconds=$((minutes * 60 / levels))

# Hold for two seconds, let go for one, over and over; the logo and loading scenes take 1.5 s.
awk -v end="$seconds" 'BEGIN { for (t = 2; t < end; t += 3) printf "hold %d %d\n", t, t + 2 }' >"$work/holds.txt"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
failed=0
printf '%-6s %8s %8s %10s %10s %9s %10s %s\n' level game-min real-s rss-start rss-end findings non-finite exit
for level in $(seq 1 "$levels"); do
    log="$work/level-$level.log"
    start=$(date +%s)
    "$game" --headless --level "$level" --seconds "$seconds" --dt 0.02 --seed "$level" \
        --data-dir "$work/data-$level" --input "$work/holds.txt" >"$log" 2>&1 &
    pid=$!
    first=""
    last=""
    while kill -0 "$pid" 2>/dev/null; do
        sleep 1
        now=$(rss "$pid")
        [ -n "$now" ] || continue
        [ -n "$first" ] || first="$now"
        last="$now"
    done
    wait "$pid"
    status=$?
    findings=$(grep -cE 'runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer' "$log")
    nonfinite=$(grep -c 'non-finite' "$log")
    [ "$status" -eq 0 ] && [ "$findings" -eq 0 ] && [ "$nonfinite" -eq 0 ] || failed=1
    printf '%-6s %8s %8s %8s kB %7s kB %9s %10s %s\n' "$level" "$(awk -v s="$seconds" 'BEGIN { printf "%.1f", s / 60 }')" \
        "$(($(date +%s) - start))" "${first:-?}" "${last:-?}" "$findings" "$nonfinite" "$status"
    grep -E 'runtime error:|ERROR: |non-finite' "$log" | head -3 | sed 's/^/    /'
done
exit "$failed"
