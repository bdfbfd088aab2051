// eval/PawnTerms.cpp — the rearmost-pawn table and the structure terms of a single pawn.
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
static inline PawnPair PawnsOf(const MenByKind& kinds) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)&kinds.men[0][PAWN]),
                              _mm_loadl_epi64((const __m128i*)&kinds.men[1][PAWN]));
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
#endif

// Everything the pawns score by themselves, each colour's pawns taken in board order as the walk over the
// board meets them; clears and uses the pawns' scratch (passed marks, pawns per file).
static void FillPawnStructure(EvalState& es, const Position& pos, PawnStructure& entry, SquareSet white,
                              SquareSet black) {
    std::memset(es.nPawnsOnFile, 0, sizeof es.nPawnsOnFile);
    std::memset(es.bPassedDone, 0, sizeof es.bPassedDone);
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
    std::memcpy(entry.nWhiteRearPawn, es.nWhiteRearPawn, sizeof entry.nWhiteRearPawn);
    std::memcpy(entry.nBlackRearPawn, es.nBlackRearPawn, sizeof entry.nBlackRearPawn);
}

void LoadPawnFiles(EvalState& es, const MenByKind& kinds) {
    const SquareSet whitePawns = kinds.men[0][PAWN], blackPawns = kinds.men[1][PAWN];
    const uint32_t slot = PawnCacheIndex(whitePawns, blackPawns);
    const PawnStructure& entry = es.PawnCache[slot];
    if (!entry.filled || !NamesPawns(entry, PawnsOf(kinds))) {
        RebuildPawnFiles(es, whitePawns, blackPawns);
        return;
    }
    es.nRearTableWhite = whitePawns;
    es.nRearTableBlack = blackPawns;
    es.nRearTableSlot = slot;
    std::memcpy(es.nWhiteRearPawn, entry.nWhiteRearPawn, sizeof es.nWhiteRearPawn);
    std::memcpy(es.nBlackRearPawn, entry.nBlackRearPawn, sizeof es.nBlackRearPawn);
}

int ScorePawns(EvalState& es, const Position& pos, int& doubled) {
    const SquareSet white = pos.kinds.men[0][PAWN], black = pos.kinds.men[1][PAWN];
    PawnStructure scratch;
    PawnStructure* entry = &scratch;
    // The table may be kept only while it is the one these very pawns built: then the terms are the
    // pawns' own and can be remembered.
    const PawnPair pawns = PawnsOf(pos.kinds);
    if (BuiltRearTable(es, pawns)) {
        entry = &es.PawnCache[es.nRearTableSlot];
        if (!entry->filled || !NamesPawns(*entry, pawns)) FillPawnStructure(es, pos, *entry, white, black);
    } else {
        FillPawnStructure(es, pos, scratch, white, black);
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
