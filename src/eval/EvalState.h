// eval/EvalState.h — the evaluation's own rules and tables, shared by its source files and its tests only.
#pragma once

#include <cstring>

#include "board/Board.h"
#include "eval/Eval.h"

// Calls visit(i) with the index of each bit of `set` (bit i: row i / 8, file i % 8), in board order (a8..h1);
// ForEachSquare for a caller that works in indices, as the tables do. A 32-bit target walks the two halves in
// turn in one register each, and reads the high half only once the low one is done, so that it does not hold a
// register through the first walk.
#if UINTPTR_MAX == 0xFFFFFFFFu
template <typename Visit> inline void ForEachIndex(const SquareSet& set, Visit visit) {
    uint32_t low, high;
    std::memcpy(&low, &set, sizeof low);
    for (; low; low &= low - 1) visit(__builtin_ctz(low));
    std::memcpy(&high, (const char*)&set + sizeof low, sizeof high);
    for (; high; high &= high - 1) visit(32 + __builtin_ctz(high));
}
#else
template <typename Visit> inline void ForEachIndex(SquareSet set, Visit visit) {
    for (; set; set &= set - 1) visit(__builtin_ctzll(set));
}
#endif

// Sets the rearmost-pawn table of `es` from the squares of the pawns of the position being evaluated.
void RebuildPawnFiles(EvalState& es, SquareSet whitePawns, SquareSet blackPawns);
// The same table for the pawns of `kinds`, taken from the pawn cache when their structure is there, else rebuilt.
void LoadPawnFiles(EvalState& es, const MenByKind& kinds);
// The pawn terms of `pos`, White's view, a rook or queen behind a passed pawn included; `doubled` gets the
// doubled-pawn terms.
int ScorePawns(EvalState& es, const Position& pos, int& doubled);

// Verdicts of the king-and-pawn rule of thumb.
enum { KPK_WHITE_WINS, KPK_BLACK_WINS, KPK_DRAW, KPK_NO_VERDICT };

int Distance(int a, int b);  // king steps between two squares
// The verdict on `pos`, `side` to move, with one pawn against a bare king, from the two king squares.
int KpkVerdict(const Position& pos, int side, int whiteKing, int blackKing);
bool KingsOppose(int strongKing, int weakKing, bool strongToMove);
// The structure terms of one pawn of the named colour on (row, file) of `pos`; the passed marks are the
// caller's to clear.
int WhitePawnTerms(EvalState& es, const Position& pos, int row, int file);
int BlackPawnTerms(EvalState& es, const Position& pos, int row, int file);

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
#if UINTPTR_MAX == 0xFFFFFFFFu
// The king tables by colour index, middle game (1, the king hides) or ending (0), and board square, each
// entry from its owner's side: a 32-bit target looks a king's cell up as it stands, without working out a
// table index in the few registers it has.
struct KingCellTable {
    int cell[2][2][128];
};
extern const KingCellTable kKingCells;
#endif

// The pawns that make or unmake a knight outpost, by colour index and sq64 of the knight (EvalTables.cpp).
struct OutpostTable {
    SquareSet guards[2][64];   // own pawns that guard it from behind
    SquareSet chasers[2][64];  // enemy pawns that could chase it away
#if UINTPTR_MAX == 0xFFFFFFFFu
    // The same sets as 32-bit halves of a set, for a target that tests a half at a time: the guards stand on
    // one row, in the half `guardHalf` names; the chasers of colour index c lie in half c (White's outposts are
    // in rows 0..3, Black's in rows 4..7).
    uint32_t guardWord[2][64];
    uint32_t chaserWord[2][64];
    uint8_t guardHalf[2][64];
#endif
};
extern const OutpostTable kOutposts;
