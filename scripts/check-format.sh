#!/usr/bin/env bash
# Checks that every C++ source file is laid out as .clang-format says, with Debian's clang-format 14 (other
# versions format some constructs differently). Prints what would change; exits 1 when any file differs.
# scripts/check-format.sh [file...]   (default: every .cpp and .h file of the repository)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
format=clang-format-14
command -v "$format" >/dev/null || { echo "$format not found (package clang-format-14)" >&2; exit 2; }

if [ "$#" -gt 0 ]; then
    files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find src tests tools bench -name '*.cpp' -o -name '*.h' | sort)
fi

differing=0
for file in "${files[@]}"; do
    if ! "$format" --style=file --dry-run -Werror "$file" 2>/dev/null; then
        echo "not formatted: $file"
        "$format" --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" - || true
        differing=$((differing + 1))
    fi
done
if [ "$differing" -gt 0 ]; then
    echo "$differing of ${#files[@]} files differ from .clang-format ($format -i FILE reformats one)"
    exit 1
fi
echo "All ${#files[@]} files are formatted."
