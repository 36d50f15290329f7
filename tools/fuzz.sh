#!/usr/bin/env bash
# Builds every fuzz target with Debian's clang and libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS seconds, all at once, from its committed
# corpus. Exits non-zero on any crash, leak or timeout; the input that failed is kept in
# build/fuzz/artifacts/<target>/, to be added to fuzz/corpus/<target>/ once the fault is fixed.
# New inputs that reach new code go to build/fuzz/corpus/<target>/ (the committed corpus is
# only read). `bash tools/fuzz.sh merge [TARGET...]` then adds to fuzz/corpus/<target>/ the
# inputs of build/fuzz/corpus/<target>/ that reach code the committed corpus does not (libFuzzer's
# -merge=1), to be committed.
# Usage: bash tools/fuzz.sh SECONDS|merge [TARGET...]   (targets: fuzz/corpus/*)
#
# The harnesses' scratch files go to memory (/dev/shm, or FUZZ_TMPDIR): on a disk, emptying a
# file each run waits on the device and slows file-reading targets from thousands of runs a
# second to hundreds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:?usage: bash tools/fuzz.sh SECONDS|merge [TARGET...]}"
shift
bash tools/install-deps.sh tools/fuzz-packages.txt

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 \
    -DBALLCHAIN_FUZZ=ON -DBALLCHAIN_TESTS=OFF -DBALLCHAIN_BENCH=OFF -DBALLCHAIN_DESKTOP=OFF >/dev/null
cmake --build build/fuzz -j "${FUZZ_BUILD_JOBS:-4}" --target "${targets[@]/#/fuzz_}"
mkdir -p build/fuzz/logs

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
scratch="${FUZZ_TMPDIR:-/dev/shm}"
if [ -d "$scratch" ] && [ -w "$scratch" ]; then export TMPDIR="$scratch"; fi

if [ "$seconds" = "merge" ]; then
    for t in "${targets[@]}"; do
        mkdir -p "build/fuzz/corpus/$t"
        before=$(find "fuzz/corpus/$t" -type f | wc -l)
        "build/fuzz/fuzz/fuzz_$t" -merge=1 -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
            "fuzz/corpus/$t" "build/fuzz/corpus/$t" >"build/fuzz/logs/$t.merge.log" 2>&1 ||
            { echo "$t: merge FAILED, see build/fuzz/logs/$t.merge.log"; exit 1; }
        echo "$t: $before -> $(find "fuzz/corpus/$t" -type f | wc -l) inputs"
    done
    exit 0
fi
pids=()
for t in "${targets[@]}"; do
    mkdir -p "build/fuzz/corpus/$t" "build/fuzz/artifacts/$t"
    dict=()
    [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
    "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$t/" "${dict[@]}" \
        "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"build/fuzz/logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    if wait "${pids[$i]}"; then result="ok"; else result="FAILED"; failed=1; fi
    # The last status line holds the coverage; the final stats the speed.
    status=$(grep -E '^#[0-9]+.*(cov|DONE)' "build/fuzz/logs/$t.log" | tail -1 || true)
    speed=$(grep -E '^stat::average_exec_per_sec' "build/fuzz/logs/$t.log" | awk '{print $2}' || true)
    runs=$(grep -E '^stat::number_of_executed_units' "build/fuzz/logs/$t.log" | awk '{print $2}' || true)
    printf '%-18s %-6s %s exec/s, %s runs | %s\n' "$t" "$result" "${speed:-?}" "${runs:-?}" "$status"
    if [ "$result" = "FAILED" ]; then
        grep -E 'ERROR|SUMMARY|Test unit written' "build/fuzz/logs/$t.log" | head -5 | sed 's/^/    /'
    fi
done
exit "$failed"
