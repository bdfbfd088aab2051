#!/usr/bin/env bash
# A deliberately faulty opponent for the match checker's own test: it relays a real engine (Debian's
# fairymax, shielded by scripts/fairymax-shield.sh) until its Nth move, then commits one fault:
#   illegal (plays an impossible move), flag (stops moving), claim (claims a draw that is not one),
#   winclaim (claims a win that is not one), reject (calls the opponent's move illegal), crash (exits),
#   resign (a fair end, for the checker's clean case).
#   fake-engine.sh FAULT [N]
set -u
trap "" INT   # the front end interrupts its engines with SIGINT; engines ignore it
fault="$1"
after="${2:-3}"

pipes="$(mktemp -d)"
mkfifo "$pipes/in" "$pipes/out"
"$(dirname "$0")/../../scripts/fairymax-shield.sh" <"$pipes/in" >"$pipes/out" 2>/dev/null &
real_pid=$!
exec 5>"$pipes/in" 6<"$pipes/out"
rm -rf "$pipes"

# The front end's words go to the real engine unchanged, except the opponent's Nth move for "reject".
relay() {
    local line seen=0
    while IFS= read -r line; do
        case "$line" in
            [a-h][1-8][a-h][1-8]|[a-h][1-8][a-h][1-8][qrbn])
                seen=$((seen + 1))
                if [ "$fault" = reject ] && [ "$seen" -eq "$after" ]; then
                    printf 'Illegal move: %s\n' "$line"
                    continue
                fi
                ;;
        esac
        printf '%s\n' "$line" >&5
    done
    printf 'quit\n' >&5
}
relay <&0 &
relay_pid=$!
exec 5>&-

moves=0
muted=0
while IFS= read -r line <&6; do
    case "$line" in
        "move "*)
            [ "$muted" -eq 1 ] && continue
            moves=$((moves + 1))
            if [ "$moves" -eq "$after" ]; then
                case "$fault" in
                    illegal) printf 'move a2a5\n' ;;            # no pawn ever moves three squares
                    flag)    muted=1 ;;                       # never move again: let the flag fall
                    claim)   printf '%s\n' "$line"; printf '1/2-1/2 {Draw by repetition}\n' ;;
                    crash)   kill "$real_pid" "$relay_pid" 2>/dev/null; exit 3 ;;
                    winclaim) printf '%s\n' "$line"; printf '1-0 {White mates}\n' ;;   # as White, its side in game 1
                    resign)  printf 'resign\n' ;;
                    *)       printf '%s\n' "$line" ;;
                esac
                continue
            fi
            ;;
    esac
    printf '%s\n' "$line"
done
kill "$relay_pid" 2>/dev/null
wait
