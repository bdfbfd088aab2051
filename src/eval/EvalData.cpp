// eval/EvalData.cpp — the evaluation subsystem's globals.
#include "eval/Eval.h"
#include "eval/EvalState.h"

int bPawnsDirty = 1;  // set by the search when a pawn may have moved; rebuilt on the next call

int nWhiteRearPawn[10];  // rearmost white pawn's row per file (0 none), sentinels at both ends
int nBlackRearPawn[10] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};  // rearmost black pawn's row per file (7 none)

SquareSet nRearTableWhite;  // pawns behind the rearmost-pawn table (none at start, as the table says)
SquareSet nRearTableBlack;
PawnStructure PawnCache[PAWN_CACHE_SIZE];  // pawn structures met, by a hash of their pawns' squares

int nEvalCount[2][6];    // men per colour and type, counted by the board walk
int nPawnsOnFile[2][8];  // pawns per colour and file, counted by the board walk
int bLightBishop[2];     // bishop on a light square, per colour
int bDarkBishop[2];      // bishop on a dark square, per colour
int bPassedDone[2][8];   // passed bonus already given, per colour and file
