#!/usr/bin/env bash
# Sets up, builds and starts the engine in its ready run folder (build/run), waiting for a front end.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh" >&2
"$top/scripts/build.sh" "$top/build" >&2
cd "$top/build/run"
exec ../haldorn
