// board/BoardInternal.h — tables and helpers shared by the board's own files only.
#pragma once

#include "board/Board.h"

struct LineTable {
    int8_t step[240];
};

extern const uint8_t kCastleKeep[128];   // castling bits kept by a move from or to a square
extern const LineTable kLineSteps;       // line step between two squares, by difference + 119

// Perft's move lists, one per level of the tree.
const int MAX_PERFT_DEPTH = 64;
extern MoveList PerftLists[MAX_PERFT_DEPTH];

inline int LineStep(int from, int to) { return kLineSteps.step[to - from + 119]; }
inline bool IsRookStep(int step) { return step == 1 || step == -1 || step == 16 || step == -16; }

// Whether the first man met from `sq` along `step` belongs to `bySide` and attacks `sq` along it.
bool RayAttacks(const Position pos, int sq, int step, int bySide);

// Drops the pseudo-legal moves that leave `side`'s king attacked and marks the checking ones.
void FilterLegal(Position pos, MoveList& list, int side);
// Clears the castling rights that a move from or to one of the rook and king squares loses.
void UpdateCastleRights(Position pos, int from, int to);

#ifndef NDEBUG
// Debug builds check the position after every make and unmake: the signature and the counters.
void CheckBoardConsistent(const Position pos, int sideToMove);
#endif
