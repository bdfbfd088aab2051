// tests/board/HistoryTest.cpp — the game history's bound and taking entries back.
#include <gtest/gtest.h>

#include "BoardTestUtil.h"

TEST(History, AppendStopsAtCapacityAndPopClearsTheEntry) {
    std::memset(GameHistory, 0, sizeof GameHistory);
    nGameMove = 0;
    Move mv{};
    for (int i = 0; i < MAX_GAME_MOVES; ++i) {
        mv.score = i + 1;
        ASSERT_EQ(1, AppendGameHistory(mv));
    }
    EXPECT_EQ((uint32_t)MAX_GAME_MOVES, nGameMove);
    mv.score = -1;
    EXPECT_EQ(0, AppendGameHistory(mv));
    EXPECT_EQ((uint32_t)MAX_GAME_MOVES, nGameMove);
    EXPECT_EQ(MAX_GAME_MOVES, GameHistory[MAX_GAME_MOVES - 1].score);

    Move last;
    ASSERT_EQ(1, PopGameHistory(last));
    EXPECT_EQ(MAX_GAME_MOVES, last.score);
    EXPECT_EQ((uint32_t)MAX_GAME_MOVES - 1, nGameMove);
    Move zero{};
    EXPECT_EQ(0, std::memcmp(&zero, &GameHistory[MAX_GAME_MOVES - 1], sizeof(Move)));

    while (nGameMove) PopGameHistory(last);
    EXPECT_EQ(1, last.score);
    EXPECT_EQ(0, PopGameHistory(last));
    EXPECT_EQ(0u, nGameMove);
}
