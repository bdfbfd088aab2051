// book/BookData.cpp — the book subsystem's globals.

#include "book/BookInternal.h"

uint32_t BookRandom1[BOOK_RANDOM_COUNT];            // random1.bin, the table of key1
uint32_t BookRandom2[BOOK_RANDOM_COUNT];            // random2.bin, the table of key2
uint8_t TournamentBook[TOURNAMENT_BOOK_SIZE];       // tourbook.bin, ending in the 0xFF 0xFF marker
int nTournamentLength;                              // bytes of TournamentBook in use
int bBookDisabled;                                  // no random tables: the book never answers
uint8_t BookBoard[80];                              // the book's own board, 10 * file + rank
uint32_t BookKey1, BookKey2;                        // key of BookBoard
char szBookFrom[3], szBookTo[3];                    // the probe's answer, "E2" "E4"
BookRecord BookLine[BOOK_MAX_LINE];                 // records of the line being walked
BookCandidate BookCandidates[BOOK_MAX_CANDIDATES];  // moves found for the probed position
int nBookCandidates;                                // entries of BookCandidates in use
char szFenBuffer[256] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";  // position to probe
