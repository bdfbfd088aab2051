// haldorn-book/RandomTables.cpp — making random1.bin and random2.bin, the tables of the book's key.

#include <cstring>
#include <string>

#include "BookMaker.h"
#include "book/BookInternal.h"

// The tables are the same on every run and every host: books made anywhere match them.
const uint64_t RANDOM_SEED = 0x48616C646F726E21ULL;

// A 64-bit mixing step over a Weyl sequence; its high half is the table value.
static uint32_t NextRandom(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return (uint32_t)((z ^ (z >> 31)) >> 32);
}

// Leaves the engine's own tables equal to the ones made, as if they had been loaded.
void MakeBookRandomTables(uint32_t* random1, uint32_t* random2) {
    uint64_t state = RANDOM_SEED;
    for (int i = 0; i < BOOK_RANDOM_COUNT; i++) random1[i] = NextRandom(state);
    for (int i = 0; i < BOOK_RANDOM_COUNT; i++) random2[i] = NextRandom(state);
    // The engine starts every line from fixed key constants: fold the difference into the white king's
    // entry on e1, which the initial position uses once.
    memcpy(BookRandom1, random1, sizeof BookRandom1);
    memcpy(BookRandom2, random2, sizeof BookRandom2);
    SetInitialBookBoard();
    ComputeBookKey();
    int kingEntry = BOOK_WHITE_KING * 80 + BookIndexOfSquare(4);
    random1[kingEntry] ^= BookKey1 ^ BOOK_INITIAL_KEY1;
    random2[kingEntry] ^= BookKey2 ^ BOOK_INITIAL_KEY2;
    BookRandom1[kingEntry] = random1[kingEntry];
    BookRandom2[kingEntry] = random2[kingEntry];
}

static int WriteRandomFile(const std::string& path, const uint32_t* values) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return 0;
    for (int i = 0; i < BOOK_RANDOM_COUNT; i++) {
        uint8_t bytes[4] = {(uint8_t)values[i], (uint8_t)(values[i] >> 8), (uint8_t)(values[i] >> 16),
                            (uint8_t)(values[i] >> 24)};
        fwrite(bytes, 1, 4, file);
    }
    return fclose(file) == 0;
}

int WriteRandomTables(const char* folder) {
    static uint32_t random1[BOOK_RANDOM_COUNT], random2[BOOK_RANDOM_COUNT];
    MakeBookRandomTables(random1, random2);
    std::string prefix = folder && *folder ? std::string(folder) + "/" : std::string();
    return WriteRandomFile(prefix + "random1.bin", random1) && WriteRandomFile(prefix + "random2.bin", random2);
}
