// eval/EvalState.h — the evaluation's own working state, shared by its source files only.
#pragma once

#include "board/Board.h"

// Rearmost pawn per file, files -1 and 8 as sentinels at index 0 and 9 (EvalData.cpp).
extern int nWhiteRearPawn[10];          // largest row of a white pawn on the file, 0 for none
extern int nBlackRearPawn[10];          // smallest row of a black pawn on the file, 7 for none

// Scratch of one call of Evaluate, indexed by colour index (0 white, 1 black).
extern int nEvalCount[2][6];            // men per colour and type as found on the board
extern int nPawnsOnFile[2][8];          // pawns per colour and file
extern int bLightBishop[2];             // the side has a bishop on a light square
extern int bDarkBishop[2];              // the side has a bishop on a dark square
extern int bPassedDone[2][8];           // a passed-pawn bonus was given on the file

extern SquareSet nRearTableWhite;       // the pawns the rearmost-pawn table was built from
extern SquareSet nRearTableBlack;

// What a pawn structure scores by itself, remembered by the squares of its pawns.
struct PawnStructure {
    SquareSet white, black;             // the pawns it describes
    SquareSet rewarded[2];              // pawns that took the passed bonus, per colour index
    int score;                          // PawnTable, isolated and passed terms, White's view
    int doubled;                        // doubled-pawn terms, White's view
    int filled;                         // the entry holds a structure
};
const int PAWN_CACHE_SIZE = 4096;
extern PawnStructure PawnCache[PAWN_CACHE_SIZE];

// Sets the rearmost-pawn table from the squares of the search position's pawns.
void RebuildPawnFiles(SquareSet whitePawns, SquareSet blackPawns);
// The pawn terms of the search position (on `white` and `black`), White's view, a rook or queen behind
// a passed pawn included; `doubled` gets the doubled-pawn terms. Needs a cleared scratch.
int ScorePawns(SquareSet white, SquareSet black, int& doubled);
