// search/HashTable.cpp — the transposition table: one slot per index, sized once at start-up, shared by every
// thread of a search without a lock.
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "log/Log.h"
#include "platform/Platform.h"
#include "search/Search.h"

// A deeper exact score of another position is kept for this many searches, and one more for each ply it
// lies deeper than the new result.
const int EXACT_ENTRY_SEARCHES = 10;

// A power of two is taken as given; any other size rounds to the smallest power of two not below
// half of it. Sizes that give no slots (0, negatives, 4096 MB and more) return 0.
uint32_t HashEntriesForSize(int megabytes) {
    if (megabytes > 0 && (megabytes & (megabytes - 1)) == 0) return ((uint32_t)megabytes << 20) >> 4;
    int32_t m = (megabytes >> 1) - 1;
    m |= m >> 1;
    m |= m >> 2;
    m |= m >> 4;
    m |= m >> 8;
    m |= (int32_t)((uint32_t)m >> 16);
    uint32_t mb = (uint32_t)m + 1;
    return (mb << 20) >> 4;
}

// Announces the size and allocates the table cleared; null when the memory is not there.
HashSlot* AllocHashTable(SearchShared& shared) {
    long long bytes = (long long)shared.nHashEntries * (long long)sizeof(HashSlot);
    int megabytes = (int)(bytes >> 20);
    std::printf("# allocating hash table of %lld (%dMB) size\n", bytes, megabytes);
    WriteLog("allocating hash table of %lld (%dMB) size\n", bytes, megabytes);
    return ReserveHashTable(shared);
}

HashSlot* ReserveHashTable(SearchShared& shared) {
    long long bytes = (long long)shared.nHashEntries * (long long)sizeof(HashSlot);
    if ((unsigned long long)bytes > (unsigned long long)SIZE_MAX) return nullptr;
    shared.HashTable = (HashSlot*)AllocateLargeBlock((size_t)bytes);
    if (shared.HashTable == nullptr) return nullptr;
    ClearHashTable(shared);
    return shared.HashTable;
}

// Only between searches (no other thread reads the table then), so the plain write is safe.
void ClearHashTable(SearchShared& shared) {
    if (shared.HashTable == nullptr) return;
    std::memset(shared.HashTable, 0, (size_t)shared.nHashEntries * sizeof(HashSlot));
}

void FreeHashTable(SearchShared& shared) {
    FreeLargeBlock(shared.HashTable);
    shared.HashTable = nullptr;
}

// ---- The slot's two words ----
//
// Several threads probe and store the table at once without a lock. A slot is two 8-byte words, each read
// and written whole (relaxed atomic accesses: one plain move each on x86, and no data race for the
// compiler or ThreadSanitizer, so there is no race to declare). A reader may still meet the key word of
// one store beside the data word of another, when two threads write the slot at once. The key word
// therefore carries the signature XOR a check of the data word its own store wrote: a mixed slot gives
// another signature and reads as a slot of some other position, so its score and its move are never taken
// for this one's. (A false match needs the 32-bit check of two different data words to agree: about one
// in four billion mixed slots, and a mixed slot itself is rare.)
//
//   key:  bits 0-31 signature ^ DataCheck(data), 32-47 age, 48-63 score
//   data: bits 0-15 move flags, 16-23 bound, 24-31 depth, 32-39 from, 40-47 to, 48-63 always 0
//
// These are the two halves of a HashEntry as it lies in memory on the little-endian machines the engine is
// built for, so a word becomes a half by a copy. An all-zero slot is empty, as before: DataCheck(0) is 0, so it
// reads as signature 0, bound 0, depth 0.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a slot's words are a HashEntry's halves in memory");
static_assert(offsetof(HashEntry, age) == 4 && offsetof(HashEntry, score) == 6 && offsetof(HashEntry, moveFlags) == 8 &&
                  offsetof(HashEntry, bound) == 10 && offsetof(HashEntry, depth) == 11 &&
                  offsetof(HashEntry, from) == 12 && offsetof(HashEntry, to) == 13 && sizeof(HashEntry) == 16,
              "a HashEntry is the key word's fields, then the data word's");
const uint64_t DATA_BITS = 0x0000ffffffffffffull;  // the data word's fields; the entry's last two bytes are padding

static uint64_t LoadWord(const uint64_t& word) { return __atomic_load_n(&word, __ATOMIC_RELAXED); }
static void StoreWord(uint64_t& word, uint64_t value) { __atomic_store_n(&word, value, __ATOMIC_RELAXED); }

// 32 bits that change with any change of the data word (the high half of a multiplication by an odd
// constant mixes every bit of it).
static uint32_t DataCheck(uint64_t data) { return (uint32_t)((data * 0x9E3779B97F4A7C15ull) >> 32); }

// The entry of a key word whose signature has been unfolded already, and its data word.
static void DecodeSlot(uint64_t key, uint64_t data, HashEntry& entry) {
    std::memcpy(&entry, &key, sizeof key);
    std::memcpy(reinterpret_cast<char*>(&entry) + sizeof key, &data, sizeof data);
}

#if UINTPTR_MAX != 0xFFFFFFFFu
static void WriteSlot(HashSlot& slot, const HashEntry& entry) {
    uint64_t key;
    uint64_t data;
    std::memcpy(&key, &entry, sizeof key);
    std::memcpy(&data, reinterpret_cast<const char*>(&entry) + sizeof key, sizeof data);
    data &= DATA_BITS;
    key ^= DataCheck(data);
    StoreWord(slot.data, data);
    StoreWord(slot.key, key);
}
#endif

static HashSlot& SlotOf(const SearchShared& shared, uint32_t sig) {
    return shared.HashTable[sig & (shared.nHashEntries - 1)];
}

// The slot of this signature, read whole, when it holds exactly this position; depth and bound are the
// caller's test.
const HashEntry* ProbeHash(const SearchShared& shared, uint32_t sig, HashEntry& found) {
    if (shared.HashTable == nullptr) return nullptr;
    const HashSlot& slot = SlotOf(shared, sig);
    uint64_t key = LoadWord(slot.key);
    uint64_t data = LoadWord(slot.data);
    key ^= DataCheck(data);
    if ((uint32_t)key != sig) return nullptr;
    DecodeSlot(key, data, found);
    return &found;
}

// The move is taken whatever position the slot now holds, as an ordering hint: its data word alone.
void ReadHashMove(const SearchShared& shared, uint32_t sig, HashEntry& entry) {
    if (shared.HashTable == nullptr) return;
    uint64_t data = LoadWord(SlotOf(shared, sig).data);
    entry.moveFlags = (uint16_t)data;
    entry.from = (uint8_t)(data >> 32);
    entry.to = (uint8_t)(data >> 40);
}

static bool IsSyzygyWin(int score) { return score > SYZYGY_WIN_BOUND && score <= SYZYGY_WIN_SCORE; }
static bool IsSyzygyLoss(int score) { return score < -SYZYGY_WIN_BOUND && score >= -SYZYGY_WIN_SCORE; }

int ScoreToTable(int score, int ply) {
    if (score > MATE_BOUND || IsSyzygyWin(score)) return score + ply;
    if (score < -MATE_BOUND || IsSyzygyLoss(score)) return score - ply;
    return score;
}

// A mate is recognised from MATE_BOUND on when it is read back, though only beyond it when it is stored.
int ScoreFromTable(int score, int ply) {
    if (score >= MATE_BOUND || IsSyzygyWin(score)) return score - ply;
    if (score < -MATE_BOUND || IsSyzygyLoss(score)) return score + ply;
    return score;
}

// A deeper entry of another position survives a shallower result when it is a recent exact score,
// or when both it and the new result are only bounds.
static bool KeepsSlot(const SearchShared& shared, const HashEntry& slot, int depth, int bound, uint32_t sig) {
    if (slot.depth <= depth || slot.sig == sig) return false;
    if (slot.bound == BOUND_EXACT) return slot.age + slot.depth + EXACT_ENTRY_SEARCHES >= shared.nHashAge + depth;
    bool slotIsBound = slot.bound == BOUND_UPPER || slot.bound == BOUND_LOWER;
    return slotIsBound && bound != BOUND_EXACT;
}

// Writes a node's result; mate scores are stored as distance from this node so that they stay
// true when the position is met again at another ply.
#if UINTPTR_MAX == 0xFFFFFFFFu
// A 32-bit target stores a word as one 8-byte vector store; built from its halves in a vector register, not
// written to the stack as two halves and read back whole, a read that must wait until both writes land.
static void StoreHalves(uint64_t& word, uint32_t low, uint32_t high) {
#if defined(__SSE2__)
    const __m128i both = _mm_unpacklo_epi32(_mm_cvtsi32_si128((int)low), _mm_cvtsi32_si128((int)high));
    uint64_t value;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&value), both);
    StoreWord(word, value);
#else
    StoreWord(word, (uint64_t)high << 32 | low);
#endif
}

// A 32-bit target builds the two words from their 32-bit halves in registers, where the entry's fields would
// pass through memory; the slot is unfolded into an entry only when its depth may keep it.
void StoreHash(SearchShared& shared, const Move* mv, int depth, int score, int bound, int ply, uint32_t sig) {
    if (shared.HashTable == nullptr) return;
    HashSlot& slot = SlotOf(shared, sig);
    const uint64_t data = LoadWord(slot.data);
    const uint64_t key = LoadWord(slot.key);
    uint32_t low = (uint32_t)data, high = (uint32_t)(data >> 32);
    if ((int)(low >> 24) > depth) {
        HashEntry entry;
        DecodeSlot(key ^ DataCheck(data), data, entry);
        if (KeepsSlot(shared, entry, depth, bound, sig)) return;
    }
    score = ScoreToTable(score, ply);
    if (mv != nullptr) {
        low = mv->flags;
        high = mv->from | (uint32_t)mv->to << 8;
    }
    low = (low & 0xFFFFu) | (uint32_t)(uint8_t)bound << 16 | (uint32_t)(uint8_t)depth << 24;
    high &= (uint32_t)(DATA_BITS >> 32);
    const uint64_t newData = (uint64_t)high << 32 | low;
    const uint32_t keyHigh = (uint16_t)shared.nHashAge | (uint32_t)(uint16_t)score << 16;
    StoreHalves(slot.data, low, high);
    StoreHalves(slot.key, sig ^ DataCheck(newData), keyHigh);
}
#else
void StoreHash(SearchShared& shared, const Move* mv, int depth, int score, int bound, int ply, uint32_t sig) {
    if (shared.HashTable == nullptr) return;
    HashSlot& slot = SlotOf(shared, sig);
    HashEntry entry;
    uint64_t data = LoadWord(slot.data);
    DecodeSlot(LoadWord(slot.key) ^ DataCheck(data), data, entry);
    if (KeepsSlot(shared, entry, depth, bound, sig)) return;
    score = ScoreToTable(score, ply);
    entry.age = (uint16_t)shared.nHashAge;
    entry.depth = (uint8_t)depth;
    entry.score = (int16_t)score;
    entry.sig = sig;
    entry.bound = (uint8_t)bound;
    if (mv != nullptr) {
        entry.moveFlags = mv->flags;
        entry.from = mv->from;
        entry.to = mv->to;
    }
    WriteSlot(slot, entry);
}
#endif
