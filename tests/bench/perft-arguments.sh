#!/usr/bin/env bash
# The perft bench refuses what it cannot read: each case must end with a failing status and a message
# on standard error, and a readable call must pass. Usage: perft-arguments.sh <work folder> <perft> [...]
# (the program may be given with the runner that starts it, e.g. Wine).
set -uo pipefail
work="$1"
shift
mkdir -p "$work"
fen="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
printf '%s ;D1 20 ;D2 400\n' "$fen" >"$work/start.epd"
printf 'not a position ;D1 20\n' >"$work/bad-fen.epd"
printf '# no counts here\n' >"$work/no-positions.epd"
failed=0

refused() {  # refused <what> <arguments...>
    local what="$1"
    shift
    "$@" >"$work/out.txt" 2>"$work/err.txt"
    local status=$?
    if [ "$status" -eq 0 ] || [ ! -s "$work/err.txt" ] || [ "$status" -gt 2 ]; then
        echo "FAIL: $what: status $status (a refusal ends with 1 or 2 and a message), stderr: $(cat "$work/err.txt")"
        failed=1
    else
        echo "ok: $what: $(head -1 "$work/err.txt" | tr -d '\r')"
    fi
}

refused "depth abc" "$@" abc "$work/start.epd"
refused "depth 2x" "$@" 2x "$work/start.epd"
refused "depth 0" "$@" 0 "$work/start.epd"
refused "depth -1" "$@" -1 "$work/start.epd"
refused "missing file" "$@" 2 "$work/missing.epd"
refused "file with a bad FEN" "$@" 2 "$work/bad-fen.epd"
refused "file without positions" "$@" 2 "$work/no-positions.epd"
refused "divide depth abc" "$@" divide abc "$fen"
refused "divide bad FEN" "$@" divide 2 "not a position"

if "$@" 2 "$work/start.epd" >"$work/out.txt" 2>&1 && grep -q "positions 1, mismatches 0" "$work/out.txt"; then
    echo "ok: depth 2 of the start position"
else
    echo "FAIL: depth 2 of the start position: $(cat "$work/out.txt")"
    failed=1
fi
exit $failed
