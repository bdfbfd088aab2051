// tests/board/MoveTextTest.cpp — coordinate text and matching typed or book moves against the legal list.
#include <gtest/gtest.h>

#include "BoardTestUtil.h"

TEST(MoveText, CoordinatesPromotionLetterAndPrefix) {
    Position pos;
    int side;
    SetUpPosition("1r2k3/P7/8/8/8/8/8/R3K2R w KQ - 0 1", pos, side);
    MoveList list;
    GenerateMoves(pos, list, side, false);
    Move mv;
    ASSERT_TRUE(FindListed(list, "e1c1", mv));
    char text[16];
    EXPECT_STREQ("move e1c1", MoveToText(text, mv, true));
    ASSERT_TRUE(FindListed(list, "a7b8N", mv));
    EXPECT_EQ(MOVE_CAPTURE | MOVE_PROMOTION | KNIGHT, mv.flags & ~MOVE_CHECK);
    // A promotion flag without a promotable type gets no letter.
    Move odd{};
    odd.from = (uint8_t)Sq("a7");
    odd.to = (uint8_t)Sq("a8");
    for (int type : {0, 5}) {
        odd.flags = (uint16_t)(MOVE_PROMOTION | type);
        EXPECT_STREQ("a7a8", MoveToText(text, odd, false));
    }
}

TEST(MoveText, TheFirstLegalMoveWhoseTextBeginsTheWordIsPlayed) {
    struct Case {
        const char* fen;
        const char* word;
        const char* played;  // null when the word is not a move
    } cases[] = {
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8n", "e7e8N"},  // the queen promotion comes first
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8Q", "e7e8Q"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", nullptr},  // a promotion needs its letter
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4+", "e2e4"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4xyz", "e2e4"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "E2E4", "e2e4"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e", nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "", nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e5", nullptr},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "e1g1"},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "O-O", nullptr},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "0-0", nullptr},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "e1g1", nullptr},  // no right: not a legal castling
    };
    for (const Case& c : cases) {
        Position pos;
        int side;
        SetUpPosition(c.fen, pos, side);
        Move mv{};
        bool found = FindMoveByText(pos, side, c.word, mv);
        EXPECT_EQ(c.played != nullptr, found) << c.fen << " " << c.word;
        if (found && c.played) {
            EXPECT_EQ(c.played, TextOf(mv)) << c.word;
        }
    }
    // The whole generated record comes back, check mark and score included.
    Position pos;
    int side;
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", pos, side);
    Move mv;
    ASSERT_TRUE(FindMoveByText(pos, side, "a1a8", mv));
    EXPECT_EQ(MOVE_CHECK, mv.flags);
    EXPECT_EQ(0x100000, mv.score);
}
