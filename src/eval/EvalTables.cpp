// eval/EvalTables.cpp — the evaluation's piece-square tables, one line per rank, the owner's far rank first.
#include "eval/Eval.h"
#include "eval/EvalState.h"

// clang-format off
// Pawns gain as they advance, more in the centre.
const int PawnTable[64] = {
//    a    b    c    d    e    f    g    h
      0,   0,   0,   0,   0,   0,   0,   0,   // 8th
     15,  20,  25,  30,  30,  25,  20,  15,   // 7th
     10,  15,  20,  25,  25,  20,  15,  10,   // 6th
      5,  10,  15,  20,  20,  15,  10,   5,   // 5th
      3,   7,  10,  15,  15,  10,   7,   3,   // 4th
      2,   4,   7,  10,  10,   7,   4,   2,   // 3rd
      0,   0,   0,   0,   0,   0,   0,   0,   // 2nd
      0,   0,   0,   0,   0,   0,   0,   0,   // 1st
};

// Knights want the centre and dislike the rim.
const int KnightTable[64] = {
//    a    b    c    d    e    f    g    h
    -12,  -8,  -4,  -2,  -2,  -4,  -8, -12,   // 8th
     -8,   0,   0,   4,   4,   0,   0,  -8,   // 7th
     -4,   0,   4,   8,   8,   4,   0,  -4,   // 6th
     -2,   6,   8,  12,  12,   8,   6,  -2,   // 5th
     -2,   4,   8,  12,  12,   8,   4,  -2,   // 4th
     -4,   2,   6,  10,  10,   6,   2,  -4,   // 3rd
     -8,   0,   2,   2,   2,   2,   0,  -8,   // 2nd
    -12,  -8,  -4,  -2,  -2,  -4,  -8, -12,   // 1st
};

// Extra for a knight that a pawn guards and no enemy pawn can drive away.
const int KnightOutpostTable[64] = {
//    a    b    c    d    e    f    g    h
      0,   0,   0,   0,   0,   0,   0,   0,   // 8th
      0,   0,   0,   0,   0,   0,   0,   0,   // 7th
      0,   0,   4,   6,   6,   4,   0,   0,   // 6th
      0,   2,   6,  12,  12,   6,   2,   0,   // 5th
      0,   2,   6,  10,  10,   6,   2,   0,   // 4th
      0,   0,   0,   0,   0,   0,   0,   0,   // 3rd
      0,   0,   0,   0,   0,   0,   0,   0,   // 2nd
      0,   0,   0,   0,   0,   0,   0,   0,   // 1st
};

// Bishops want long diagonals and dislike corners and the back rank.
const int BishopTable[64] = {
//    a    b    c    d    e    f    g    h
    -20, -15, -10, -10, -10, -10, -15, -20,   // 8th
    -15,   7,   5,   4,   4,   5,   7, -15,   // 7th
    -10,   5,  10,   8,   8,  10,   5, -10,   // 6th
    -10,   4,   8,  14,  14,   8,   4, -10,   // 5th
    -10,   4,   8,  14,  14,   8,   4, -10,   // 4th
    -10,   5,  10,   8,   8,  10,   5, -10,   // 3rd
    -20,   7,   5,   4,   4,   5,   7, -20,   // 2nd
    -25, -20, -15, -10, -10, -15, -20, -25,   // 1st
};

// A rook on the seventh rank attacks pawns and hems in the king.
const int RookTable[64] = {
//    a    b    c    d    e    f    g    h
      0,   0,   0,   0,   0,   0,   0,   0,   // 8th
     20,  20,  25,  30,  30,  25,  20,  20,   // 7th
      0,   0,   0,   0,   0,   0,   0,   0,   // 6th
      0,   0,   0,   0,   0,   0,   0,   0,   // 5th
      0,   0,   0,   0,   0,   0,   0,   0,   // 4th
      0,   0,   0,   0,   0,   0,   0,   0,   // 3rd
      0,   0,   0,   0,   0,   0,   0,   0,   // 2nd
      0,   0,   0,   0,   0,   0,   0,   0,   // 1st
};

// A queen in a corner is out of play.
const int QueenTable[64] = {
//    a    b    c    d    e    f    g    h
    -10,   0,   0,   0,   0,   0,   0, -10,   // 8th
      0,   0,   0,   0,   0,   0,   0,   0,   // 7th
      0,   0,   0,   0,   0,   0,   0,   0,   // 6th
      0,   0,   0,   0,   0,   0,   0,   0,   // 5th
      0,   0,   0,   0,   0,   0,   0,   0,   // 4th
      0,   0,   0,   0,   0,   0,   0,   0,   // 3rd
      0,   0,   0,   0,   0,   0,   0,   0,   // 2nd
    -10,   0,   0,   0,   0,   0,   0, -10,   // 1st
};

// While the opponent has heavy pieces the king stays home, best after castling.
constexpr int KingMiddleTable[64] = {
//    a    b    c    d    e    f    g    h
    -40, -40, -40, -40, -40, -40, -40, -40,   // 8th
    -40, -40, -40, -40, -40, -40, -40, -40,   // 7th
    -40, -40, -40, -40, -40, -40, -40, -40,   // 6th
    -40, -40, -40, -40, -40, -40, -40, -40,   // 5th
    -40, -40, -40, -40, -40, -40, -40, -40,   // 4th
    -30, -30, -30, -40, -40, -30, -30, -30,   // 3rd
     10,  15,  10,   0,   0,  10,  15,  10,   // 2nd
     20,  25,  20,   0,   0,  20,  25,  20,   // 1st
};

// In the ending the king comes to the centre.
constexpr int KingEndTable[64] = {
//    a    b    c    d    e    f    g    h
      0,   0,   0,   0,   0,   0,   0,   0,   // 8th
      0,   2,   4,   6,   6,   4,   2,   0,   // 7th
      0,   4,   8,  12,  12,   8,   4,   0,   // 6th
      0,   6,  10,  15,  15,  10,   6,   0,   // 5th
      0,   4,   8,  12,  12,   8,   4,   0,   // 4th
      0,   2,   4,   6,   6,   4,   2,   0,   // 3rd
      0,   1,   2,   4,   4,   2,   1,   0,   // 2nd
      0,   0,   0,   0,   0,   0,   0,   0,   // 1st
};

// Driving a lone king to the edge and into a corner; ranks 8 to 1 for both kings.
const int CornerTable[64] = {
//    a    b    c    d    e    f    g    h
    -80, -60, -60, -60, -60, -60, -60, -80,   // 8
    -60, -30, -30, -30, -30, -30, -30, -60,   // 7
    -60, -30,   0,   0,   0,   0, -30, -60,   // 6
    -60, -30,   0,  30,  30,   0, -30, -60,   // 5
    -60, -30,   0,  30,  30,   0, -30, -60,   // 4
    -60, -30,   0,   0,   0,   0, -30, -60,   // 3
    -60, -30, -30, -30, -30, -30, -30, -60,   // 2
    -80, -60, -60, -60, -60, -60, -60, -80,   // 1
};
// clang-format on

// The knight outpost's pawns, by colour index and sq64 of the knight: the own pawns that may guard it from
// behind, and the enemy pawns on the neighbouring files one or two ranks ahead that could chase it away. A
// square no outpost can stand on (the edge files, the own half) has no guards.
static constexpr SquareSet SquareOf(int sq) { return 1ull << ((sq >> 4) * 8 + (sq & 7)); }
static constexpr bool IsBoardSquare(int sq) { return sq >= 0 && sq < 0x78 && !(sq & 0x88); }
static constexpr OutpostTable BuildOutposts() {
    OutpostTable t{};
    for (int c = 0; c < 2; c++)
        for (int sq = 0; sq < 0x78; sq = (sq + 9) & 0xF7) {
            int row = sq >> 4, file = sq & 7, i = row * 8 + file;
            if (file < 1 || file > 6 || (c == 0 ? row > 3 : row < 4)) continue;
            int back = c == 0 ? 16 : -16;
            for (int beside = -1; beside <= 1; beside += 2) {
                if (IsBoardSquare(sq + back + beside)) t.guards[c][i] |= SquareOf(sq + back + beside);
                for (int ranks = 1; ranks <= 2; ranks++)
                    if (IsBoardSquare(sq - back * ranks + beside))
                        t.chasers[c][i] |= SquareOf(sq - back * ranks + beside);
            }
#if UINTPTR_MAX == 0xFFFFFFFFu
            SquareSet guards = t.guards[c][i], chasers = t.chasers[c][i];
            t.guardHalf[c][i] = (uint8_t)((guards >> 32) != 0);
            t.guardWord[c][i] = (uint32_t)(guards >> (32 * t.guardHalf[c][i]));
            t.chaserWord[c][i] = (uint32_t)(chasers >> (32 * c));
#endif
        }
    return t;
}
const OutpostTable kOutposts = BuildOutposts();

#if UINTPTR_MAX == 0xFFFFFFFFu
// Each half word holds its whole set: the guards within one half, the chasers within the half of their colour.
static constexpr bool HalvesHoldSets(const OutpostTable& t) {
    for (int c = 0; c < 2; c++)
        for (int i = 0; i < 64; i++)
            if (((SquareSet)t.guardWord[c][i] << (32 * t.guardHalf[c][i])) != t.guards[c][i] ||
                ((SquareSet)t.chaserWord[c][i] << (32 * c)) != t.chasers[c][i])
                return false;
    return true;
}
static_assert(HalvesHoldSets(BuildOutposts()), "an outpost's pawns lie within the halves the tables name");
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
static constexpr KingCellTable BuildKingCells() {
    KingCellTable t{};
    for (int c = 0; c < 2; c++)
        for (int sq = 0; sq < 0x78; sq = (sq + 9) & 0xF7) {
            int i = ((sq >> 4) * 8 + (sq & 7)) ^ (c == 0 ? 0 : 56);
            t.cell[c][0][sq] = KingEndTable[i];
            t.cell[c][1][sq] = KingMiddleTable[i];
        }
    return t;
}
const KingCellTable kKingCells = BuildKingCells();
#endif
