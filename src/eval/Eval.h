// eval/Eval.h — static evaluation of the search position.
#pragma once

#include "board/Board.h"

extern int bPawnsDirty;  // the pawn-file table may describe pawns that have moved

// Score of SearchPosition for nSearchSide, fail-hard within [alpha, beta] (draw rules return 0).
int Evaluate(int alpha, int beta);
