#!/usr/bin/env bash
# Sets up, builds and starts the engine in its ready run folder (build/run), waiting for a front end.
# Installs only what building and running the engine needs (scripts/packages/run); the tests are not
# built here (scripts/test.sh builds and runs them).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh" run >&2
"$top/scripts/build.sh" "$top/build" -DHALDORN_TESTS=OFF >&2
cd "$top/build/run"
exec ./haldorn
