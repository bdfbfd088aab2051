#!/usr/bin/env bash
# Debian's fairymax 5.0b as a match opponent that lasts the whole match: after xboard's "computer"
# command it dies with a segmentation fault in about half of its sessions, so that command (which only
# tells it the opponent is a program) is withheld. fairymax does not ask xboard to spare it the
# interrupt signal (feature sigint=0), so SIGINT is ignored here, and fairymax inherits that.
# Everything else passes through line by line, unbuffered.
#   fairymax-shield.sh [fairymax arguments...]
set -u
trap '' INT
PATH="$PATH:/usr/games"
exec fairymax "$@" < <(exec grep --line-buffered -vx 'computer')
