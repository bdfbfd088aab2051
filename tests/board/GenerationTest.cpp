// tests/board/GenerationTest.cpp — move order, ordering scores, special moves and the attack test.
#include <gtest/gtest.h>

#include "BoardTestUtil.h"

namespace {

struct Fixture {
    Position pos;
    int side = WHITE;
    MoveList list;
    explicit Fixture(const char* fen, bool capturesOnly = false) {
        EXPECT_EQ(0, SetUpPosition(fen, pos, side)) << fen;
        GenerateMoves(pos, list, side, capturesOnly);
    }
    bool Has(const char* text) const {
        Move mv;
        return FindListed(list, text, mv);
    }
    Move Get(const char* text) const {
        Move mv{};
        EXPECT_TRUE(FindListed(list, text, mv)) << text << " missing from " << ListText(list);
        return mv;
    }
};

}  // namespace

TEST(Generation, StartPositionInBoardOrderWithKnightOffsetsInTableOrder) {
    Fixture f("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(
        "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
        "b1c3 b1a3 g1h3 g1f3",
        ListText(f.list));
    for (int i = 0; i < f.list.count; ++i) {
        EXPECT_EQ(0, f.list.moves[i].flags);
        EXPECT_EQ(0, f.list.moves[i].score);
    }
}

TEST(Generation, CaptureScoresFavourDearVictimsAndCheapAttackers) {
    struct Case {
        const char* fen;
        const char* move;
        int score;
    } cases[] = {
        {"4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "d1d5", 0x200000 + 9498},      // rook takes queen
        {"4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 0x200000 + 90},        // queen takes pawn
        {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", 0x200000 + 60},       // knight takes pawn
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1d2", 0x200000 + 500},        // king takes rook
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 0x200000 + 3200},     // pawn takes knight
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0x200000 + 1000},     // en passant
        {"4k3/8/8/3b4/8/8/8/3QK3 w - - 0 1", "d1d5", 0x200000 + 320 - 10},  // queen takes bishop
        {"4k3/8/8/3r4/8/8/8/3QK3 w - - 0 1", "d1d5", 0x200000 + 500 - 10},  // queen takes rook
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8N", 0x200000 + 5000},     // promotion with capture
        {"3k4/8/8/3q4/8/8/8/3QK3 w - - 0 1", "d1d5", 0x300000 + 9499},      // queen takes queen with check
    };
    for (const Case& c : cases) {
        Fixture f(c.fen);
        EXPECT_EQ(c.score, f.Get(c.move).score) << c.fen << " " << c.move;
    }
}

TEST(Generation, PromotionsComeQueenRookBishopKnightAlsoInCapturesOnlyMode) {
    for (bool capturesOnly : {false, true}) {
        Fixture f("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", capturesOnly);
        std::string text = ListText(f.list);
        EXPECT_EQ(0u, text.find("b7b8Q b7b8R b7b8B b7b8N")) << text;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(MOVE_PROMOTION | (QUEEN + i), f.list.moves[i].flags & 0xFF7F);
        if (capturesOnly) {
            EXPECT_EQ(4, f.list.count);  // the king has no captures
        }
    }
    // Captures toward the a-file come first; each carries the capture flag and the pawn-capture score.
    Fixture f("r1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", true);
    EXPECT_EQ("b7b8Q b7b8R b7b8B b7b8N b7a8Q b7a8R b7a8B b7a8N b7c8Q b7c8R b7c8B b7c8N", ListText(f.list));
    EXPECT_EQ(MOVE_CAPTURE | MOVE_PROMOTION | KNIGHT, f.list.moves[7].flags);
    EXPECT_EQ(0x200000 + 5000, f.list.moves[7].score);
}

TEST(Generation, EnPassantOnlyBesideTheNamedPawnAndNotWhenItExposesTheKing) {
    Fixture f("4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1");
    Move right = f.Get("c5d6"), left = f.Get("e5d6");
    EXPECT_EQ(MOVE_CAPTURE | MOVE_EP, right.flags);
    EXPECT_EQ(MOVE_CAPTURE | MOVE_EP, left.flags);
    // Without the en-passant cell the same pawns have no capture.
    Fixture none("4k3/8/8/2PpP3/8/8/8/4K3 w - - 0 1");
    EXPECT_FALSE(none.Has("c5d6"));
    // The pawn is not beside a pawn named by the cell: nothing.
    Fixture far("4k3/8/8/P2p4/8/8/8/4K3 w - d6 0 1");
    EXPECT_FALSE(far.Has("a5b6"));
    // Taking would open the fifth rank between the rook and the king.
    Fixture pinned("4k3/8/8/K2pP2r/8/8/8/8 w - d6 0 1");
    EXPECT_FALSE(pinned.Has("e5d6"));
    EXPECT_TRUE(pinned.Has("e5e6"));
    // Black takes toward the h-file first when both are possible.
    Fixture black("4k3/8/8/8/3pPp2/8/8/4K3 b - e3 0 1");
    EXPECT_EQ(MOVE_CAPTURE | MOVE_EP, black.Get("d4e3").flags);
    EXPECT_EQ(MOVE_CAPTURE | MOVE_EP, black.Get("f4e3").flags);
}

TEST(Generation, CastlingRules) {
    struct Case {
        const char* fen;
        const char* move;
        bool generated;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8", true},
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8", true},
        {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", "e1g1", false},     // right missing
        {"4k3/8/8/8/8/8/8/R3KN1R w KQ - 0 1", "e1g1", false},   // square between occupied
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1c1", false},   // b1 occupied
        {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},   // through the attacked f1
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},   // through the attacked d1
        {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},  // into the attacked g1
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true},
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},  // b1 attacked does not matter
        {"4k3/8/8/8/8/8/8/R3K2r w Q - 0 1", "e1c1", false},    // in check
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
    };
    for (const Case& c : cases) {
        Fixture f(c.fen);
        EXPECT_EQ(c.generated, f.Has(c.move)) << c.fen << " " << c.move;
    }
    // Castling comes last, short before long; a check given by the rook is marked like any other.
    Fixture f("5k2/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    EXPECT_EQ("e1g1", TextOf(f.list.moves[f.list.count - 2]));
    EXPECT_EQ("e1c1", TextOf(f.list.moves[f.list.count - 1]));
    EXPECT_EQ(MOVE_CASTLE_SHORT | MOVE_CHECK, f.Get("e1g1").flags);
    EXPECT_EQ(0x100000, f.Get("e1g1").score);
    EXPECT_EQ(MOVE_CASTLE_LONG, f.Get("e1c1").flags);
    Fixture longCheck("3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    EXPECT_EQ(MOVE_CASTLE_LONG | MOVE_CHECK, longCheck.Get("e1c1").flags);
    EXPECT_EQ(MOVE_CASTLE_SHORT, longCheck.Get("e1g1").flags);
    Fixture black("r3k2r/8/8/8/8/8/8/3K4 b kq - 0 1");
    EXPECT_EQ(MOVE_CASTLE_LONG | MOVE_CHECK, black.Get("e8c8").flags);
    EXPECT_EQ(MOVE_CASTLE_SHORT, black.Get("e8g8").flags);
    // The in-check cell decides, not a fresh attack test.
    Position pos;
    int side;
    SetUpPosition("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", pos, side);
    pos[CELL_CHECK] = 1;
    MoveList list;
    GenerateMoves(pos, list, side, false);
    EXPECT_EQ(std::string::npos, ListText(list).find("e1g1"));
}

TEST(Generation, ChecksAreMarkedWithTheBonusIncludingDiscoveredOnes) {
    Fixture f("4k3/8/8/8/8/8/4N3/4RK2 w - - 0 1");
    Move discovered = f.Get("e2c3");
    EXPECT_EQ(MOVE_CHECK, discovered.flags);
    EXPECT_EQ(0x100000, discovered.score);
    EXPECT_EQ(MOVE_CHECK, f.Get("e2d4").flags & MOVE_CHECK);
    EXPECT_EQ(0, f.Get("f1f2").flags);
    // A direct check by a promoted man counts.
    Fixture p("k7/2P5/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(MOVE_PROMOTION | QUEEN | MOVE_CHECK, p.Get("c7c8Q").flags);
    EXPECT_EQ(MOVE_PROMOTION | BISHOP, p.Get("c7c8B").flags);
    // En passant that uncovers a bishop's diagonal.
    Fixture ep("8/5k2/8/3pP3/8/8/B7/4K3 w - d6 0 1");
    EXPECT_EQ(MOVE_CAPTURE | MOVE_EP | MOVE_CHECK, ep.Get("e5d6").flags);
}

// A check uncovered along a line that crosses from ranks 8-5 to ranks 4-1, the blocker on one side of that border
// and the sliding man on the other, along a file and a diagonal, towards either end of the board.
TEST(Generation, DiscoveredChecksAcrossTheMiddleOfTheBoard) {
    const struct {
        const char* fen;
        const char* uncovering;
    } cases[] = {
        {"4k3/8/8/4N3/8/8/8/4R1K1 w - - 0 1", "e5c4"},  // file, the king above
        {"4R1K1/8/8/8/4N3/8/8/4k3 w - - 0 1", "e4c5"},  // file, the king below
        {"k7/8/8/3N4/8/8/6B1/6K1 w - - 0 1", "d5f4"},   // diagonal, the king above
        {"8/1B6/8/8/4N3/8/8/K6k w - - 0 1", "e4c3"},    // diagonal, the king below
    };
    for (const auto& c : cases) {
        Fixture f(c.fen);
        EXPECT_EQ(MOVE_CHECK, f.Get(c.uncovering).flags) << c.fen;
    }
}

TEST(Generation, CapturesOnlyModeKeepsCapturesBehindEmptySquares) {
    Fixture f("4k3/8/8/8/q7/8/8/R3K3 w - - 0 1", true);
    EXPECT_EQ("a1a4", ListText(f.list));
    Fixture king("4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", true);
    EXPECT_EQ("e1d2", ListText(king.list));
}

TEST(Generation, InCheckByPawnsOnlyDiagonallyInFront) {
    struct Case {
        const char* fen;
        bool check;
    } cases[] = {
        {"4k3/8/8/3p4/4K3/8/8/8 w - - 0 1", true},
        {"4k3/8/8/5p2/4K3/8/8/8 w - - 0 1", true},
        {"4k3/8/8/4p3/4K3/8/8/8 w - - 0 1", false},
        {"4k3/8/8/8/4K3/3p4/8/8 w - - 0 1", false},  // a black pawn behind does not attack
        {"8/8/8/8/4k3/3P4/8/4K3 b - - 0 1", true},
        {"8/8/8/8/4k3/8/8/4K3 b - - 0 1", false},
    };
    for (const Case& c : cases) {
        Position pos;
        int side;
        SetUpPosition(c.fen, pos, side);
        EXPECT_EQ(c.check, InCheck(pos, side)) << c.fen;
    }
}

TEST(Generation, AFullListDropsFurtherMovesAndKeepsItsCount) {
    MoveList list;
    list.count = 0;
    for (int i = 0; i < MAX_MOVES + 10; ++i) AddMove(list, i & 0x77, (i + 1) & 0x77, 0, i);
    EXPECT_EQ(MAX_MOVES, list.count);
    EXPECT_EQ(MAX_MOVES - 1, list.moves[MAX_MOVES - 1].score);
}

// Whether the man on `from` attacks `to`, worked out from the man's own moves.
static bool ManAttacks(const Position& pos, int from, int to) {
    int man = pos[from], type = man & 7, diff = to - from;
    if (type == KNIGHT) {
        for (int off : {-33, -31, -18, -14, 14, 18, 31, 33})
            if (diff == off) return true;
        return false;
    }
    if (type == PAWN) return (man & WHITE) ? (diff == -15 || diff == -17) : (diff == 15 || diff == 17);
    int fileDiff = (to & 7) - (from & 7), rowDiff = (to >> 4) - (from >> 4);
    bool straight = fileDiff == 0 || rowDiff == 0;
    bool diagonal = fileDiff == rowDiff || fileDiff == -rowDiff;
    if (!diff || !(straight || diagonal)) return false;
    if (type == KING) return fileDiff >= -1 && fileDiff <= 1 && rowDiff >= -1 && rowDiff <= 1;
    if ((type == ROOK && !straight) || (type == BISHOP && !diagonal)) return false;
    int step = (rowDiff > 0) - (rowDiff < 0);
    step = step * 16 + (fileDiff > 0) - (fileDiff < 0);
    for (int sq = from + step; sq != to; sq += step)
        if (pos[sq]) return false;
    return true;
}

// The legality filter in its plainest form, with a full attack test after each trial placement.
static void ReferenceFilter(Position& pos, MoveList& list, int side) {
    int other = Opponent(side), cell = KingCell(side), otherKing = pos[KingCell(other)];
    for (int i = 0; i < list.count; ++i) {
        Move& mv = list.moves[i];
        if (mv.flags & MOVE_CHECK) mv.score -= 0x100000;
        mv.flags &= ~(MOVE_CHECK | MOVE_ILLEGAL);
        Position trial;
        trial = pos;
        trial[mv.to] = trial[mv.from];
        trial[mv.from] = 0;
        if (mv.flags & MOVE_EP) trial[trial[CELL_EN_PASSANT]] = 0;
        if (mv.flags & MOVE_PROMOTION) trial[mv.to] = (uint8_t)(side | (mv.flags & 7));
        if (mv.flags & (MOVE_CASTLE_SHORT | MOVE_CASTLE_LONG)) {  // the rook goes beside the king
            bool isShort = (mv.flags & MOVE_CASTLE_SHORT) != 0;
            trial[isShort ? mv.from + 1 : mv.from - 1] = trial[isShort ? mv.from + 3 : mv.from - 4];
            trial[isShort ? mv.from + 3 : mv.from - 4] = 0;
        }
        if ((trial[mv.to] & 7) == KING) trial[cell] = mv.to;
        if (IsAttacked(trial, trial[cell], other)) {
            mv.flags |= MOVE_ILLEGAL;
        } else if (IsAttacked(trial, otherKing, side)) {
            mv.flags |= MOVE_CHECK;
            mv.score += 0x100000;
        }
    }
}

// Along random games: IsAttacked agrees with the men's own attacks on every square, and the
// generator's legality and check marks agree with a full test after every trial placement.
TEST(Generation, AttacksAndMarksAgreeWithFullTestsAlongRandomGames) {
    TestRandom rng(20261220);
    int compared = 0;
    for (const std::string& start : RandomGameStarts()) {
        for (int game = 0; game < 3; ++game) {
            Position pos;
            int side;
            ASSERT_EQ(0, SetUpPosition(start.c_str(), pos, side)) << start;
            for (int ply = 0; ply < 40; ++ply) {
                for (int sq = 0; sq < 0x78; sq = NextSquare(sq))
                    for (int by : {WHITE, BLACK}) {
                        bool expected = false;
                        for (int from = 0; from < 0x78 && !expected; from = NextSquare(from))
                            expected = (pos[from] & by) && ManAttacks(pos, from, sq);
                        ASSERT_EQ(expected, IsAttacked(pos, sq, by)) << sq << " by " << by;
                    }
                MoveList pseudo, reference;
                GeneratePseudoMoves(pos, pseudo, side, false);
                reference = pseudo;
                ReferenceFilter(pos, reference, side);
                for (int i = 0; i < pseudo.count; ++i) {
                    ASSERT_EQ(reference.moves[i].flags, pseudo.moves[i].flags) << TextOf(pseudo.moves[i]);
                    ASSERT_EQ(reference.moves[i].score, pseudo.moves[i].score) << TextOf(pseudo.moves[i]);
                }
                ++compared;
                MoveList legal;
                GenerateMoves(pos, legal, side, false);
                // The legal list is the filtered list without its illegal moves, in the same order and marks.
                int kept = 0;
                for (int i = 0; i < pseudo.count; ++i) {
                    const Move& mv = pseudo.moves[i];
                    if (mv.flags & MOVE_ILLEGAL) continue;
                    ASSERT_LT(kept, legal.count) << TextOf(mv);
                    ASSERT_TRUE(SameMove(mv, legal.moves[kept])) << TextOf(mv);
                    ASSERT_EQ(mv.score, legal.moves[kept].score) << TextOf(mv);
                    ++kept;
                }
                ASSERT_EQ(kept, legal.count);
                // The captures-only list is the full list's captures and promotions, in the same order.
                MoveList captures;
                GenerateMoves(pos, captures, side, true);
                int next = 0;
                for (int i = 0; i < legal.count; ++i) {
                    const Move& mv = legal.moves[i];
                    if (!(mv.flags & (MOVE_CAPTURE | MOVE_PROMOTION))) continue;
                    ASSERT_LT(next, captures.count) << TextOf(mv);
                    ASSERT_TRUE(SameMove(mv, captures.moves[next])) << TextOf(mv);
                    ASSERT_EQ(mv.score, captures.moves[next].score) << TextOf(mv);
                    ++next;
                }
                ASSERT_EQ(next, captures.count);
                if (!legal.count) break;
                Move mv = legal.moves[rng.Below(legal.count)];
                MakeMove(mv, pos);
                side = Opponent(side);
            }
        }
    }
    EXPECT_GT(compared, 1000);
}
