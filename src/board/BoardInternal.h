// board/BoardInternal.h — tables and helpers shared by the board's own files only.
#pragma once

#include "board/Board.h"

struct LineTable {
    int8_t step[240];
};

// Which men could attack across a difference of two squares if the squares between were empty:
// one bit per kind of man (ATTACKER_*), indexed by target minus attacker's square plus 119.
struct AttackerTable {
    uint8_t kinds[240];
};
enum {
    ATTACKER_KING = 1 << KING,
    ATTACKER_QUEEN = 1 << QUEEN,
    ATTACKER_ROOK = 1 << ROOK,
    ATTACKER_BISHOP = 1 << BISHOP,
    ATTACKER_KNIGHT = 1 << KNIGHT,
    ATTACKER_WHITE_PAWN = 1 << 5,
    ATTACKER_BLACK_PAWN = 1 << 6,
    ATTACKER_SLIDING = ATTACKER_QUEEN | ATTACKER_ROOK | ATTACKER_BISHOP
};

// The tables of square sets below have a row per square, found by SetRow. A 32-bit target gives each board
// square its own row (the off-board rows empty), so that finding a row takes no sq64 arithmetic; a 64-bit
// target keeps the tables at 64 rows, by sq64.
#if UINTPTR_MAX == 0xFFFFFFFFu
const int SET_ROWS = 128;
constexpr int SetRow(int sq) { return sq; }
#else
const int SET_ROWS = 64;
constexpr int SetRow(int sq) { return (sq >> 4) * 8 + (sq & 7); }
#endif

// The squares from which any man could reach a square in one move, by the square's row.
struct ReachTable {
    SquareSet from[SET_ROWS];
};

// The squares along each direction of kDirections from a square, by direction and the square's row.
struct RayTable {
    SquareSet ray[8][SET_ROWS];
};
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
// kRays by the square's row first: the four rays of a square's ranks and files, and the four of its diagonals,
// lie side by side in 32 bytes, for a 32-bit target to test the four against a set in two vector steps.
struct RowRayTable {
    alignas(16) SquareSet ray[SET_ROWS][8];
};
extern const RowRayTable kRowRays;

// Which of the four lines along directions first..first + 3 (0 or 4) from `from` meet one of the men of `both` (a
// set in each half of the vector), found with vector steps over their four rays at once: byte 8k + b of the
// answer is set where byte b of the ray along direction first + k holds one.
inline uint32_t LinesMeeting(int from, int first, __m128i both) {
    const __m128i* rays = (const __m128i*)kRowRays.ray[SetRow(from)] + first / 2;
    const __m128i zero = _mm_setzero_si128();
    const uint32_t none = (uint32_t)_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(rays[0], both), zero)) |
                          (uint32_t)_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(rays[1], both), zero)) << 16;
    return ~none;
}
#endif
// The squares along a square's ranks and files, and along its diagonals, by the square's row.
struct LineSets {
    SquareSet straight[SET_ROWS];
    SquareSet diagonal[SET_ROWS];
};
// The squares one knight's jump or one king's step away, by the square's row.
struct JumpTable {
    SquareSet to[SET_ROWS];
};

extern const uint8_t kCastleKeep[128];    // castling bits kept by a move from or to a square
extern const LineTable kLineSteps;        // line step between two squares, by difference + 119
extern const AttackerTable kAttackers;    // kinds of attacker by difference + 119
extern const uint8_t kAttackerKind[64];   // the ATTACKER_* bit of a piece byte (pawns by colour)
extern const ReachTable kReach;           // squares on a line or a knight's jump away
extern const RayTable kRays;              // squares along a direction, by direction and row
extern const LineSets kLineSets;          // squares along the lines of a square
extern const JumpTable kKnightJumps;      // a knight's targets
extern const JumpTable kKingSteps;        // a king's targets
extern const JumpTable kPawnStrikers[2];  // where a pawn of colour index c strikes a square from

// The deepest tree perft counts.
const int MAX_PERFT_DEPTH = 64;

// The men of `side` (WHITE or BLACK) as the position's own sets keep them.
inline SquareSet MenOfSide(const Position& pos, int side) { return pos.colourMen[side == WHITE ? 0 : 1]; }

#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
// A 32-bit target holds a set in two general registers, of which it has few; the sets a move changes are
// updated in a vector register instead (one load, xor and store per set), which leaves the general registers
// to the rest of the move.
inline __m128i SquareBitVector(int sq) { return _mm_loadl_epi64((const __m128i*)&kSquareBits.bit[sq]); }
inline void FlipInSet(SquareSet& set, __m128i bits) {
    _mm_storel_epi64((__m128i*)&set, _mm_xor_si128(_mm_loadl_epi64((const __m128i*)&set), bits));
}
inline void FlipInSets(Position& pos, int man, __m128i bits) {
    int c = ColourIndex(man);
    FlipInSet(pos.kinds.men[c][man & 7], bits);
    FlipInSet(pos.colourMen[c], bits);
}
inline void ToggleMan(Position& pos, int man, int sq) { FlipInSets(pos, man, SquareBitVector(sq)); }
inline void MoveManInSets(Position& pos, int man, int from, int to) {
    FlipInSets(pos, man, _mm_or_si128(SquareBitVector(from), SquareBitVector(to)));
}
#else
// Puts `man` into or takes it out of the position's sets at `sq`; the cell itself is the caller's.
inline void ToggleMan(Position& pos, int man, int sq) {
    SquareSet bit = SquareBit(sq);
    int c = ColourIndex(man);
    pos.kinds.men[c][man & 7] ^= bit;
    pos.colourMen[c] ^= bit;
}

// Moves `man` from `from` to `to` in the position's sets.
inline void MoveManInSets(Position& pos, int man, int from, int to) {
    SquareSet bits = SquareBit(from) | SquareBit(to);
    int c = ColourIndex(man);
    pos.kinds.men[c][man & 7] ^= bits;
    pos.colourMen[c] ^= bits;
}
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
// SigPiece and SigEnPassant by board square, and SigPiece's rows by piece byte less WHITE (the rows between the
// colours are empty): a 32-bit target finds a key with one shift and no sq64 arithmetic, which would take
// registers it has few of.
struct SignatureKeyTable {
    uint32_t man[BLACK + PAWN + 1 - WHITE][128];
    uint32_t enPassant[128];
};
extern const SignatureKeyTable kSignatureKeys;
#endif

// The 0x88 square of sq64 index i.
inline int SquareOfIndex(int i) { return i + (i & 0x38); }
// The man nearest to `from` along direction d among `men` (a 0x88 square), or NO_SQUARE when the ray
// meets none of them. The directions with a positive step raise the sq64 index as they go.
inline int NearestOnRay(int d, int from, SquareSet men) {
    SquareSet met = kRays.ray[d][SetRow(from)] & men;
    if (!met) return NO_SQUARE;
    return SquareOfIndex(kDirections[d] > 0 ? LowestIndex(met) : HighestIndex(met));
}

inline int LineStep(int from, int to) { return kLineSteps.step[to - from + 119]; }
inline bool IsRookStep(int step) { return step == 1 || step == -1 || step == 16 || step == -16; }

// Whether the first man met from `sq` along `step` belongs to `bySide` and attacks `sq` along it.
bool RayAttacks(const Position& pos, int sq, int step, int bySide);
// Whether one of the men on `attackers` (all of `bySide`, standing on the board as `pos` shows)
// attacks `sq`: IsAttacked for a caller that already knows where the attacking side's men stand.
bool IsAttackedBy(const Position& pos, int sq, int bySide, SquareSet attackers);
// The men of `attackers` (men of `bySide`) that attack `sq`, a board square, when the men stand on the
// squares of `occupied`: the kinds come from the position's sets, the cells are not read. A trial move is
// tried by the sets alone: the man it takes left out of `attackers`, its men moved in `occupied`.
SquareSet AttackersWith(const Position& pos, int sq, int bySide, SquareSet attackers, SquareSet occupied);
#if UINTPTR_MAX == 0xFFFFFFFFu
// Whether the king that steps from `from` to `to` stands attacked there by `bySide`: AttackersWith for the king's
// own step, the board walked with `from` counted empty (a man taken on `to` attacks nothing from there).
bool IsKingStepAttacked(const Position& pos, int from, int to, int bySide);
#endif

// Drops the pseudo-legal moves that leave `side`'s king attacked and marks the checking ones.
void FilterLegal(Position& pos, MoveList& list, int side);

// What the legality reasoning for one list of `side`'s moves shares among them.
struct ListLegality {
    int side;
    int ownKing, otherKing;
#if UINTPTR_MAX != 0xFFFFFFFFu
    SquareSet ownMen, otherMen;
#endif
    SquareSet checkers;     // the men that attack the own king
    SquareSet evasions;     // where a man other than the king may go: every square when not in check
    SquareSet pinned;       // own men alone between the own king and an enemy sliding man
    SquareSet discoverers;  // own men alone between the other king and an own sliding man
#if UINTPTR_MAX == 0xFFFFFFFFu
    // By type: the squares from which an own man of that type attacks the other king, the sliding men's along
    // their lines up to the nearest man. A 32-bit target's generator tests its moves against these rows where
    // they are, instead of a copy of them.
    SquareSet checks[6];
#else
    // Where an own sliding man would attack the other king from, along the ranks and files and along the
    // diagonals (found only when the side has sliding men).
    SquareSet straightReach, diagonalReach;
#endif
};
// Sets up `state` for a list of `side`'s moves; false when the reasoning does not hold (a king missing,
// the other king attacked already) and each move must be tried on the board instead.
bool PrepareLegality(const Position& pos, int side, ListLegality& state);
// Marks one pseudo-legal move MOVE_ILLEGAL, or MOVE_CHECK with its score bonus, as FilterLegal does.
void MarkMove(Position& pos, Move& mv, ListLegality& state);
// Clears the castling rights that a move from or to one of the rook and king squares loses.
void UpdateCastleRights(Position& pos, int from, int to);

#ifndef NDEBUG
// Debug builds check the position after every make and unmake: the signature and the counters.
void CheckBoardConsistent(const Position& pos, int sideToMove);
#endif
