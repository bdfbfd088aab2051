// eval/Eval.h — static evaluation of a position, and the working state a search keeps for it.
#pragma once

#include "board/Board.h"

// What a pawn structure scores by itself, remembered by the squares of its pawns.
struct PawnStructure {
    SquareSet white, black;                         // the pawns it describes
    SquareSet rewarded[2];                          // pawns that took the passed bonus, per colour index
    int bRewarded;                                  // either colour has such a pawn
    int score;                                      // PawnTable, isolated and passed terms, White's view
    int doubled;                                    // doubled-pawn terms, White's view
    int filled;                                     // the entry holds a structure
    int8_t nWhiteRearPawn[10], nBlackRearPawn[10];  // the rearmost-pawn table these pawns build
};
const int PAWN_CACHE_SIZE = 4096;

// The evaluation's working state, one for each search: the rearmost-pawn table of the pawns it last saw (kept
// from call to call until a pawn moves), the scratch of one call, and the cache of pawn structures met.
struct EvalState {
    int bPawnsDirty = 1;  // the pawn-file table may describe pawns that have moved; rebuilt on the next call

    // Rearmost pawn per file, files -1 and 8 as sentinels at index 0 and 9.
    int8_t nWhiteRearPawn[10] = {};                              // largest row of a white pawn on the file, 0 for none
    int8_t nBlackRearPawn[10] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};  // smallest row of a black pawn on the file, 7 for none
    SquareSet nRearTableWhite = 0;  // the pawns the rearmost-pawn table was built from (none at start)
    SquareSet nRearTableBlack = 0;
    uint32_t nRearTableSlot = 0;  // the pawn-cache slot of those pawns

    // Scratch of one call of Evaluate, indexed by colour index (0 white, 1 black).
    int nPawnsOnFile[2][8] = {};  // pawns per colour and file
    int bLightBishop[2] = {};     // the side has a bishop on a light square
    int bDarkBishop[2] = {};      // the side has a bishop on a dark square
    int bPassedDone[2][8] = {};   // a passed-pawn bonus was given on the file

    PawnStructure PawnCache[PAWN_CACHE_SIZE] = {};  // pawn structures met, by a hash of their pawns' squares
};

// Score of `pos` for `side`, its side to move, fail-hard within [alpha, beta] (draw rules return 0); works in
// `es`, which must have bPawnsDirty set whenever a pawn has changed since its last call.
int Evaluate(EvalState& es, const Position& pos, int side, int alpha, int beta);
