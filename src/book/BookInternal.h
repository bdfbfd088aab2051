// book/BookInternal.h — the book's inner workings shared by its own files, its tests and the book maker.
#pragma once

#include <cstdint>
#include <cstdio>

#include "book/Book.h"

// Key of the initial BookBoard; the shipped random tables are made so that it holds.
const uint32_t BOOK_INITIAL_KEY1 = 0x05035C45;
const uint32_t BOOK_INITIAL_KEY2 = 0xF1B92B1F;

const int BOOK_MAX_LINE = 200;       // records of one line the walk can hold
const int BOOK_MAX_CANDIDATES = 16;  // one per weight of kBookWeights

// Bits of a record's two bytes.
enum {
    BOOK_SQUARE_MASK = 0x3F,
    BOOK_LAST_ALTERNATIVE = 0x40,  // from-byte: no further alternative at this level
    BOOK_LINE_END = 0x80,          // from-byte: the line ends with this move
    BOOK_MAY_PLAY = 0x40           // to-byte: 0x40 or more lets the engine play the move
};

// BookBoard cell codes: 0 border, 1 empty, then "??PNBRQKpnbrqk??" from 2.
enum {
    BOOK_BORDER = 0,
    BOOK_EMPTY = 1,
    BOOK_WHITE_PAWN = 2,
    BOOK_WHITE_ROOK = 5,
    BOOK_WHITE_KING = 7,
    BOOK_BLACK_PAWN = 8,
    BOOK_BLACK_ROOK = 11,
    BOOK_BLACK_KING = 13
};

struct BookRecord {
    uint8_t from;
    uint8_t to;
};

struct BookCandidate {
    uint8_t from;  // BookBoard indices
    uint8_t to;
    uint8_t toByte;
};

// Where the walk reads its records: the tournament buffer or the main book file.
struct BookSource {
    const uint8_t* buffer;
    int length;
    int offset;
    FILE* file;
};

// ---- Globals (BookData.cpp) ----

extern int nTournamentLength;               // bytes of TournamentBook in use, end marker included
extern BookRecord BookLine[BOOK_MAX_LINE];  // the line the walk is in
extern BookCandidate BookCandidates[BOOK_MAX_CANDIDATES];
extern int nBookCandidates;

// ---- Constant tables (BookTables.cpp) ----

extern const char kBookPieceLetters[17];  // "??PNBRQKpnbrqk??", indexed by cell code

// ---- Operations ----

inline int BookIndexOfSquare(int square) { return 10 * (square & 7) + (square >> 3) + 1; }
inline bool IsBookBoardCell(int index) { return index >= 0 && index < 80 && index % 10 != 0 && index % 10 != 9; }

void SetInitialBookBoard();
// BookKey1 and BookKey2 of BookBoard from nothing; PlayBookMove keeps them as it plays a move on BookBoard.
void ComputeBookKey();
void PlayBookMove(int from, int to);
// Fills BookBoard from the placement and side fields of a FEN text; 0 when the text does not parse.
int SetBookBoardFromFen(const char* fen, int& side);
// Index into the candidate list chosen by the weighted rule for a random value r of 0..63; -1 when empty.
int ChooseBookCandidate(int r);
// Reads the next record; 0 when the source is exhausted.
int ReadBookRecord(BookSource& source, BookRecord& record);
// After a line ends at `depth`, the level whose record the next one replaces: the line's last move itself,
// or the nearest earlier move that still has alternatives to come (0, a new tree, when none has).
int FindNextBookLevel(const BookRecord* line, int depth);
// Walks every line of a source, adding the moves of the probed position's side to BookCandidates.
void WalkBookSource(BookSource& source, uint32_t key1, uint32_t key2, int side);
