// egtb/EgtbInternal.h — what the Syzygy files share: a position in the library's bitboard form.
#pragma once

#include <cstdint>

#include "board/Board.h"

// The library's view of a position: one bit per square, a1 = 0 .. h8 = 63.
struct SyzygyBoard {
    uint64_t white, black;
    uint64_t kings, queens, rooks, bishops, knights, pawns;
    unsigned castling;
    unsigned fifty;
    unsigned ep;              // the square a pawn may capture on en passant, 0 for none
    bool whiteToMove;
};

void ReadSyzygyBoard(const Position pos, int side, SyzygyBoard& board);
