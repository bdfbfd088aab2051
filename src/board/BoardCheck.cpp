// board/BoardCheck.cpp — debug-build self-checks of a position after make and unmake.
#ifndef NDEBUG
#include <cassert>

#include "board/BoardInternal.h"

// The incremental signature must equal the full one, and the king cells must name board squares.
// The material counters are not checked here: a move received while pondering changes them for the
// game position while the search's own position is still in play.
void CheckBoardConsistent(const Position pos, int sideToMove) {
    assert(ReadSignature(pos) == ComputeSignature(pos, sideToMove));
    assert(IsOnBoard(pos[CELL_WHITE_KING]) && IsOnBoard(pos[CELL_BLACK_KING]));
    (void)pos;
    (void)sideToMove;
}
#endif
