// eval/PawnTerms.cpp — the rearmost-pawn table and the structure terms of a single pawn.
#include <cassert>
#include <cstddef>
#include <cstring>

#include "eval/Eval.h"
#include "eval/EvalState.h"

// Which slot of the pawn cache holds a structure: the four 32-bit halves of the two sets mixed by
// multiplication (cheap on a 32-bit target too), the slot from the sum's top bits. An entry names its pawns,
// so the slot a structure lands in never changes a score.
static inline uint32_t PawnCacheIndex(SquareSet white, SquareSet black) {
    uint32_t h = (uint32_t)white * 0x9E3779B1u + (uint32_t)(white >> 32) * 0x85EBCA77u + (uint32_t)black * 0xC2B2AE3Du +
                 (uint32_t)(black >> 32) * 0x27D4EB2Fu;
    return (h >> 20) & (PAWN_CACHE_SIZE - 1);
}

void RebuildPawnFiles(EvalState& es, SquareSet whitePawns, SquareSet blackPawns) {
    es.nRearTableWhite = whitePawns;
    es.nRearTableBlack = blackPawns;
    es.nRearTableSlot = PawnCacheIndex(whitePawns, blackPawns);
    for (int i = 0; i < 10; i++) {
        es.nWhiteRearPawn[i] = 0;
        es.nBlackRearPawn[i] = 7;
    }
    // In board order the rows grow, so the last white pawn met on a file is its rearmost one.
    ForEachIndex(whitePawns, [&](int i) { es.nWhiteRearPawn[(i & 7) + 1] = (int8_t)(i >> 3); });
    ForEachIndex(blackPawns, [&](int i) {
        int slot = (i & 7) + 1;
        if ((i >> 3) < es.nBlackRearPawn[slot]) es.nBlackRearPawn[slot] = (int8_t)(i >> 3);
    });
}

// A rook or queen of `colour` is the first man other than a king met from `row` onward in steps of `step`.
static bool HeavyPieceBehind(const Position& pos, int row, int file, int step, int colour) {
    for (int r = row + step; r >= 0 && r <= 7; r += step) {
        int man = pos[r * 16 + file];
        if (man == 0 || (man & 7) == KING) continue;
        return (man & 0x30) == colour && ((man & 7) == ROOK || (man & 7) == QUEEN);
    }
    return false;
}

// The white pawn's terms that depend on the pawns alone; `rewarded` says whether it took the passed bonus.
static int WhiteStructureTerms(EvalState& es, int row, int file, bool& rewarded) {
    int t = 0;
    int slot = file + 1;
    rewarded = false;
    // No friendly pawn level with or behind it on either side: it can never be guarded by a pawn.
    if (es.nWhiteRearPawn[slot - 1] < row && es.nWhiteRearPawn[slot + 1] < row) t = -7;
    bool passed =
        es.nBlackRearPawn[slot - 1] >= row && es.nBlackRearPawn[slot] >= row && es.nBlackRearPawn[slot + 1] >= row;
    if (passed && !es.bPassedDone[0][file]) {
        es.bPassedDone[0][file] = 1;
        rewarded = true;
        t += 70 - 10 * row;
        if (row == 1) t += 50;
    }
    return t;
}

int WhitePawnTerms(EvalState& es, const Position& pos, int row, int file) {
    bool rewarded;
    int t = WhiteStructureTerms(es, row, file, rewarded);
    if (rewarded && HeavyPieceBehind(pos, row, file, 1, WHITE)) t += 30;
    return t;
}

// True when another black pawn stands nearer promotion than `row` on the file.
static bool BlackPawnAhead(const Position& pos, int row, int file) {
    for (int r = row + 1; r <= 6; r++)
        if (pos[r * 16 + file] == (BLACK | PAWN)) return true;
    return false;
}

static int BlackStructureTerms(EvalState& es, const Position& pos, int row, int file, bool& rewarded) {
    int t = 0;
    int slot = file + 1;
    rewarded = false;
    if (es.nBlackRearPawn[slot - 1] > row && es.nBlackRearPawn[slot + 1] > row) t = -7;
    bool passed =
        es.nWhiteRearPawn[slot - 1] <= row && es.nWhiteRearPawn[slot] <= row && es.nWhiteRearPawn[slot + 1] <= row;
    // The walk meets a file's rearmost black pawn first, so only the front one may claim the bonus.
    if (passed && !es.bPassedDone[1][file] && !BlackPawnAhead(pos, row, file)) {
        es.bPassedDone[1][file] = 1;
        rewarded = true;
        t += 10 * row;
        if (row == 6) t += 50;
    }
    return t;
}

int BlackPawnTerms(EvalState& es, const Position& pos, int row, int file) {
    bool rewarded;
    int t = BlackStructureTerms(es, pos, row, file, rewarded);
    if (rewarded && HeavyPieceBehind(pos, row, file, -1, BLACK)) t += 30;
    return t;
}

// Two or three pawns of one side on a file; worse when an enemy pawn shares the file. White's view.
static int DoubledPawnTerms(const EvalState& es) {
    int t = 0;
    for (int file = 0; file < 8; file++) {
        int white = es.nPawnsOnFile[0][file], black = es.nPawnsOnFile[1][file];
        if (white == 2) t -= black ? 40 : 20;
        if (white >= 3) t -= black ? 70 : 50;
        if (black == 2) t += white ? 40 : 20;
        if (black >= 3) t += white ? 70 : 50;
    }
    return t;
}

// The two pawn sets, White's first, as the rearmost-pawn table and the cache entries name them. A 32-bit
// target holds the pair in one vector register and compares it there, instead of in four general registers.
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
typedef __m128i PawnPair;
// Black's set loaded straight into the upper half (the compiler would pass it through the stack to pair it).
static inline PawnPair PawnsOf(const MenByKind& kinds) {
    const __m128d white = _mm_castsi128_pd(_mm_loadl_epi64((const __m128i*)&kinds.men[0][PAWN]));
    return _mm_castpd_si128(_mm_loadh_pd(white, (const double*)&kinds.men[1][PAWN]));
}
// Whether the two sets stored at `named` (White's, then Black's right after it) are `pawns`.
static inline bool SamePawns(const SquareSet& named, PawnPair pawns) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128((const __m128i*)&named), pawns)) == 0xFFFF;
}
static inline bool NamesPawns(const PawnStructure& entry, PawnPair pawns) { return SamePawns(entry.white, pawns); }
static inline bool BuiltRearTable(const EvalState& es, PawnPair pawns) { return SamePawns(es.nRearTableWhite, pawns); }
static_assert(offsetof(PawnStructure, black) == offsetof(PawnStructure, white) + 8,
              "an entry names White's pawns first");
static_assert(offsetof(EvalState, nRearTableBlack) == offsetof(EvalState, nRearTableWhite) + 8,
              "the rearmost-pawn table names White's pawns first");
// PawnCacheIndex of the pair, worked out in the vector register that holds it: the two halves of each set
// multiplied side by side and summed, so that the sets need not be loaded into general registers as well.
static inline uint32_t PawnCacheSlot(PawnPair pawns) {
    const __m128i lowFactors = _mm_set_epi32(0, (int)0xC2B2AE3Du, 0, (int)0x9E3779B1u);
    const __m128i highFactors = _mm_set_epi32(0, (int)0x27D4EB2Fu, 0, (int)0x85EBCA77u);
    __m128i sums =
        _mm_add_epi32(_mm_mul_epu32(pawns, lowFactors), _mm_mul_epu32(_mm_srli_epi64(pawns, 32), highFactors));
    uint32_t h = (uint32_t)_mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_srli_si128(sums, 8)));
    return (h >> 20) & (PAWN_CACHE_SIZE - 1);
}
// The pawns the rearmost-pawn table is built from, in one store.
static inline void NameRearTable(EvalState& es, PawnPair pawns) {
    _mm_storeu_si128((__m128i*)&es.nRearTableWhite, pawns);
}
// The rearmost-pawn table, White's files then Black's right after them, 20 bytes, moved as a vector and a word
// (the compiler, which knows the state only 4-byte aligned, would move it in small pieces).
static inline void CopyRearPawns(int8_t* to, const int8_t* from) {
    _mm_storeu_si128((__m128i*)to, _mm_loadu_si128((const __m128i*)from));
    std::memcpy(to + 16, from + 16, 4);
}
static inline void TakeRearTable(EvalState& es, const PawnStructure& entry) {
    CopyRearPawns(es.nWhiteRearPawn, entry.nWhiteRearPawn);
}
static inline void KeepRearTable(PawnStructure& entry, const EvalState& es) {
    CopyRearPawns(entry.nWhiteRearPawn, es.nWhiteRearPawn);
}
static_assert(offsetof(PawnStructure, nBlackRearPawn) == offsetof(PawnStructure, nWhiteRearPawn) + 10 &&
                  offsetof(EvalState, nBlackRearPawn) == offsetof(EvalState, nWhiteRearPawn) + 10,
              "the two rearmost-pawn tables adjoin, White's first");
#else
struct PawnPair {
    SquareSet white, black;
};
static inline PawnPair PawnsOf(const MenByKind& kinds) { return {kinds.men[0][PAWN], kinds.men[1][PAWN]}; }
static inline bool NamesPawns(const PawnStructure& entry, PawnPair pawns) {
    return entry.white == pawns.white && entry.black == pawns.black;
}
static inline bool BuiltRearTable(const EvalState& es, PawnPair pawns) {
    return es.nRearTableWhite == pawns.white && es.nRearTableBlack == pawns.black;
}
static inline uint32_t PawnCacheSlot(PawnPair pawns) { return PawnCacheIndex(pawns.white, pawns.black); }
static inline void NameRearTable(EvalState& es, PawnPair pawns) {
    es.nRearTableWhite = pawns.white;
    es.nRearTableBlack = pawns.black;
}
static inline void TakeRearTable(EvalState& es, const PawnStructure& entry) {
    std::memcpy(es.nWhiteRearPawn, entry.nWhiteRearPawn, sizeof es.nWhiteRearPawn);
    std::memcpy(es.nBlackRearPawn, entry.nBlackRearPawn, sizeof es.nBlackRearPawn);
}
static inline void KeepRearTable(PawnStructure& entry, const EvalState& es) {
    std::memcpy(entry.nWhiteRearPawn, es.nWhiteRearPawn, sizeof entry.nWhiteRearPawn);
    std::memcpy(entry.nBlackRearPawn, es.nBlackRearPawn, sizeof entry.nBlackRearPawn);
}
#endif

// Clears the pawns per file and the passed marks. A 32-bit target knows the state only 4-byte aligned and would
// clear each table a word at a time behind alignment tests; four vector stores clear one.
static inline void ClearPawnScratch(EvalState& es) {
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
    static_assert(sizeof es.nPawnsOnFile == 64 && sizeof es.bPassedDone == 64, "each table is four vectors");
    // Written out: as a loop the compiler would turn the stores back into the clear it replaces.
    const __m128i zero = _mm_setzero_si128();
    __m128i *files = (__m128i*)es.nPawnsOnFile, *passed = (__m128i*)es.bPassedDone;
    _mm_storeu_si128(files, zero);
    _mm_storeu_si128(files + 1, zero);
    _mm_storeu_si128(files + 2, zero);
    _mm_storeu_si128(files + 3, zero);
    _mm_storeu_si128(passed, zero);
    _mm_storeu_si128(passed + 1, zero);
    _mm_storeu_si128(passed + 2, zero);
    _mm_storeu_si128(passed + 3, zero);
#else
    std::memset(es.nPawnsOnFile, 0, sizeof es.nPawnsOnFile);
    std::memset(es.bPassedDone, 0, sizeof es.bPassedDone);
#endif
}

// Everything the pawns score by themselves, each colour's pawns taken in board order as the walk over the
// board meets them; clears and uses the pawns' scratch (passed marks, pawns per file).
static void FillPawnStructure(EvalState& es, const Position& pos, PawnStructure& entry, SquareSet white,
                              SquareSet black) {
    ClearPawnScratch(es);
    entry.white = white;
    entry.black = black;
    entry.rewarded[0] = entry.rewarded[1] = 0;
    int score = 0;
    bool rewarded;
    ForEachIndex(white, [&](int i) {
        int row = i >> 3, file = i & 7;
        es.nPawnsOnFile[0][file]++;
        score += PawnTable[i] + WhiteStructureTerms(es, row, file, rewarded);
        if (rewarded) entry.rewarded[0] |= SquareBit(row * 16 + file);
    });
    ForEachIndex(black, [&](int i) {
        int row = i >> 3, file = i & 7;
        es.nPawnsOnFile[1][file]++;
        score -= PawnTable[i ^ 56] + BlackStructureTerms(es, pos, row, file, rewarded);
        if (rewarded) entry.rewarded[1] |= SquareBit(row * 16 + file);
    });
    entry.bRewarded = (entry.rewarded[0] | entry.rewarded[1]) != 0;
    entry.score = score;
    entry.doubled = DoubledPawnTerms(es);
    entry.filled = 1;
    // Kept for a cached structure only, whose pawns built the table in use (ScorePawns); a later call that
    // meets these pawns again takes the table from here instead of building it.
    KeepRearTable(entry, es);
}

void LoadPawnFiles(EvalState& es, const MenByKind& kinds) {
    const PawnPair pawns = PawnsOf(kinds);
    const uint32_t slot = PawnCacheSlot(pawns);
    assert(slot == PawnCacheIndex(kinds.men[0][PAWN], kinds.men[1][PAWN]));  // the slot RebuildPawnFiles names
    const PawnStructure& entry = es.PawnCache[slot];
    if (!entry.filled || !NamesPawns(entry, pawns)) {
        RebuildPawnFiles(es, kinds.men[0][PAWN], kinds.men[1][PAWN]);
        return;
    }
    NameRearTable(es, pawns);
    es.nRearTableSlot = slot;
    TakeRearTable(es, entry);
}

int ScorePawns(EvalState& es, const Position& pos, int& doubled) {
    PawnStructure scratch;
    PawnStructure* entry = &scratch;
    // The table may be kept only while it is the one these very pawns built: then the terms are the
    // pawns' own and can be remembered.
    // (The two sets are read only by the fills, the rare branches: read up here, a 32-bit target would load and
    // keep them on every call.)
    const PawnPair pawns = PawnsOf(pos.kinds);
    if (BuiltRearTable(es, pawns)) {
        entry = &es.PawnCache[es.nRearTableSlot];
        if (!entry->filled || !NamesPawns(*entry, pawns))
            FillPawnStructure(es, pos, *entry, pos.kinds.men[0][PAWN], pos.kinds.men[1][PAWN]);
    } else {
        FillPawnStructure(es, pos, scratch, pos.kinds.men[0][PAWN], pos.kinds.men[1][PAWN]);
    }
    int t = entry->score;
    if (entry->bRewarded) {
        ForEachIndex(entry->rewarded[0], [&](int i) {
            if (HeavyPieceBehind(pos, i >> 3, i & 7, 1, WHITE)) t += 30;
        });
        ForEachIndex(entry->rewarded[1], [&](int i) {
            if (HeavyPieceBehind(pos, i >> 3, i & 7, -1, BLACK)) t -= 30;
        });
    }
    doubled = entry->doubled;
    return t;
}
