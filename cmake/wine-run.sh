#!/bin/sh
# Runs a Windows program of the build under Wine: cmake/wine-run.sh <wine loader> <program.exe> [args...]
# A crash must end with a failing status, not in Wine's debugger (which can exit 0), and the prefix
# needs neither .NET nor the HTML engine.
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=;winedbg.exe=d}"
export WINEDEBUG WINEDLLOVERRIDES

# The first program run makes the Wine prefix; others started meanwhile (the build runs several at
# once) would find it half made. So the prefix is made once, under a lock, before anything runs.
prefix="${WINEPREFIX:-$HOME/.wine}"
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    flock "$prefix.lock" sh -c '[ -f "$1/system.reg" ] || "$2" wineboot' sh "$prefix" "$1" \
        </dev/null >/dev/null 2>&1
fi
exec "$@"
