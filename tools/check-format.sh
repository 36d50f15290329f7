#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the tree differs from what clang-format makes of it
# with the project's .clang-format. Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (bash tools/install-deps.sh)" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inl')
else
    mapfile -t files < <(find platform src tests tools bench fuzz -name '*.cpp' -o -name '*.h' -o -name '*.inl' 2>/dev/null)
fi
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P 4 clang-format --dry-run --Werror 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
    echo "${#bad[@]} file(s) are not formatted; run: clang-format -i ${bad[*]}" >&2
    exit 1
fi
echo "all ${#files[@]} C++ files are formatted"
