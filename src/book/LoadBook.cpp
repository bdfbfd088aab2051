// book/LoadBook.cpp — loading the random tables and the tournament book at start-up.

#include "book/BookInternal.h"

// Reads one little-endian 32-bit value; 0 at end of file or on a read error.
static int ReadRandomValue(FILE* file, uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int c = fgetc(file);
        if (c == EOF) return 0;
        value |= (uint32_t)c << shift;
    }
    return 1;
}

// Both tables must be whole: a short table would give keys that match nothing, or the wrong lines.
static int LoadRandomTables() {
    FILE* file1 = fopen("random1.bin", "rb");
    FILE* file2 = fopen("random2.bin", "rb");
    int complete = file1 != nullptr && file2 != nullptr;
    for (int i = 0; complete && i < BOOK_RANDOM_COUNT; i++)
        complete = ReadRandomValue(file1, BookRandom1[i]) && ReadRandomValue(file2, BookRandom2[i]);
    if (file1) fclose(file1);
    if (file2) fclose(file2);
    return complete;
}

// Reads as much of tourbook.bin as the buffer holds; the last two bytes read become the end marker.
static void LoadTournamentBook() {
    int length = 0;
    FILE* file = fopen("tourbook.bin", "rb");
    if (file) {
        int c;
        while (length < TOURNAMENT_BOOK_SIZE && (c = fgetc(file)) != EOF) TournamentBook[length++] = (uint8_t)c;
        fclose(file);
    }
    if (length < 2) length = 2;
    TournamentBook[length - 2] = 0xFF;
    TournamentBook[length - 1] = 0xFF;
    nTournamentLength = length;
}

void LoadBookTables() {
    bBookDisabled = 0;
    nTournamentLength = 0;
    if (!LoadRandomTables()) {
        bBookDisabled = 1;
        return;
    }
    LoadTournamentBook();
}
