// tests/board/PositionTest.cpp — squares, the start position, the signature keys and signatures.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BoardTestUtil.h"

TEST(Position, BoardWalkVisitsTheSixtyFourSquaresRankEightFirst) {
    int visited = 0, last = -1;
    char name[3];
    for (int sq = 0; sq < 0x78; sq = NextSquare(sq)) {
        ASSERT_TRUE(IsOnBoard(sq));
        EXPECT_EQ(visited, Sq64(sq));
        last = sq;
        ++visited;
    }
    EXPECT_EQ(64, visited);
    EXPECT_GE(NextSquare(last), 0x78);  // the walk ends after h1
    SquareName(last, name);
    EXPECT_STREQ("h1", name);
    SquareName(0, name);
    EXPECT_STREQ("a8", name);
    SquareName(0x74, name);
    EXPECT_STREQ("e1", name);
    EXPECT_EQ(0, Sq64(0x00));
    EXPECT_EQ(7, Sq64(0x07));
    EXPECT_EQ(56, Sq64(0x70));
    EXPECT_EQ(63, Sq64(0x77));
}

TEST(Position, StartPositionCellsAndCounters) {
    Position pos;
    std::memset(&pos, 0xAB, sizeof(Position));
    SetStartPosition(pos);
    EXPECT_EQ(15, pos[CELL_CASTLE]);
    EXPECT_EQ(NO_SQUARE, pos[CELL_EN_PASSANT]);
    EXPECT_EQ(0x74, pos[CELL_WHITE_KING]);
    EXPECT_EQ(0x04, pos[CELL_BLACK_KING]);
    EXPECT_EQ(0, pos[CELL_CHECK]);
    EXPECT_EQ(0, pos[CELL_FIFTY]);
    EXPECT_EQ(ComputeSignature(pos, WHITE), ReadSignature(pos));
    EXPECT_EQ(nInitialSig, ReadSignature(pos));
    EXPECT_EQ(4030, pos.twWhite);
    EXPECT_EQ(4030, pos.twBlack);
    EXPECT_EQ(32, pos.nPieces);
    const int expected[6] = {1, 1, 2, 2, 2, 8};
    for (int type = 0; type < 6; ++type) {
        EXPECT_EQ(expected[type], pos.nPieceCount[0][type]);
        EXPECT_EQ(expected[type], pos.nPieceCount[1][type]);
    }
    EXPECT_EQ(BLACK | ROOK, pos[0x00]);
    EXPECT_EQ(BLACK | KING, pos[0x04]);
    EXPECT_EQ(WHITE | QUEEN, pos[0x73]);
    EXPECT_EQ(WHITE | PAWN, pos[0x64]);
    // Every off-board cell that carries no state is zero.
    for (int cell = 0; cell < 128; ++cell) {
        bool state = cell == CELL_WHITE_KING || cell == CELL_BLACK_KING || cell == CELL_EN_PASSANT ||
                     cell == CELL_CASTLE || (cell >= CELL_SIGNATURE && cell < CELL_SIGNATURE + 4);
        if (!IsOnBoard(cell) && !state) {
            EXPECT_EQ(0, pos[cell]) << cell;
        }
    }
    char fen[128];
    EXPECT_STREQ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0", PositionToFen(pos, WHITE, 0, fen));
}

// The keys are a fixed SplitMix64 stream drawn in table order, so signatures agree across builds.
TEST(Position, SignatureKeysFollowTheFixedGenerator) {
    uint64_t state = 0;
    auto next = [&state]() {
        state += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return (uint32_t)z;
    };
    for (int row = 0; row < 12; ++row)
        for (int sq = 0; sq < 64; ++sq) ASSERT_EQ(next(), SigPiece[row][sq]) << row << " " << sq;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(next(), SigSide[i]);
    for (int i = 0; i < 16; ++i) ASSERT_EQ(next(), SigCastle[i]);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(next(), SigEnPassant[i]);
    std::set<uint32_t> castle(SigCastle, SigCastle + 16);
    EXPECT_EQ(16u, castle.size());
    EXPECT_EQ(0u, castle.count(0));
}

TEST(Position, SignatureDiffersByTheKeysOfWhatDiffers) {
    Position a, b;
    int side;
    SetUpPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", a, side);
    EXPECT_EQ(ComputeSignature(a, WHITE) ^ ComputeSignature(a, BLACK), SigSide[0] ^ SigSide[1]);
    // Castling rights, also down to none: cell 0 has a key of its own.
    for (const char* rights : {"Kkq", "-"}) {
        std::string fen = std::string("r3k2r/8/8/8/8/8/8/R3K2R w ") + rights + " - 0 1";
        SetUpPosition(fen.c_str(), b, side);
        EXPECT_EQ(ComputeSignature(a, WHITE) ^ ComputeSignature(b, WHITE), SigCastle[15] ^ SigCastle[b[CELL_CASTLE]])
            << rights;
    }
    // A double step leaves an en-passant key even when no pawn can take.
    SetUpPosition("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", a, side);
    SetUpPosition("4k3/8/8/8/4P3/8/8/4K3 b - - 0 1", b, side);
    EXPECT_EQ(ComputeSignature(a, BLACK) ^ ComputeSignature(b, BLACK), SigEnPassant[Sq64(Sq("e4"))]);
}

// The set primitives take their own path on 32-bit targets (two halves, a table of bits): each is checked
// against the plain bit-by-bit reading of the set, on sets that sit in either half, span both or fill the board.
TEST(Position, SquareSetsAreWalkedAndCountedInBoardOrder) {
    std::vector<SquareSet> sets = {
        0, 1, 1ull << 31, 1ull << 32, 1ull << 63, 0xFFFFFFFFull, 0xFFFFFFFF00000000ull, ~0ull, 0x8000000180000001ull};
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 40; ++i) {  // a fixed pseudo-random mix, sparse and dense
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        sets.push_back(i % 2 ? x : x & (x >> 3) & (x >> 7));
    }
    for (int sq = 0; sq < 0x78; sq = NextSquare(sq)) EXPECT_EQ(1ull << Sq64(sq), SquareBit(sq)) << sq;
    for (SquareSet set : sets) {
        std::vector<int> expected, walked;
        for (int sq = 0; sq < 0x78; sq = NextSquare(sq))
            if (set >> Sq64(sq) & 1) expected.push_back(sq);
        ForEachSquare(set, [&](int sq) { walked.push_back(sq); });
        EXPECT_EQ(expected, walked) << std::hex << set;
        walked.clear();
        for (SquareWalk walk(set); walk.More(); walk.Next()) walked.push_back(walk.Square());
        EXPECT_EQ(expected, walked) << std::hex << set;
        for (int sq = 0; sq < 0x78; sq = NextSquare(sq))
            EXPECT_EQ((set >> Sq64(sq) & 1) != 0, HasSquare(set, sq)) << std::hex << set << " " << sq;
        EXPECT_EQ((int)expected.size(), CountSquares(set)) << std::hex << set;
        if (set) {
            EXPECT_EQ(expected.front(), FirstSquare(set)) << std::hex << set;
            EXPECT_EQ(Sq64(expected.front()), LowestIndex(set)) << std::hex << set;
            EXPECT_EQ(Sq64(expected.back()), HighestIndex(set)) << std::hex << set;
        }
    }
}
