// tests/eval/EvaluateTest.cpp — the static evaluation on positions whose values were worked out by hand.
#include <vector>

#include "EvalFixture.h"

namespace {

struct EvalCase {
    const char* fen;
    int expected;  // for the side to move, full window, no tablebases
    const char* why;
};

// Each value is summed term by term from the tables and rules; the note names the terms that decide it.
const EvalCase kCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, "start, White to move"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 0, "start, Black to move"},
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", -15, "1. e4: the e4 pawn's 15"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq - 0 1", -40, "White king uncastled, no rights"},
    {"rn1qkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 335, "320 - 15 (c8 bishop) + 30 pair"},
    // Material draws.
    {"k7/8/8/8/3K4/8/8/8 w - - 0 1", 0, "bare kings"},
    {"k7/8/8/8/3K4/8/8/5B2 w - - 0 1", 0, "king and bishop"},
    {"k7/8/8/8/3K4/8/8/1NN5 w - - 0 1", 0, "king and two knights"},
    {"4k3/8/8/2n5/8/8/8/R3K3 w - - 0 1", 0, "rook against knight"},
    {"4k3/2b5/8/8/8/8/8/2B1K3 w - - 0 1", 0, "bishop against bishop"},
    {"4k3/r7/8/8/8/8/8/R1B1K3 w - - 0 1", 0, "rook and bishop against rook"},
    {"4k3/r7/8/8/8/8/8/R1N1K3 b - - 0 1", 0, "rook and knight against rook"},
    // Rook pawn and the wrong bishop; the d1 bishop also reads 'behind' off the board.
    {"8/1k6/8/8/P7/8/8/2B1K3 w - - 0 1", 0, "dark bishop, a-pawn, king b7"},
    {"8/1k6/8/8/P7/8/8/3BK3 w - - 0 1", 510, "420 + 3 + 23 passed - 10 - 1 king + 75"},
    {"8/8/2k5/8/P7/8/8/2B1K3 w - - 0 1", 502, "dark bishop but king c6 too far"},
    // Passed pawns.
    {"4k3/8/8/4P3/8/4P3/8/4K3 w - - 0 1", 311, "front pawn 40 passed once, both -7, doubled -20"},
    {"4k3/4P3/8/8/4P3/8/8/4K3 w - - 0 1", 396, "front pawn on the seventh 110 passed once, both -7, doubled -20"},
    {"4k3/8/8/3P4/8/3K4/8/3R4 w - - 0 1", 764, "rook behind the passer, king looked through"},
    // Rook files.
    {"6k1/6p1/8/8/8/8/6P1/4R1K1 w - - 0 1", 530, "open file 30"},
    {"6k1/6p1/8/8/8/8/4R1P1/4K3 w - - 0 1", 550, "open file with a king on it 50"},
    {"6k1/6p1/8/8/8/8/7P/6RK w - - 0 1", 510, "half-open file 10"},
    // Minor pieces and the pawns around them.
    {"4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", 557, "knight outpost d5: 12 + 12"},
    {"1N2k3/P7/8/8/8/8/8/4K3 w - - 0 1", 605, "knight on the edge rank, a7 passer 110"},
    {"4k3/8/8/8/8/3B4/3P4/4K3 w - - 0 1", 476, "bishop in front of the d-pawn -30"},
    {"4k3/8/8/8/8/3P4/8/4KB2 w - - 0 1", 473, "d3 pawn shuts in the f1 bishop -30"},
    {"4k3/4p3/8/8/4P3/4P3/8/4K3 w - - 0 1", 78, "doubled pawns facing an enemy pawn -40"},
    // King and pawn against king.
    {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 665, "king on the sixth, nearer the pawn: win"},
    {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", -665, "the same, Black to move"},
    {"8/8/4k3/8/4K3/4P3/8/8 w - - 0 1", 629, "king in front, opposition: win"},
    {"8/8/4k3/8/4K3/4P3/8/8 b - - 0 1", -629, "the same, Black to move"},
    {"8/8/3k4/8/4K3/4P3/8/8 w - - 0 1", 629, "d6 defender, White to move: win"},
    {"8/8/3k4/8/4K3/4P3/8/8 b - - 0 1", 0, "d6 defender, Black to move: draw"},
    {"4k3/8/8/8/8/8/4P3/3K4 w - - 0 1", 103, "pawn at home, king behind: no verdict"},
};

TEST(Evaluate, HandWorkedPositionsAndTheirColourFlips) {
    EgtbFlagGuard noTablebases(0);
    for (const EvalCase& c : kCases) {
        LoadPosition(c.fen);
        EXPECT_EQ(EvaluateLoaded(-SCORE_INFINITY, SCORE_INFINITY), c.expected) << c.fen << "  (" << c.why << ")";
        FlipLoadedPosition();
        EXPECT_EQ(EvaluateLoaded(-SCORE_INFINITY, SCORE_INFINITY), c.expected) << "flipped " << c.fen;
    }
}

TEST(Evaluate, SamePositionTwiceGivesTheSameValue) {
    EgtbFlagGuard noTablebases(0);
    LoadPosition("4k3/8/8/4P3/8/4P3/8/4K3 w - - 0 1");
    EXPECT_EQ(EvaluateLoaded(-SCORE_INFINITY, SCORE_INFINITY), 311);
    EXPECT_EQ(LoadedEval.bPawnsDirty, 0);
    EXPECT_EQ(EvaluateLoaded(-SCORE_INFINITY, SCORE_INFINITY), 311);  // kept pawn table, fresh passed marks
}

TEST(Evaluate, DrawRulesReturnZeroOutsideTheWindow) {
    EgtbFlagGuard noTablebases(0);
    for (const char* fen :
         {"4k3/8/8/2n5/8/8/8/R3K3 w - - 0 1", "4k3/8/8/2n5/8/8/8/R3K3 b - - 0 1", "8/1k6/8/8/P7/8/8/2B1K3 w - - 0 1"}) {
        LoadPosition(fen);
        EXPECT_EQ(EvaluateLoaded(100, 200), 0) << fen;
    }
}

TEST(Evaluate, MaterialDrawsGiveWayToTablebases) {
    EgtbFlagGuard tablebases(1);
    struct {
        const char* fen;
        int expected;
    } cases[] = {
        {"k7/8/8/8/3K4/8/8/8 w - - 0 1", 12},  // king tables only: d4 12, a8 0
        {"k7/8/8/8/3K4/8/8/8 b - - 0 1", -12},
        {"4k3/8/8/2n5/8/8/8/R3K3 w - - 0 1", 202},  // 180 - 8 knight + 30 open file
        {"k7/8/8/8/3K4/8/8/5B2 w - - 0 1", 0},      // a lone bishop still cannot mate
        {"k7/8/8/8/3K4/8/8/1NN5 w - - 0 1", 0},     // nor two knights
        {"8/1k6/8/8/P7/8/8/2B1K3 w - - 0 1", 0},    // the wrong bishop holds with tablebases too
        {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 240},   // 165 without the verdict, + 75 pawnless Black
    };
    for (const auto& c : cases) {
        LoadPosition(c.fen);
        EXPECT_EQ(EvaluateLoaded(-SCORE_INFINITY, SCORE_INFINITY), c.expected) << c.fen;
    }
}

// Queen and king against king: the lone king nearer a corner, and the attacking king nearer, score more.
TEST(Evaluate, QueenAgainstKingDrivesTheLoneKingToACorner) {
    EgtbFlagGuard noTablebases(0);
    struct {
        const char* fen;
        int expected;
    } drive[] = {
        {"8/8/8/3k4/8/8/8/3QK3 w - - 0 1", 888},  {"8/8/2k5/8/8/8/8/3QK3 w - - 0 1", 916},
        {"8/1k6/8/8/8/8/8/3QK3 w - - 0 1", 939},  {"k7/8/8/8/8/8/8/3QK3 w - - 0 1", 980},
        {"k7/8/2K5/8/8/8/8/3Q4 w - - 0 1", 1038},
    };
    int previous = 0;
    for (const auto& c : drive) {
        LoadPosition(c.fen);
        int value = EvaluateLoaded(-SCORE_INFINITY, SCORE_INFINITY);
        EXPECT_EQ(value, c.expected) << c.fen;
        EXPECT_GT(value, previous) << c.fen;
        previous = value;
        FlipLoadedPosition();
        EXPECT_EQ(EvaluateLoaded(-SCORE_INFINITY, SCORE_INFINITY), c.expected) << "flipped " << c.fen;
    }
}

TEST(Evaluate, FirstLazyExitReturnsTheBoundBeforeTheWalk) {
    EgtbFlagGuard noTablebases(0);
    struct {
        const char* fen;
        int expected;
        bool exits;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/3QK2R w - - 0 1", 50, true},   // 1450 > 50 + 950
        {"4k3/8/8/8/8/8/8/3QK2R b - - 0 1", -50, true},  // -1450 < -50 - 950
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 50, false},   // 950 is not above 1000
        {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", -50, false},
    };
    for (const auto& c : cases) {
        LoadPosition(c.fen);
        int counts[2][6];
        std::memcpy(counts, Loaded.nPieceCount, sizeof counts);
        EXPECT_EQ(EvaluateLoaded(-50, 50), c.expected) << c.fen;
        // The pawn table is rebuilt only by the walk, so a set flag shows the walk was skipped.
        EXPECT_EQ(LoadedEval.bPawnsDirty, c.exits ? 1 : 0) << c.fen;
        EXPECT_EQ(std::memcmp(counts, Loaded.nPieceCount, sizeof counts), 0) << "piece counts changed: " << c.fen;
    }
}

// Knight against pawn: 223 after the walk, 0 in the end (a lone knight cannot win), so a value other
// than 0 shows the second exit fired.
TEST(Evaluate, SecondLazyExitHasExactBounds) {
    EgtbFlagGuard noTablebases(0);
    const char* white = "4k3/p7/8/8/8/2N5/8/4K3 w - - 0 1";
    const char* black = "4k3/p7/8/8/8/2N5/8/4K3 b - - 0 1";
    struct {
        const char* fen;
        int alpha, beta, expected;
    } cases[] = {
        {white, -378, -278, -278},  // 223 > -278 + 500
        {white, -377, -277, 0},     // 223 is not above -277 + 500
        {black, 278, 378, 278},     // -223 < 278 - 500
        {black, 277, 377, 0},      {white, -SCORE_INFINITY, SCORE_INFINITY, 0},
    };
    for (const auto& c : cases) {
        LoadPosition(c.fen);
        EXPECT_EQ(EvaluateLoaded(c.alpha, c.beta), c.expected) << c.fen << " window " << c.alpha << ".." << c.beta;
    }
}

// The men are walked by bit index, which a 32-bit target takes from the set's two halves in turn: the walk
// must meet every bit once, in board order, on each side of bits 31 (h5) and 32 (a4).
TEST(ForEachIndex, VisitsEveryBitInBoardOrderAcrossTheHalves) {
    const SquareSet sets[] = {0,
                              1,
                              1ull << 31,
                              1ull << 32,
                              1ull << 63,
                              3ull << 31,
                              0x8000000180000001ull,
                              0xFFFFFFFFull,
                              ~0xFFFFFFFFull,
                              ~0ull,
                              0x00FF00000000FF00ull,
                              0x0810204080000201ull};
    for (SquareSet set : sets) {
        std::vector<int> expected, walked;
        for (int i = 0; i < 64; i++)
            if (set >> i & 1) expected.push_back(i);
        ForEachIndex(set, [&](int i) { walked.push_back(i); });
        EXPECT_EQ(expected, walked) << std::hex << set;
    }
}

TEST(KpkVerdict, RookPawnNeedsTheKingBesideItAndAheadInTheRace) {
    struct {
        const char* fen;
        int verdict;
    } cases[] = {
        {"8/8/1K6/P7/8/8/8/7k w - - 0 1", KPK_WHITE_WINS},  // b6 nearer a8 than h1
        {"k7/8/1K6/P7/8/8/8/8 w - - 0 1", KPK_DRAW},        // the defender already holds the corner
        {"8/8/2K5/P7/8/8/8/7k w - - 0 1", KPK_DRAW},        // king not on the b-file
        {"7K/8/8/8/8/p7/1k6/8 b - - 0 1", KPK_BLACK_WINS},  // the mirror for Black
        {"8/8/8/8/8/8/P7/1K5k w - - 0 1", KPK_NO_VERDICT},  // pawn at home, king on the first rank
        {"8/8/8/8/8/8/4P3/4K2k w - - 0 1", KPK_NO_VERDICT},
    };
    for (const auto& c : cases) {
        LoadPosition(c.fen);
        EXPECT_EQ(KpkVerdict(Loaded, nLoadedSide, Loaded[CELL_WHITE_KING], Loaded[CELL_BLACK_KING]), c.verdict)
            << c.fen;
    }
}

}  // namespace
