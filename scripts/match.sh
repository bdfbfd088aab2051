#!/usr/bin/env bash
# Plays Haldorn against Debian's fairymax (shielded by scripts/fairymax-shield.sh) under the real front
# end, Debian's xboard, headless under a private Xvfb, then checks every game (scripts/match-check.pl)
# and exits non-zero on any fault.
#
#   scripts/match.sh [options]
#     --games N          games in all (default 4); colours alternate
#     --tc T             xboard time control: minutes[:seconds] per game, or per --mps moves (default 0:30)
#     --inc S            seconds added after each move (default 1); fractions allowed
#     --mps M            classical clock instead: M moves in --tc minutes, then the clock is refilled
#     --ponder on|off|both   pondering for both engines; both = first half of the games on, rest off
#                        (default both)
#     --engine "CMD"     first engine (default: the built haldorn, started as the README tells a user:
#                        ./haldorn inside the run folder BUILD/run; see --user-command)
#     --engine-dir DIR   the first engine's working directory (default: the run folder for haldorn,
#                        the session folder otherwise)
#     --opponent "CMD"   second engine (default Debian's fairymax through scripts/fairymax-shield.sh)
#     --build DIR        build folder holding haldorn and run/ (default ./build of the source tree)
#     --out DIR          where games, logs and the summary go (default BUILD/match/<UTC time>)
#     --timeout S        give up on a session after S seconds (default: worked out from the clock)
#     --uci              the first engine speaks UCI: xboard runs it through Debian's polyglot adapter
#                        (-fUCI), which it starts as "polyglot -noini -ec CMD -ed DIR"
#     --user-command     print the xboard command that starts Haldorn for a user (the README's), and exit
#     --lenient-opponent the opponent's own faults in its games (say overrunning its clock) are reported
#                        but do not fail the match; Haldorn's faults always do, and so does an engine
#                        (either one) that dies: that stops the match at once
#
# Each session (one xboard run, one ponder setting) leaves in OUT/sessionK: games.pgn, xboard.debug
# (xboard's debug log: every line to and from both engines), xboard.out, xboard.cmd, the engine notes
# of scripts/match-engine.sh; OUT/summary.txt holds the checker's report.
#
# What keeps xboard from ever waiting on a person or a dialog, and makes its verdicts strict:
#   -noGUI               no board or clock drawing (still needs an X display: hence Xvfb)
#   -xexit               no "match over" message box at the end (popupExitMessage false)
#   -xpopup              move errors are not shown in a box that waits for OK (popupMoveErrors false)
#   -autoflag            xboard itself calls a fallen flag; without it an engine that overruns its clock
#                        and a silent opponent would leave the game hanging forever
#   -mg N                a match of N games between the two engines, alternating colours, then exit
#   -matchPause 1000     one second between games (the default is ten)
#   -testLegality true -testClaims true -checkMates true -materialDraws true
#                        xboard checks every move and every claim: an illegal move or a false claim
#                        forfeits the game with a text in the PGN, which the checker reads
#   -ponder / -xponder   xboard sends "hard" or "easy" to both engines
#   -sgf FILE            every game appended to the PGN file
#   -debug -nameOfDebugFile FILE -engineDebugOutput 1   the whole dialogue, timestamped, in the log
#   -saveSettingsOnExit false, HOME=<session folder>, -soundProgram ""
#                        the user's ~/.xboardrc is neither read nor written, and no sound player runs
#   -fd DIR / -sd DIR    the engines' working directories (Haldorn reads Haldorn.ini and its books there)
# xboard does not notice an engine that dies while the other one runs (the second engine inherits the
# first one's pipes), so both engines are started through scripts/match-engine.sh, which notes how and
# when each one ended. An engine that ends before xboard said "quit" has died: the match stops at once
# (no later game could be played fairly) with a line that names it, instead of waiting for the guard.
set -euo pipefail
# One block, read whole before it runs, so that editing this file during a long match cannot derail it.
{
top="$(cd "$(dirname "$0")/.." && pwd)"
export PATH="$PATH:/usr/games"

games=4
tc="0:30"
inc="1"
mps=""
ponder="both"
engine=""
engine_dir=""
opponent="$top/scripts/fairymax-shield.sh"
build="$top/build"
out=""
limit=""
lenient=()
uci=()
# How a user starts the engine under xboard (the README gives this very command): the program inside
# the run folder of the build, which holds its ini and books. The default first engine starts so too.
user_program="./haldorn"
user_command="xboard -fcp $user_program -fd \"\$PWD/build/run\""

fail() { echo "match.sh: $*" >&2; exit 2; }

while [ $# -gt 0 ]; do
    case "$1" in
        --games) games="$2"; shift 2 ;;
        --tc) tc="$2"; shift 2 ;;
        --inc) inc="$2"; shift 2 ;;
        --mps) mps="$2"; shift 2 ;;
        --ponder) ponder="$2"; shift 2 ;;
        --engine) engine="$2"; shift 2 ;;
        --engine-dir) engine_dir="$2"; shift 2 ;;
        --opponent) opponent="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        --timeout) limit="$2"; shift 2 ;;
        --lenient-opponent) lenient=(--lenient-opponent); shift ;;
        --uci) uci=(-fUCI); shift ;;
        --user-command) echo "$user_command"; exit 0 ;;
        -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 0 ;;
        *) fail "unknown option $1 (see --help)" ;;
    esac
done

case "$games" in ''|*[!0-9]*|0) fail "--games wants a positive number" ;; esac
case "$ponder" in on|off|both) ;; *) fail "--ponder wants on, off or both" ;; esac
tools="xboard Xvfb perl"
[ ${#uci[@]} -gt 0 ] && tools="$tools polyglot"
for tool in $tools; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh test installs scripts/packages/test/match.txt)"
done
if [ -z "$engine" ]; then
    engine_dir="${engine_dir:-$build/run}"
    [ -x "$engine_dir/$user_program" ] ||
        fail "no engine at $engine_dir/$user_program (build it with scripts/build.sh $build)"
    engine="$user_program"
    engine_dir="$(cd "$engine_dir" && pwd)"
fi
out="${out:-$build/match/$(date -u +%Y%m%d-%H%M%S)}"
rm -rf "$out"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# Seconds of a "minutes[:seconds]" clock.
clock_seconds() {
    local m="${1%%:*}" s=0
    [ "$1" != "$m" ] && s="${1#*:}"
    echo $((10#$m * 60 + 10#$s))
}
base="$(clock_seconds "$tc")"
# A game's worst case for the guard: 150 moves each on the clock, and a minute of slack.
if [ -n "$mps" ]; then
    per_game=$((2 * base * (150 / mps + 1) + 60))
    clock_text="$mps moves in $tc min"
else
    per_game=$(awk -v b="$base" -v i="$inc" 'BEGIN { printf "%d", 2 * (b + 150 * i) + 60 }')
    clock_text="$tc + $inc s"
fi

# Engines of a session whose notes show a start but no exit are still running (xboard was stopped, or
# did not end them): stop them by the process id their starter noted.
stop_engines() {
    local who pid
    for who in first second; do
        [ -f "$1/$who.notes" ] || continue
        for pid in $(awk '$1 == "start" { run[$4] = 1 } $1 == "exit" { delete run[$NF] }
                          END { for (p in run) print p }' "$1/$who.notes"); do
            kill -TERM "$pid" 2>/dev/null || true
        done
    done
}

# The first note of an engine of the session that ended before xboard said "quit", with its name.
find_dead_engine() {
    local who line
    for who in first second; do
        line="$(grep -m1 ' before-quit ' "$1/$who.notes" 2>/dev/null)" || continue
        echo "the $who engine died before the match was over: $line"
        return 0
    done
    return 1
}

# A private X display: Xvfb picks a free display number itself and writes it to fd 3 when ready.
xvfb_pid=""
xboard_pid=""
cleanup() {
    [ -n "$xboard_pid" ] && kill "$xboard_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$out/xvfb.display" >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$out/xvfb.display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start (see $out/xvfb.log)"
    sleep 0.1
done
[ -s "$out/xvfb.display" ] || fail "Xvfb gave no display number (see $out/xvfb.log)"
export DISPLAY=":$(head -n1 "$out/xvfb.display")"

# The sessions: one per ponder setting, each an xboard match of its own.
if [ "$ponder" = both ] && [ "$games" -ge 2 ]; then
    plan="on:$(((games + 1) / 2)) off:$((games / 2))"
elif [ "$ponder" = both ]; then
    plan="on:$games"
else
    plan="$ponder:$games"
fi

wrapper="$top/scripts/match-engine.sh"
sessions=()
index=0
first_black=false
for part in $plan; do
    index=$((index + 1))
    mode="${part%%:*}"
    count="${part#*:}"
    dir="$out/session$index"
    mkdir -p "$dir/home"
    sessions+=("$dir")
    label="session $index (ponder $mode, $clock_text, $count games)"
    clock=(-tc "$tc")
    if [ -n "$mps" ]; then clock+=(-mps "$mps"); else clock+=(-inc "$inc"); fi
    ponder_flag=-xponder
    [ "$mode" = on ] && ponder_flag=-ponder
    colour=-xfb
    [ "$first_black" = true ] && colour=-fb
    cmd=(xboard -noGUI -xexit -xpopup -autoflag -mg "$count" -matchPause 1000
        -testLegality true -testClaims true -checkMates true -materialDraws true
        "${clock[@]}" "$ponder_flag" "$colour"
        -fcp "$wrapper $dir/first $engine" -fd "${engine_dir:-$dir}" ${uci[@]+"${uci[@]}"}
        -scp "$wrapper $dir/second $opponent" -sd "$dir"
        -sgf "$dir/games.pgn" -debug -nameOfDebugFile "$dir/xboard.debug" -engineDebugOutput 1
        -pgnExtendedInfo true -saveSettingsOnExit false -soundProgram "")
    printf '%q ' "${cmd[@]}" >"$dir/xboard.cmd"
    echo >>"$dir/xboard.cmd"
    guard="${limit:-$((count * per_game))}"
    echo "match.sh: $label on display $DISPLAY, at most $guard s"
    status=0
    (cd "$dir" && HOME="$dir/home" exec "${cmd[@]}") >"$dir/xboard.out" 2>&1 &
    xboard_pid=$!
    # The guard: a session that outlives every possible game is stopped and counted as a fault.
    waited=0
    died=""
    while kill -0 "$xboard_pid" 2>/dev/null && [ "$waited" -lt "$guard" ]; do
        sleep 1
        waited=$((waited + 1))
        died="$(find_dead_engine "$dir")" && break
    done
    # One that died in the last second before xboard ended.
    [ -n "$died" ] || died="$(find_dead_engine "$dir")" || died=""
    if [ -n "$died" ]; then
        kill "$xboard_pid" 2>/dev/null || true
        echo "match.sh: $label stopped at once: $died"
        echo "stopped at once: $died" >>"$dir/xboard.out"
        status=stopped
    elif kill -0 "$xboard_pid" 2>/dev/null; then
        kill "$xboard_pid" 2>/dev/null || true
        echo "xboard did not finish within $guard s and was stopped" >>"$dir/xboard.out"
        status=timeout
    fi
    code=0
    wait "$xboard_pid" || code=$?
    [ "$status" = 0 ] && status=$code
    xboard_pid=""
    stop_engines "$dir"
    printf 'label=%s\ngames=%s\nstatus=%s\nfirstblack=%s\nstopped=%s\n' "$label" "$count" "$status" \
        "$first_black" "$died" >"$dir/session.info"
    [ -n "$died" ] && break
    # Alternate the colours across sessions too, so that an odd session does not favour one side.
    [ $((count % 2)) -eq 1 ] && { [ "$first_black" = true ] && first_black=false || first_black=true; }
done

check=0
perl "$top/scripts/match-check.pl" ${lenient[@]+"${lenient[@]}"} "${sessions[@]}" >"$out/summary.txt" || check=$?
cat "$out/summary.txt"
echo "match.sh: games, logs and summary in $out"
exit "$check"
}
