#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the sanitizer build, which also keeps the
# assertions (the board's self-checks after every make and unmake) that the normal build compiles away.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
jobs="$(nproc)"

"$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure -j "$jobs")

"$top/scripts/build.sh" "$top/build-sanitize" -DHALDORN_SANITIZE=ON -DHALDORN_ASSERTIONS=ON
(cd "$top/build-sanitize" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs")

for extra in "$top"/scripts/test-*.sh; do
    [ -e "$extra" ] && bash "$extra"
done
echo "All tests passed."
