#!/usr/bin/env bash
# The search bench's node count is the search's signature: its last line must give the count kept in
# bench/search.nodes. A change that moves the count updates that file and says why in its commit.
# Usage: bench-signature.sh <reference file> <search bench> [...] (the program may follow its runner).
set -uo pipefail
reference="$1"
shift
want=$(tr -d ' \t\r\n' <"$reference")
output=$("$@")
status=$?
got=$(printf '%s\n' "$output" | tr -d '\r' | sed '/^$/d' | tail -1 | sed -n 's/^Nodes searched *: *\([0-9]*\)$/\1/p')
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
    echo "FAIL: the bench ended with status $status"
    exit 1
fi
if [ -z "$got" ] || [ "$got" != "$want" ]; then
    echo "FAIL: the bench searched ${got:-no count} nodes; $reference holds $want"
    exit 1
fi
echo "ok: $got nodes, as $reference holds"
