// eval/EvalState.h — the evaluation's own working state, tables and rules, shared by its source files and its
// tests only.
#pragma once

#include "board/Board.h"

// Rearmost pawn per file, files -1 and 8 as sentinels at index 0 and 9 (EvalData.cpp).
extern int nWhiteRearPawn[10];  // largest row of a white pawn on the file, 0 for none
extern int nBlackRearPawn[10];  // smallest row of a black pawn on the file, 7 for none

// Scratch of one call of Evaluate, indexed by colour index (0 white, 1 black).
extern int nEvalCount[2][6];    // men per colour and type as found on the board
extern int nPawnsOnFile[2][8];  // pawns per colour and file
extern int bLightBishop[2];     // the side has a bishop on a light square
extern int bDarkBishop[2];      // the side has a bishop on a dark square
extern int bPassedDone[2][8];   // a passed-pawn bonus was given on the file

extern SquareSet nRearTableWhite;  // the pawns the rearmost-pawn table was built from
extern SquareSet nRearTableBlack;

// What a pawn structure scores by itself, remembered by the squares of its pawns.
struct PawnStructure {
    SquareSet white, black;  // the pawns it describes
    SquareSet rewarded[2];   // pawns that took the passed bonus, per colour index
    int score;               // PawnTable, isolated and passed terms, White's view
    int doubled;             // doubled-pawn terms, White's view
    int filled;              // the entry holds a structure
};
const int PAWN_CACHE_SIZE = 4096;
extern PawnStructure PawnCache[PAWN_CACHE_SIZE];

// Sets the rearmost-pawn table from the squares of the search position's pawns.
void RebuildPawnFiles(SquareSet whitePawns, SquareSet blackPawns);
// The pawn terms of the search position (on `white` and `black`), White's view, a rook or queen behind
// a passed pawn included; `doubled` gets the doubled-pawn terms. Needs a cleared scratch.
int ScorePawns(SquareSet white, SquareSet black, int& doubled);

// Verdicts of the king-and-pawn rule of thumb.
enum { KPK_WHITE_WINS, KPK_BLACK_WINS, KPK_DRAW, KPK_NO_VERDICT };

int Distance(int a, int b);  // king steps between two squares
// The verdict on the search position with one pawn against a bare king, from the two king squares.
int KpkVerdict(int whiteKing, int blackKing);
bool KingsOppose(int strongKing, int weakKing, bool strongToMove);
// The structure terms of one pawn of the named colour on (row, file) of the search position.
int WhitePawnTerms(int row, int file);
int BlackPawnTerms(int row, int file);

// Piece tables (EvalTables.cpp), 64 entries each, written from the owner's side, far rank first.
extern const int PawnTable[64];
extern const int KnightTable[64];
extern const int KnightOutpostTable[64];
extern const int BishopTable[64];
extern const int RookTable[64];
extern const int QueenTable[64];
extern const int KingMiddleTable[64];
extern const int KingEndTable[64];
extern const int CornerTable[64];
