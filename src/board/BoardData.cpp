// board/BoardData.cpp — the board subsystem's globals.
#include "board/BoardInternal.h"

Position GamePosition;             // the game as the front end sees it
Position SearchPosition;           // byte copy of the game taken before each search, perft or eval dump
int nSideToMove = WHITE;           // side to move in the game position
int nSearchSide = WHITE;           // side to move in the search position
Move GameHistory[MAX_GAME_MOVES];  // moves since the last new game or set-up
uint32_t nGameMove = 0;            // entries of GameHistory in use
uint32_t nInitialSig = 0;          // signature of the position the game started from

int twWhite = 0, twBlack = 0;  // material per side, kings 0
int nPieces = 0;               // men on the board, kings included
int nPieceCount[2][6];         // men per colour index (0 white) and type

MoveList PerftLists[MAX_PERFT_DEPTH];  // perft's move list for each level of the tree
