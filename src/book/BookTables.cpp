// book/BookTables.cpp — the book's constant tables.

#include "book/BookInternal.h"

// The weight of each place in the candidate list: the book's first lines are its favourites.
const int kBookWeights[16] = {8, 4, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};

const char kBookPieceLetters[17] = "??PNBRQKpnbrqk??";
