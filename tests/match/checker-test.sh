#!/usr/bin/env bash
# Proves that the match checker catches each fault as xboard really reports it, and blames the right
# engine: every case plays one game under xboard between a faulty engine (fake-engine.sh) and fairymax
# and expects the checker's verdict; a fair resignation must pass, and so must an opponent's fault when
# the opponent is let off, but not an opponent that dies: that stops the match at once. Then a hand-made session shows the faults that no fake provokes cheaply (an
# unfinished game, a missing game, a sanitizer report).
#   checker-test.sh OUTPUT-FOLDER
set -u
here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"
out="${1:-$top/build/match-checker-test}"
rm -rf "$out"
mkdir -p "$out"

# case | first engine | second engine | match.sh option | exit status wanted | text the summary must hold
# ("fake F" is fake-engine.sh committing fault F at its third move; it plays White in game 1 as the
# first engine, Black as the second.)
cases="illegal|fake illegal|fairymax||1|first engine: illegal move {Xboard: Forfeit due to invalid move: a2a5
flag|fake flag|fairymax||1|first engine: time forfeit {Black wins on time}
claim|fake claim|fairymax||1|first engine: false claim {False draw claim: 'Draw by repetition'}
winclaim|fake winclaim|fairymax||1|first engine: false claim {False win claim: 'White mates'}
reject|fake reject|fairymax||1|first engine rejected a move
crash|fake crash|fairymax||1|first engine ended before the match was over: exit 3 before-quit
resign|fake resign|fairymax||0|resignation {White resigns}
opponent|fairymax|fake flag||1|second engine: time forfeit {White wins on time}
lenient|fairymax|fake flag|--lenient-opponent|0|second engine: time forfeit {White wins on time}
dead|fairymax|fake crash|--lenient-opponent|1|stopped at once: the second engine died before the match was over: exit 3 before-quit"

# "fairymax" is Debian's, shielded as the matches play it.
engine_of() {
    case "$1" in
        "fake "*) echo "$here/fake-engine.sh ${1#fake } 3" ;;
        fairymax) echo "$top/scripts/fairymax-shield.sh" ;;
        *) echo "$1" ;;
    esac
}

# Every case is one short game; the cases run side by side, each under its own Xvfb, on a clock
# roomy enough that the sound engine never flags even when they share two cores.
pids=()
while IFS='|' read -r name first second option _ _; do
    "$top/scripts/match.sh" --engine "$(engine_of "$first")" --opponent "$(engine_of "$second")" \
        --games 1 --ponder off --tc 0:20 --inc 0.5 --timeout 200 $option --out "$out/$name" \
        >"$out/$name.log" 2>&1 &
    pids+=($!)
done <<<"$cases"

failed=0
index=0
while IFS='|' read -r name _ _ _ want text; do
    got=0
    wait "${pids[$index]}" || got=$?
    index=$((index + 1))
    if [ "$got" != "$want" ] || ! grep -qF -- "$text" "$out/$name.log"; then
        echo "FAIL $name: exit $got (wanted $want), summary lacks: $text"
        sed 's/^/    /' "$out/$name.log"
        failed=1
    else
        echo "ok   $name: exit $got, \"$text\""
    fi
done <<<"$cases"

# A session put together by hand: game 1 unfinished, game 2 never played, and a sanitizer report.
fixture="$out/fixture"
mkdir -p "$fixture"
printf 'label=fixture\ngames=2\nstatus=0\nfirstblack=false\n' >"$fixture/session.info"
cat >"$fixture/games.pgn" <<'EOF'
[Event "Computer Chess Game"]
[Round "1"]
[White "Haldorn"]
[Black "Fairy-Max 5.0b"]
[Result "*"]

1. e4 e5 *
EOF
printf 'start 00:00:00 pid 1: haldorn\nexit 0 after-quit 00:00:01 pid 1\n' >"$fixture/first.notes"
printf '==1==ERROR: AddressSanitizer: stack-buffer-overflow\n' >"$fixture/first.1.err"
got=0
perl "$top/scripts/match-check.pl" "$fixture" >"$out/fixture.log" 2>&1 || got=$?
for text in "fixture round 1: first engine: unfinished game" "fixture: 2 games wanted, 1 in games.pgn" \
    "standard error shows a fault"; do
    if [ "$got" != 1 ] || ! grep -qF -- "$text" "$out/fixture.log"; then
        echo "FAIL fixture: exit $got (wanted 1), summary lacks: $text"
        sed 's/^/    /' "$out/fixture.log"
        failed=1
    else
        echo "ok   fixture: \"$text\""
    fi
done

[ "$failed" -eq 0 ] && echo "The match checker catches every fault."
exit "$failed"
