// tests/eval/EvalFixture.h — setting up the search position for the evaluation tests.
#pragma once

#include <cstring>

#include <gtest/gtest.h>

#include "board/Board.h"
#include "egtb/Egtb.h"
#include "eval/Eval.h"
#include "eval/EvalState.h"

// Reads a FEN into the search position as a search would start on it.
inline void LoadSearchPosition(const char* fen) {
    int side = WHITE, moveNumber = 0;
    ASSERT_EQ(FenToPosition(fen, SearchPosition, side, moveNumber), 0) << fen;
    nSearchSide = side;
    bPawnsDirty = 1;
}

// Mirrors the search position top to bottom and swaps the colours of every man, the castling rights,
// the counters and the side to move: the same game seen from the other side, with its own signature so
// that moves can be made on it.
inline void FlipSearchPosition() {
    Position flipped;
    std::memset(flipped, 0, sizeof flipped);
    for (int sq = 0; sq < 0x78; sq = NextSquare(sq)) {
        int man = SearchPosition[sq];
        flipped[sq ^ 0x70] = man ? man ^ 0x30 : 0;
    }
    flipped[CELL_WHITE_KING] = SearchPosition[CELL_BLACK_KING] ^ 0x70;
    flipped[CELL_BLACK_KING] = SearchPosition[CELL_WHITE_KING] ^ 0x70;
    int ep = SearchPosition[CELL_EN_PASSANT];
    flipped[CELL_EN_PASSANT] = ep == NO_SQUARE ? NO_SQUARE : ep ^ 0x70;
    int castle = SearchPosition[CELL_CASTLE];
    flipped[CELL_CASTLE] = ((castle & 3) << 2) | ((castle >> 2) & 3);
    flipped[CELL_CHECK] = SearchPosition[CELL_CHECK];
    flipped[CELL_FIFTY] = SearchPosition[CELL_FIFTY];
    std::memcpy(SearchPosition, flipped, sizeof flipped);
    int tw = twWhite;
    twWhite = twBlack;
    twBlack = tw;
    for (int type = 0; type < 6; type++) {
        int n = nPieceCount[0][type];
        nPieceCount[0][type] = nPieceCount[1][type];
        nPieceCount[1][type] = n;
    }
    nSearchSide = Opponent(nSearchSide);
    WriteSignature(SearchPosition, ComputeSignature(SearchPosition, nSearchSide));
    bPawnsDirty = 1;
}

// Keeps the tablebase flag as a test found it.
struct EgtbFlagGuard {
    int saved = bEgtbAvailable;
    explicit EgtbFlagGuard(int value) { bEgtbAvailable = value; }
    ~EgtbFlagGuard() { bEgtbAvailable = saved; }
};
