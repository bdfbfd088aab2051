// book/Book.h — the opening books: their own board, their 64-bit key, the walk and the weighted choice.
#pragma once

#include <cstdint>

const int BOOK_RANDOM_COUNT = 1120;
const int TOURNAMENT_BOOK_SIZE = 100000;

extern uint32_t BookRandom1[BOOK_RANDOM_COUNT];  // random1.bin: key1
extern uint32_t BookRandom2[BOOK_RANDOM_COUNT];  // random2.bin: key2
extern uint8_t TournamentBook[TOURNAMENT_BOOK_SIZE];
extern int bBookDisabled;      // the random tables could not be loaded
extern uint8_t BookBoard[80];  // index 10 * file + rank; 0 border, 1 empty, 2.. men
extern uint32_t BookKey1, BookKey2;
extern char szBookFrom[3], szBookTo[3];  // the answer, e.g. "E2" "E4"; szBookFrom[0] == 0: none

extern const int kBookWeights[16];

void LoadBookTables();
void ProbeBook();

extern char szFenBuffer[256];  // FEN of the position to probe, written by the caller
