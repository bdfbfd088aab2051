// book/ProbeBook.cpp — finding the book moves of a position and choosing one of them.

#include <cstdlib>
#include <ctime>

#include "book/BookInternal.h"

int ReadBookRecord(BookSource& source, BookRecord& record) {
    if (source.file) {
        int from = fgetc(source.file);
        int to = from == EOF ? EOF : fgetc(source.file);
        if (to == EOF) return 0;
        record.from = (uint8_t)from;
        record.to = (uint8_t)to;
        return 1;
    }
    if (source.offset + 2 > source.length) return 0;
    record.from = source.buffer[source.offset];
    record.to = source.buffer[source.offset + 1];
    source.offset += 2;
    return !(record.from == 0xFF && record.to == 0xFF);
}

// A move joins the list once, however many lines play it; places beyond the weights are left out.
static void AddBookCandidate(int from, int to, int toByte) {
    for (int i = 0; i < nBookCandidates; i++)
        if (BookCandidates[i].from == from && BookCandidates[i].to == to) return;
    if (nBookCandidates >= BOOK_MAX_CANDIDATES) return;
    BookCandidates[nBookCandidates].from = (uint8_t)from;
    BookCandidates[nBookCandidates].to = (uint8_t)to;
    BookCandidates[nBookCandidates].toByte = (uint8_t)toByte;
    nBookCandidates++;
}

// Replays a finished line from the initial position until it meets the probed position, if it does.
// Every line starts from the initial position, so even plies are White's moves.
static void ExamineBookLine(int depth, uint32_t key1, uint32_t key2, int side) {
    SetInitialBookBoard();
    BookKey1 = BOOK_INITIAL_KEY1;
    BookKey2 = BOOK_INITIAL_KEY2;
    for (int k = 0; k <= depth; k++) {
        int from = BookIndexOfSquare(BookLine[k].from & BOOK_SQUARE_MASK);
        int to = BookIndexOfSquare(BookLine[k].to & BOOK_SQUARE_MASK);
        if (BookKey1 == key1 && BookKey2 == key2) {
            if (BookLine[k].to >= BOOK_MAY_PLAY && k % 2 == side) AddBookCandidate(from, to, BookLine[k].to);
            return;
        }
        PlayBookMove(from, to);
    }
}

int FindNextBookLevel(const BookRecord* line, int depth) {
    if (line[depth].from < (BOOK_LINE_END | BOOK_LAST_ALTERNATIVE)) return depth;
    int level = depth - 1;
    while (level >= 0 && line[level].from >= BOOK_LAST_ALTERNATIVE) level--;
    return level < 0 ? 0 : level;
}

void WalkBookSource(BookSource& source, uint32_t key1, uint32_t key2, int side) {
    int depth = 0;
    // Set while a line runs past the stack: its tail is folded into the last slot and not examined.
    int overflowed = 0;
    BookRecord record;
    while (ReadBookRecord(source, record)) {
        BookLine[depth] = record;
        if (record.from < BOOK_LINE_END) {
            if (depth < BOOK_MAX_LINE - 1) depth++;
            else overflowed = 1;
            continue;
        }
        ExamineBookLine(overflowed ? depth - 1 : depth, key1, key2, side);
        depth = FindNextBookLevel(BookLine, depth);
        if (depth < BOOK_MAX_LINE - 1) overflowed = 0;
    }
}

int ChooseBookCandidate(int r) {
    if (nBookCandidates == 0) return -1;
    for (;;) {
        for (int i = 0; i < nBookCandidates; i++) {
            r -= kBookWeights[i];
            if (r <= 0) return i;
        }
    }
}

// Clock-seeded so that different games leave the book by different lines.
// Unsigned sums, since the processor time of a long session outgrows an int.
static unsigned ComputeBookSeed() {
    unsigned t = (unsigned)clock();
    clock();
    srand((unsigned)clock());
    return t + (unsigned)rand();
}

static void WriteBookSquare(char* out, int index) {
    out[0] = (char)('A' + index / 10);
    out[1] = (char)('0' + index % 10);
    out[2] = 0;
}

void ProbeBook() {
    szBookFrom[0] = szBookTo[0] = 0;
    if (bBookDisabled) return;
    FILE* mainBook = fopen("mainbook.bin", "rb");
    if (!mainBook) return;
    unsigned seed = ComputeBookSeed();
    int side = 0;
    nBookCandidates = 0;
    if (SetBookBoardFromFen(szFenBuffer, side)) {
        ComputeBookKey();
        uint32_t key1 = BookKey1, key2 = BookKey2;
        BookSource tournament = {TournamentBook, nTournamentLength, 0, nullptr};
        if (nTournamentLength >= 2 && TournamentBook[0] != 0xFF) WalkBookSource(tournament, key1, key2, side);
        if (nBookCandidates == 0) {
            BookSource disk = {nullptr, 0, 0, mainBook};
            WalkBookSource(disk, key1, key2, side);
        }
        int chosen = ChooseBookCandidate((int)(seed & 63));
        if (chosen >= 0) {
            WriteBookSquare(szBookFrom, BookCandidates[chosen].from);
            WriteBookSquare(szBookTo, BookCandidates[chosen].to);
        }
    }
    fclose(mainBook);
}
