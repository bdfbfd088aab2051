// eval/Evaluate.cpp — the static evaluation: material, piece terms, draw rules and the two lazy exits.
#include <cassert>
#include <cstddef>
#include <cstring>

#include "egtb/Egtb.h"
#include "eval/Eval.h"
#include "eval/EvalState.h"

namespace {

const int LAZY_MATERIAL_MARGIN = 950;   // no piece term can make up more than a queen
const int LAZY_POSITION_MARGIN = 500;   // the king and ending terms stay well inside a rook
const int MIDDLE_GAME_MATERIAL = 1320;  // opponent's pieces (pawns aside) above which a king hides

// The man on a square; squares off the board hold none.
int ManAt(const Position& pos, int sq) {
    if (sq < 0 || sq >= 0x78 || (sq & 0x88)) return 0;
    return pos[sq];
}

bool IsPawn(int man) { return man != 0 && (man & 7) == PAWN; }
bool IsBishop(int man) { return man != 0 && (man & 7) == BISHOP; }

// Index into the tables of colour index c, which are written from their owner's side, of the man on set bit i
// (the men are walked by their bits: the tables, the files and the outpost sets all take the bit's index).
int TableIndex(int i, int c) { return i ^ (c == 0 ? 0 : 56); }
int CellOfIndex(int i) { return i + (i & 0x38); }

int ToSideView(int side, int s) { return side == BLACK ? -s : s; }

int ClampToWindow(int v, int alpha, int beta) { return v < alpha ? alpha : v > beta ? beta : v; }

// The bishops' square colours are only ever set; the pawns' own scratch is cleared by the structure fill, the
// one call that uses it.
void ClearScratch(EvalState& es) {
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
    // A 32-bit target clears the two pairs of flags, which lie side by side, in one vector store.
    static_assert(offsetof(EvalState, bDarkBishop) == offsetof(EvalState, bLightBishop) + 8, "the flags adjoin");
    _mm_storeu_si128((__m128i*)es.bLightBishop, _mm_setzero_si128());
#else
    std::memset(es.bLightBishop, 0, sizeof es.bLightBishop);
    std::memset(es.bDarkBishop, 0, sizeof es.bDarkBishop);
#endif
}

// A bishop or knight on the d- or e-file standing in front of a pawn keeps that pawn from advancing.
int BlockedCentreTerm(const Position& pos, int i, int c) {
    int file = i & 7;
    if (file != 3 && file != 4) return 0;
    int sq = CellOfIndex(i);
    return IsPawn(ManAt(pos, c == 0 ? sq + 16 : sq - 16)) ? -30 : 0;
}

// The seventh rank, and a file free of own pawns (more when free of all pawns and a king stands on it).
int RookTerm(const EvalState& es, const Position& pos, int i, int c) {
    int file = i & 7;
    bool whitePawn = es.nWhiteRearPawn[file + 1] != 0, blackPawn = es.nBlackRearPawn[file + 1] != 7;
    bool ownPawn = c == 0 ? whitePawn : blackPawn, enemyPawn = c == 0 ? blackPawn : whitePawn;
    int t = RookTable[TableIndex(i, c)];
    if (!ownPawn && !enemyPawn) {
        t += 30;
        if ((pos[CELL_WHITE_KING] & 7) == file || (pos[CELL_BLACK_KING] & 7) == file) t += 20;
    } else if (!ownPawn) {
        t += 10;
    }
    return t;
}

// Also notes the bishop's square colour, for the pair and for the wrong-bishop draw.
int BishopTerm(EvalState& es, const Position& pos, int i, int c) {
    if (((i >> 3) + i) & 1) es.bDarkBishop[c] = 1;  // the parity of rank plus file
    else es.bLightBishop[c] = 1;
    return BishopTable[TableIndex(i, c)] + BlockedCentreTerm(pos, i, c);
}

// A knight guarded by a pawn from behind that no enemy pawn on a neighbouring file can chase away.
#if UINTPTR_MAX == 0xFFFFFFFFu
// The 32-bit half `half` (0 low, 1 high) of a set, read from where the set is kept.
uint32_t HalfOf(const SquareSet& set, int half) {
    uint32_t word;
    std::memcpy(&word, (const char*)&set + 4 * half, sizeof word);
    return word;
}
#endif

bool IsOutpost(const Position& pos, int i, int c) {
#if UINTPTR_MAX == 0xFFFFFFFFu
    // A 32-bit target tests only the half that holds each set of pawns; a knight in its own half has no guards.
    const uint32_t guards = kOutposts.guardWord[c][i];
    return guards && (guards & HalfOf(pos.kinds.men[c][PAWN], kOutposts.guardHalf[c][i])) &&
           !(kOutposts.chaserWord[c][i] & HalfOf(pos.kinds.men[1 - c][PAWN], c));
#else
    return (kOutposts.guards[c][i] & pos.kinds.men[c][PAWN]) && !(kOutposts.chasers[c][i] & pos.kinds.men[1 - c][PAWN]);
#endif
}

int KnightTerm(const Position& pos, int i, int c) {
    int t = KnightTable[TableIndex(i, c)] + BlockedCentreTerm(pos, i, c);
    if (IsOutpost(pos, i, c)) t += KnightOutpostTable[TableIndex(i, c)];
    return t;
}

// Whether the pawn `pawn` of the set `pawns` stands on the square `sq`. A 32-bit target, which keeps the set in
// two halves that are seldom both in registers, reads the cell instead: the sets and the cells hold the same men.
bool HasPawnOn(const Position& pos, SquareSet pawns, int sq, int pawn) {
#if UINTPTR_MAX == 0xFFFFFFFFu
    (void)pawns;
    return pos[sq] == pawn;
#else
    (void)pos;
    (void)pawn;
    return (pawns & SquareBit(sq)) != 0;
#endif
}

// Pawns on d3 or e3 that shut in their bishop still at home (a bishop of either colour counts); White's view.
int ShutInBishopTerms(const Position& pos, SquareSet white, SquareSet black) {
    int t = 0;
    if (HasPawnOn(pos, white, 0x53, WHITE | PAWN) && IsBishop(pos[0x75])) t -= 30;
    if (HasPawnOn(pos, white, 0x54, WHITE | PAWN) && IsBishop(pos[0x72])) t -= 30;
    if (HasPawnOn(pos, black, 0x23, BLACK | PAWN) && IsBishop(pos[0x05])) t += 30;
    if (HasPawnOn(pos, black, 0x24, BLACK | PAWN) && IsBishop(pos[0x02])) t += 30;
    return t;
}

// The terms of one side's pieces, from that side's view. The terms of two men do not depend on each other;
// the pawns are scored apart (ScorePawns). This and ScoreMen are always inlined into Evaluate, where each side's
// colour index is a constant that folds into the table indices.
__attribute__((always_inline)) inline int ScoreSide(EvalState& es, const Position& pos, const MenByKind& kinds, int c) {
    const SquareSet* men = kinds.men[c];
    int t = 0;
    ForEachIndex(men[QUEEN], [&](int i) { t += QueenTable[TableIndex(i, c)]; });
    ForEachIndex(men[ROOK], [&](int i) { t += RookTerm(es, pos, i, c); });
    ForEachIndex(men[BISHOP], [&](int i) { t += BishopTerm(es, pos, i, c); });
    ForEachIndex(men[KNIGHT], [&](int i) { t += KnightTerm(pos, i, c); });
    return t;
}

// The men's terms summed, White's view; `doubled` gets the doubled-pawn terms for later.
__attribute__((always_inline)) inline int ScoreMen(EvalState& es, const Position& pos, const MenByKind& kinds,
                                                   int& doubled) {
    SquareSet white = kinds.men[0][PAWN], black = kinds.men[1][PAWN];
    return ScoreSide(es, pos, kinds, 0) - ScoreSide(es, pos, kinds, 1) + ScorePawns(es, pos, doubled) +
           ShutInBishopTerms(pos, white, black);
}

// Material balances that are drawn in practice whatever the placement.
bool IsMaterialDraw(const Position& pos) {
    switch (pos.nPieces) {
    case 2: return true;
    case 3: return pos.twWhite + pos.twBlack == 320;
    case 4:
        return (pos.twWhite == 320 && pos.twBlack == 320) || pos.nPieceCount[0][KNIGHT] == 2 ||
               pos.nPieceCount[1][KNIGHT] == 2 || (pos.twWhite == 500 && pos.twBlack == 320) ||
               (pos.twWhite == 320 && pos.twBlack == 500);
    case 5: return (pos.twWhite == 820 && pos.twBlack == 500) || (pos.twWhite == 500 && pos.twBlack == 820);
    default: return false;
    }
}

// A rook pawn whose promotion square the bishop does not cover, with the defending king at that corner.
bool IsWrongBishopDraw(const EvalState& es, const Position& pos) {
    if (pos.twWhite == 0 && (pos.twBlack == 420 || (pos.twBlack == 520 && pos.nPieceCount[1][BISHOP] == 1))) {
        int king = pos[CELL_WHITE_KING];
        if (es.nBlackRearPawn[1] != 7 && es.bLightBishop[1] && Distance(king, 0x70) < 2) return true;
        if (es.nBlackRearPawn[8] != 7 && es.bDarkBishop[1] && Distance(king, 0x77) < 2) return true;
    }
    if (pos.twBlack == 0 && (pos.twWhite == 420 || (pos.twWhite == 520 && pos.nPieceCount[0][BISHOP] == 1))) {
        int king = pos[CELL_BLACK_KING];
        if (es.nWhiteRearPawn[1] != 0 && es.bDarkBishop[0] && Distance(king, 0x00) < 2) return true;
        if (es.nWhiteRearPawn[8] != 0 && es.bLightBishop[0] && Distance(king, 0x07) < 2) return true;
    }
    return false;
}

// Each king hides while the opponent keeps enough pieces, else heads for the centre; White's view.
int KingTerms(const Position& pos, bool& whiteHides, bool& blackHides) {
    whiteHides = pos.twBlack - 100 * pos.nPieceCount[1][PAWN] > MIDDLE_GAME_MATERIAL;
    blackHides = pos.twWhite - 100 * pos.nPieceCount[0][PAWN] > MIDDLE_GAME_MATERIAL;
    int whiteKing = pos[CELL_WHITE_KING], blackKing = pos[CELL_BLACK_KING];
#if UINTPTR_MAX == 0xFFFFFFFFu
    return kKingCells.cell[0][whiteHides][whiteKing] - kKingCells.cell[1][blackHides][blackKing];
#else
    const int* whiteTable = whiteHides ? KingMiddleTable : KingEndTable;
    const int* blackTable = blackHides ? KingMiddleTable : KingEndTable;
    return whiteTable[TableIndex(Sq64(whiteKing), 0)] - blackTable[TableIndex(Sq64(blackKing), 1)];
#endif
}

// Queen or rook against the bare king: bring the kings together and drive the lone king to a corner.
int DriveLoneKing(const Position& pos, int s) {
    int whiteKing = pos[CELL_WHITE_KING], blackKing = pos[CELL_BLACK_KING];
    int d = Distance(whiteKing, blackKing);
    s += s > 0 ? 20 - 10 * d : 10 * d - 20;
    return s > 0 ? s - CornerTable[Sq64(blackKing)] : s + CornerTable[Sq64(whiteKing)];
}

// A king still in the centre without castling rights while queens are on a crowded board.
int CentreKingTerms(const Position& pos, bool whiteHides, bool blackHides) {
    if (pos.nPieces < 16 || pos.nPieceCount[0][QUEEN] + pos.nPieceCount[1][QUEEN] == 0) return 0;
    int castle = pos[CELL_CASTLE], t = 0;
    int whiteFile = pos[CELL_WHITE_KING] & 7, blackFile = pos[CELL_BLACK_KING] & 7;
    if (whiteHides && !(castle & (CASTLE_WHITE_SHORT | CASTLE_WHITE_LONG)) && whiteFile >= 3 && whiteFile <= 5) t -= 40;
    if (blackHides && !(castle & (CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG)) && blackFile >= 3 && blackFile <= 5) t += 40;
    return t;
}

// Bishop pair, pawnless sides, doubled pawns and the king left in the centre; White's view.
int EndingTerms(const EvalState& es, const Position& pos, bool whiteHides, bool blackHides, int doubled) {
    int t = 0;
    if (es.bLightBishop[0] && es.bDarkBishop[0]) t += 30;
    if (es.bLightBishop[1] && es.bDarkBishop[1]) t -= 30;
    if (pos.nPieceCount[0][PAWN] == 0) t -= 75;
    if (pos.nPieceCount[1][PAWN] == 0) t += 75;
    return t + doubled + CentreKingTerms(pos, whiteHides, blackHides);
}

// The side ahead has only a minor piece or two knights, which cannot mate.
bool LacksMatingMaterial(const Position& pos, int s) {
    if (s > 0) return pos.twWhite == 320 || (pos.twWhite == 640 && pos.nPieceCount[0][KNIGHT] == 2);
    if (s < 0) return pos.twBlack == 320 || (pos.twBlack == 640 && pos.nPieceCount[1][KNIGHT] == 2);
    return false;
}

#ifndef NDEBUG
// The men counts the rules read are the position's own counters, which make and unmake keep; a position whose
// men were put on the board directly must have had them set too.
bool CountsMatchSets(const Position& pos) {
    for (int c = 0; c < 2; c++)
        for (int type = KING; type <= PAWN; type++)
            if (pos.nPieceCount[c][type] != CountSquares(pos.kinds.men[c][type])) return false;
    return true;
}
#endif

}  // namespace

int Evaluate(EvalState& es, const Position& pos, int side, int alpha, int beta) {
    int material = ToSideView(side, pos.twWhite - pos.twBlack);
    if (material > beta + LAZY_MATERIAL_MARGIN) return beta;
    if (material < alpha - LAZY_MATERIAL_MARGIN) return alpha;
    ClearScratch(es);  // (a lazy exit above reads none of it)
    assert(CountsMatchSets(pos));

    const MenByKind& kinds = pos.kinds;
    if (es.bPawnsDirty) {
        LoadPawnFiles(es, kinds);
        es.bPawnsDirty = 0;
    }
    int doubled;
#if UINTPTR_MAX == 0xFFFFFFFFu
    // A 32-bit target reads the material after the men's terms, not before them, where it would stay on the stack.
    int s = ScoreMen(es, pos, kinds, doubled);
    s += pos.twWhite - pos.twBlack;
#else
    int s = pos.twWhite - pos.twBlack + ScoreMen(es, pos, kinds, doubled);
#endif
    if (!bEgtbAvailable && IsMaterialDraw(pos)) return 0;
    if (IsWrongBishopDraw(es, pos)) return 0;

    int view = ToSideView(side, s);
    if (view > beta + LAZY_POSITION_MARGIN) return beta;
    if (view < alpha - LAZY_POSITION_MARGIN) return alpha;

    bool whiteHides, blackHides;
    s += KingTerms(pos, whiteHides, blackHides);
#if UINTPTR_MAX == 0xFFFFFFFFu
    // A 32-bit target works the ending terms out along with the king terms, whose counts and king squares are
    // still in registers, instead of keeping those on the stack past the rare three-men rules.
    const int ending = EndingTerms(es, pos, whiteHides, blackHides, doubled);
#endif
    if (!bEgtbAvailable && pos.nPieces == 3) {
        if (pos.twWhite + pos.twBlack == 100) {
            int verdict = KpkVerdict(pos, side, pos[CELL_WHITE_KING], pos[CELL_BLACK_KING]);
            if (verdict == KPK_DRAW) return 0;
            if (verdict == KPK_WHITE_WINS) s += 500;
            if (verdict == KPK_BLACK_WINS) s -= 500;
        } else {
            s = DriveLoneKing(pos, s);
        }
        return ClampToWindow(ToSideView(side, s), alpha, beta);
    }

#if UINTPTR_MAX == 0xFFFFFFFFu
    s += ending;
#else
    s += EndingTerms(es, pos, whiteHides, blackHides, doubled);
#endif
    if (LacksMatingMaterial(pos, s)) return 0;
    return ClampToWindow(ToSideView(side, s), alpha, beta);
}
