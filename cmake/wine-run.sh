#!/bin/sh
# Runs a Windows program of the build under Wine: cmake/wine-run.sh <wine loader> <program.exe> [args...]
# A crash must end with a failing status, not in Wine's debugger (which can exit 0), and the prefix
# needs neither .NET nor the HTML engine.
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=;winedbg.exe=d}"
export WINEDEBUG WINEDLLOVERRIDES
exec "$@"
