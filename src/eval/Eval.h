// eval/Eval.h — static evaluation of the search position.
#pragma once

#include "board/Board.h"

extern int bPawnsDirty;                 // the pawn-file table may describe pawns that have moved

// Verdicts of the king-and-pawn rule of thumb.
enum { KPK_WHITE_WINS, KPK_BLACK_WINS, KPK_DRAW, KPK_NO_VERDICT };

// Score of SearchPosition for nSearchSide, fail-hard within [alpha, beta] (draw rules return 0).
int Evaluate(int alpha, int beta);
int Distance(int a, int b);
int KpkVerdict(int whiteKing, int blackKing);
bool KingsOppose(int strongKing, int weakKing, bool strongToMove);
int WhitePawnTerms(int row, int file);
int BlackPawnTerms(int row, int file);

// Piece tables (EvalTables.cpp), 64 entries each, written from the owner's side, far rank first.
extern const int PawnTable[64];
extern const int KnightTable[64];
extern const int KnightOutpostTable[64];
extern const int BishopTable[64];
extern const int RookTable[64];
extern const int QueenTable[64];
extern const int KingMiddleTable[64];
extern const int KingEndTable[64];
extern const int CornerTable[64];
