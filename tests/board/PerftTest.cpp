// tests/board/PerftTest.cpp — leaf counts of the published positions, and perft's own edge cases.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "BoardTestUtil.h"

TEST(Perft, EveryFastPositionMatchesThePublishedCounts) {
    std::ifstream in(TestDataFile("perft-fast.epd"));
    ASSERT_TRUE(in.good()) << "perft-fast.epd not found";
    std::string line;
    int positions = 0;
    while (std::getline(in, line)) {
        PerftLine p;
        if (!ParsePerftLine(line, p)) continue;
        ASSERT_EQ(0, SetUpPosition(p.fen.c_str(), SearchPosition, nSearchSide)) << p.fen;
        Position before;
        std::memcpy(before, SearchPosition, sizeof(Position));
        int side = nSearchSide, white = twWhite, black = twBlack, men = nPieces;
        for (int d = 1; d <= p.depths; ++d) EXPECT_EQ(p.counts[d - 1], Perft(d)) << p.fen << " depth " << d;
        // Every move made is taken back.
        EXPECT_EQ(0, std::memcmp(before, SearchPosition, sizeof(Position))) << p.fen;
        EXPECT_EQ(side, nSearchSide);
        EXPECT_EQ(white, twWhite);
        EXPECT_EQ(black, twBlack);
        EXPECT_EQ(men, nPieces);
        ++positions;
    }
    EXPECT_GT(positions, 100);
}

TEST(Perft, RefusesDepthsBelowOneAndMatedPositionsCountZero) {
    SetStartPosition(SearchPosition);
    nSearchSide = WHITE;
    EXPECT_EQ(-1, Perft(0));
    EXPECT_EQ(-1, Perft(-3));
    EXPECT_EQ(-1, Perft(65));  // deeper than its level lists: it could never finish anyway
    // Fool's mate: white to move has no legal move.
    ASSERT_EQ(
        0, SetUpPosition("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", SearchPosition, nSearchSide));
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(0, Perft(d));
}
