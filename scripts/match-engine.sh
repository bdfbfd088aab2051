#!/usr/bin/env bash
# Starts one engine for the match front end and notes how it ended. The front end does not always see
# an engine die (its other engine inherits the pipes), so the match checker reads these notes instead.
#   match-engine.sh NOTE-PREFIX COMMAND [ARGUMENTS...]
# Writes NOTE-PREFIX.<pid>.in (every line the front end sent), .err (the engine's standard error) and
# appends "start"/"exit STATUS after-quit|before-quit" lines to NOTE-PREFIX.notes.
set -u
trap '' INT    # the front end interrupts its engines with SIGINT; the engine itself ignores it too
prefix="$1"
shift
input="$prefix.$$.in"
: >"$input"
printf 'start %s pid %s: %s\n' "$(date -u +%H:%M:%S)" "$$" "$*" >>"$prefix.notes"

# tee passes every line on at once (it does not buffer), so the engine still reads a live pipe.
"$@" < <(exec tee -a "$input") 2>>"$prefix.$$.err" &
engine=$!
# The front end follows "quit" with SIGTERM to this process: hand it on to the engine, and stay to
# note how the engine ended.
trap 'kill -TERM "$engine" 2>/dev/null' TERM
while :; do
    wait "$engine"
    status=$?
    kill -0 "$engine" 2>/dev/null || break
done

# An engine that ends before the front end said "quit" has crashed or given up mid-match.
when=before-quit
grep -qx 'quit' "$input" || sleep 0.2
grep -qx 'quit' "$input" && when=after-quit
printf 'exit %s %s %s pid %s\n' "$status" "$when" "$(date -u +%H:%M:%S)" "$$" >>"$prefix.notes"
exit "$status"
