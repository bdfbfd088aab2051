#!/usr/bin/env python3
"""Writes the Syzygy facts the probe tests check: random legal 3- and 4-man positions with what Debian's
fathom program says of them.

    tests/egtb/make-syzygy-facts.py SYZYGY_FOLDER > tests/data/syzygy-fathom.txt

Each line is FEN|WDL|DTZ as fathom prints them for the side to move. The positions come from a fixed seed:
both sides to move, pawns on all ranks they can stand on, a share with an en-passant capture on the board,
and a share with the fifty-move counter already running. Positions fathom calls illegal, and those where
the side to move has no move (mate and stalemate, which fathom reports in its own way), are left out."""
import random
import subprocess
import sys

FATHOM = "/usr/games/fathom"
PIECES = "QRBNP"


def fen_of(board, white_to_move, ep="-", fifty=0):
    rows = []
    for rank in range(7, -1, -1):
        row, empty = "", 0
        for file in range(8):
            man = board.get((file, rank))
            if man is None:
                empty += 1
                continue
            if empty:
                row += str(empty)
                empty = 0
            row += man
        rows.append(row + (str(empty) if empty else ""))
    return "/".join(rows) + (" w " if white_to_move else " b ") + "- " + ep + " %d 1" % fifty


def free_square(board, rng, pawn):
    while True:
        sq = (rng.randrange(8), rng.randrange(1, 7) if pawn else rng.randrange(8))
        if sq not in board:
            return sq


def random_position(rng):
    men = rng.choice([1, 2, 2])
    board = {}
    board[free_square(board, rng, False)] = "K"
    board[free_square(board, rng, False)] = "k"
    for i in range(men):
        piece = rng.choice(PIECES)
        white = i == 0 or rng.random() < 0.5
        board[free_square(board, rng, piece == "P")] = piece if white else piece.lower()
    fifty = rng.choice([0, 0, 0, 0, 20, 60, 90]) if not any(m in "Pp" for m in board.values()) else 0
    return fen_of(board, rng.random() < 0.5, fifty=fifty)


def en_passant_position(rng):
    """A pawn has just made its double step beside a pawn of the other side that may take it."""
    white_to_move = rng.random() < 0.5
    file = rng.randrange(8)
    beside = file + rng.choice([-1, 1])
    if beside < 0 or beside > 7:
        beside = file - (beside - file)
    rank = 4 if white_to_move else 3          # rank index of the pawn that moved (5th or 4th rank)
    behind = 5 if white_to_move else 2
    start = 6 if white_to_move else 1
    board = {(file, rank): "p" if white_to_move else "P", (beside, rank): "P" if white_to_move else "p"}
    for sq in [(file, behind), (file, start)]:
        board[sq] = "x"                       # must stay empty
    board[free_square(board, rng, False)] = "K"
    board[free_square(board, rng, False)] = "k"
    for sq in [(file, behind), (file, start)]:
        del board[sq]
    ep = "abcdefgh"[file] + str(behind + 1)
    return fen_of(board, white_to_move, ep=ep)


def probe(folder, fen):
    out = subprocess.run([FATHOM, "--path=" + folder, fen], capture_output=True, text=True)
    if out.returncode != 0:
        return None
    tags = {}
    for line in out.stdout.splitlines():
        if line.startswith("[") and " \"" in line:
            key, value = line[1:-1].split(" ", 1)
            tags[key] = value.strip('"')
    if not (tags.get("WinningMoves") or tags.get("DrawingMoves") or tags.get("LosingMoves")):
        return None
    return tags["WDL"], tags["DTZ"]


def without_en_passant(fen):
    fields = fen.split(" ")
    fields[3] = "-"
    return " ".join(fields)


def main():
    folder = sys.argv[1]
    rng = random.Random(20261221)
    wanted = [(random_position, 250), (en_passant_position, 40)]
    seen = set()
    for make, count in wanted:
        kept = 0
        while kept < count:
            fen = make(rng)
            if fen in seen:
                continue
            seen.add(fen)
            answer = probe(folder, fen)
            if answer is None:
                continue
            # Most en-passant rights change nothing: keep chiefly those whose capture changes the answer.
            if make is en_passant_position and answer == probe(folder, without_en_passant(fen)) and rng.random() < 0.7:
                continue
            print("%s|%s|%s" % (fen, answer[0], answer[1]))
            kept += 1


if __name__ == "__main__":
    main()
