// eval/Evaluate.cpp — the static evaluation: material, piece terms, draw rules and the two lazy exits.
#include <cstring>

#include "egtb/Egtb.h"
#include "eval/Eval.h"
#include "eval/EvalState.h"

namespace {

const int LAZY_MATERIAL_MARGIN = 950;   // no piece term can make up more than a queen
const int LAZY_POSITION_MARGIN = 500;   // the king and ending terms stay well inside a rook
const int MIDDLE_GAME_MATERIAL = 1320;  // opponent's pieces (pawns aside) above which a king hides

// The man on a square; squares off the board hold none.
int ManAt(int sq) {
    if (sq < 0 || sq >= 0x78 || (sq & 0x88)) return 0;
    return SearchPosition[sq];
}

bool IsPawn(int man) { return man != 0 && (man & 7) == PAWN; }
bool IsBishop(int man) { return man != 0 && (man & 7) == BISHOP; }

// Index of a square in the tables of colour index c, which are written from their owner's side.
int TableIndex(int sq, int c) { return Sq64(sq) ^ (c == 0 ? 0 : 56); }

int ToSideView(int s) { return nSearchSide == BLACK ? -s : s; }

int ClampToWindow(int v, int alpha, int beta) { return v < alpha ? alpha : v > beta ? beta : v; }

void ClearScratch() {
    std::memset(nEvalCount, 0, sizeof nEvalCount);
    std::memset(nPawnsOnFile, 0, sizeof nPawnsOnFile);
    std::memset(bLightBishop, 0, sizeof bLightBishop);
    std::memset(bDarkBishop, 0, sizeof bDarkBishop);
    std::memset(bPassedDone, 0, sizeof bPassedDone);
}

// A bishop or knight on the d- or e-file standing in front of a pawn keeps that pawn from advancing.
int BlockedCentreTerm(int sq, int c) {
    int file = sq & 7;
    if (file != 3 && file != 4) return 0;
    return IsPawn(ManAt(c == 0 ? sq + 16 : sq - 16)) ? -30 : 0;
}

// The seventh rank, and a file free of own pawns (more when free of all pawns and a king stands on it).
int RookTerm(int sq, int c) {
    int file = sq & 7;
    bool whitePawn = nWhiteRearPawn[file + 1] != 0, blackPawn = nBlackRearPawn[file + 1] != 7;
    bool ownPawn = c == 0 ? whitePawn : blackPawn, enemyPawn = c == 0 ? blackPawn : whitePawn;
    int t = RookTable[TableIndex(sq, c)];
    if (!ownPawn && !enemyPawn) {
        t += 30;
        if ((SearchPosition[CELL_WHITE_KING] & 7) == file || (SearchPosition[CELL_BLACK_KING] & 7) == file) t += 20;
    } else if (!ownPawn) {
        t += 10;
    }
    return t;
}

// Also notes the bishop's square colour, for the pair and for the wrong-bishop draw.
int BishopTerm(int sq, int c) {
    if (((sq >> 4) + (sq & 7)) & 1) bDarkBishop[c] = 1;
    else bLightBishop[c] = 1;
    return BishopTable[TableIndex(sq, c)] + BlockedCentreTerm(sq, c);
}

// A knight guarded by a pawn from behind that no enemy pawn on a neighbouring file can chase away.
bool IsOutpost(int sq, int c) {
    int row = sq >> 4, file = sq & 7;
    if (file < 1 || file > 6 || (c == 0 ? row > 3 : row < 4)) return false;
    int back = c == 0 ? 16 : -16;
    int ownPawn = (c == 0 ? WHITE : BLACK) | PAWN, enemyPawn = (c == 0 ? BLACK : WHITE) | PAWN;
    if (ManAt(sq + back - 1) != ownPawn && ManAt(sq + back + 1) != ownPawn) return false;
    for (int ranks = 1; ranks <= 2; ranks++) {
        int ahead = sq - back * ranks;
        if (ManAt(ahead - 1) == enemyPawn || ManAt(ahead + 1) == enemyPawn) return false;
    }
    return true;
}

int KnightTerm(int sq, int c) {
    int t = KnightTable[TableIndex(sq, c)] + BlockedCentreTerm(sq, c);
    if (IsOutpost(sq, c)) t += KnightOutpostTable[TableIndex(sq, c)];
    return t;
}

// Pawns on d3 or e3 that shut in their bishop still at home (a bishop of either colour counts); White's view.
int ShutInBishopTerms(SquareSet white, SquareSet black) {
    int t = 0;
    if ((white & SquareBit(0x53)) && IsBishop(SearchPosition[0x75])) t -= 30;
    if ((white & SquareBit(0x54)) && IsBishop(SearchPosition[0x72])) t -= 30;
    if ((black & SquareBit(0x23)) && IsBishop(SearchPosition[0x05])) t += 30;
    if ((black & SquareBit(0x24)) && IsBishop(SearchPosition[0x02])) t += 30;
    return t;
}

// The terms of one side's pieces, from that side's view; every man is counted. The terms of two men
// do not depend on each other; the pawns are scored apart (ScorePawns).
int ScoreSide(const MenByKind& kinds, int c) {
    const SquareSet* men = kinds.men[c];
    int t = 0, n = 0;
    for (SquareSet set = men[KING]; set; set = WithoutFirst(set)) n++;
    nEvalCount[c][KING] = n;
    n = 0;
    for (SquareSet set = men[QUEEN]; set; set = WithoutFirst(set), n++)
        t += QueenTable[TableIndex(FirstSquare(set), c)];
    nEvalCount[c][QUEEN] = n;
    n = 0;
    for (SquareSet set = men[ROOK]; set; set = WithoutFirst(set), n++) t += RookTerm(FirstSquare(set), c);
    nEvalCount[c][ROOK] = n;
    n = 0;
    for (SquareSet set = men[BISHOP]; set; set = WithoutFirst(set), n++) t += BishopTerm(FirstSquare(set), c);
    nEvalCount[c][BISHOP] = n;
    n = 0;
    for (SquareSet set = men[KNIGHT]; set; set = WithoutFirst(set), n++) t += KnightTerm(FirstSquare(set), c);
    nEvalCount[c][KNIGHT] = n;
    n = 0;
    for (SquareSet set = men[PAWN]; set; set = WithoutFirst(set)) n++;
    nEvalCount[c][PAWN] = n;
    return t;
}

// The men's terms summed, White's view; `doubled` gets the doubled-pawn terms for later.
int ScoreMen(const MenByKind& kinds, int& doubled) {
    SquareSet white = kinds.men[0][PAWN], black = kinds.men[1][PAWN];
    return ScoreSide(kinds, 0) - ScoreSide(kinds, 1) + ScorePawns(white, black, doubled) +
           ShutInBishopTerms(white, black);
}

// Material balances that are drawn in practice whatever the placement.
bool IsMaterialDraw() {
    switch (nPieces) {
    case 2: return true;
    case 3: return twWhite + twBlack == 320;
    case 4:
        return (twWhite == 320 && twBlack == 320) || nEvalCount[0][KNIGHT] == 2 || nEvalCount[1][KNIGHT] == 2 ||
               (twWhite == 500 && twBlack == 320) || (twWhite == 320 && twBlack == 500);
    case 5: return (twWhite == 820 && twBlack == 500) || (twWhite == 500 && twBlack == 820);
    default: return false;
    }
}

// A rook pawn whose promotion square the bishop does not cover, with the defending king at that corner.
bool IsWrongBishopDraw() {
    if (twWhite == 0 && (twBlack == 420 || (twBlack == 520 && nEvalCount[1][BISHOP] == 1))) {
        int king = SearchPosition[CELL_WHITE_KING];
        if (nBlackRearPawn[1] != 7 && bLightBishop[1] && Distance(king, 0x70) < 2) return true;
        if (nBlackRearPawn[8] != 7 && bDarkBishop[1] && Distance(king, 0x77) < 2) return true;
    }
    if (twBlack == 0 && (twWhite == 420 || (twWhite == 520 && nEvalCount[0][BISHOP] == 1))) {
        int king = SearchPosition[CELL_BLACK_KING];
        if (nWhiteRearPawn[1] != 0 && bDarkBishop[0] && Distance(king, 0x00) < 2) return true;
        if (nWhiteRearPawn[8] != 0 && bLightBishop[0] && Distance(king, 0x07) < 2) return true;
    }
    return false;
}

// Each king hides while the opponent keeps enough pieces, else heads for the centre; White's view.
int KingTerms(bool& whiteHides, bool& blackHides) {
    whiteHides = twBlack - 100 * nEvalCount[1][PAWN] > MIDDLE_GAME_MATERIAL;
    blackHides = twWhite - 100 * nEvalCount[0][PAWN] > MIDDLE_GAME_MATERIAL;
    int whiteKing = SearchPosition[CELL_WHITE_KING], blackKing = SearchPosition[CELL_BLACK_KING];
    const int* whiteTable = whiteHides ? KingMiddleTable : KingEndTable;
    const int* blackTable = blackHides ? KingMiddleTable : KingEndTable;
    return whiteTable[TableIndex(whiteKing, 0)] - blackTable[TableIndex(blackKing, 1)];
}

// Queen or rook against the bare king: bring the kings together and drive the lone king to a corner.
int DriveLoneKing(int s) {
    int whiteKing = SearchPosition[CELL_WHITE_KING], blackKing = SearchPosition[CELL_BLACK_KING];
    int d = Distance(whiteKing, blackKing);
    s += s > 0 ? 20 - 10 * d : 10 * d - 20;
    return s > 0 ? s - CornerTable[Sq64(blackKing)] : s + CornerTable[Sq64(whiteKing)];
}

// A king still in the centre without castling rights while queens are on a crowded board.
int CentreKingTerms(bool whiteHides, bool blackHides) {
    if (nPieces < 16 || nEvalCount[0][QUEEN] + nEvalCount[1][QUEEN] == 0) return 0;
    int castle = SearchPosition[CELL_CASTLE], t = 0;
    int whiteFile = SearchPosition[CELL_WHITE_KING] & 7, blackFile = SearchPosition[CELL_BLACK_KING] & 7;
    if (whiteHides && !(castle & (CASTLE_WHITE_SHORT | CASTLE_WHITE_LONG)) && whiteFile >= 3 && whiteFile <= 5) t -= 40;
    if (blackHides && !(castle & (CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG)) && blackFile >= 3 && blackFile <= 5) t += 40;
    return t;
}

// Bishop pair, pawnless sides, doubled pawns and the king left in the centre; White's view.
int EndingTerms(bool whiteHides, bool blackHides, int doubled) {
    int t = 0;
    if (bLightBishop[0] && bDarkBishop[0]) t += 30;
    if (bLightBishop[1] && bDarkBishop[1]) t -= 30;
    if (nEvalCount[0][PAWN] == 0) t -= 75;
    if (nEvalCount[1][PAWN] == 0) t += 75;
    return t + doubled + CentreKingTerms(whiteHides, blackHides);
}

// The side ahead has only a minor piece or two knights, which cannot mate.
bool LacksMatingMaterial(int s) {
    if (s > 0) return twWhite == 320 || (twWhite == 640 && nEvalCount[0][KNIGHT] == 2);
    if (s < 0) return twBlack == 320 || (twBlack == 640 && nEvalCount[1][KNIGHT] == 2);
    return false;
}

}  // namespace

int Evaluate(int alpha, int beta) {
    int material = ToSideView(twWhite - twBlack);
    if (material > beta + LAZY_MATERIAL_MARGIN) return beta;
    if (material < alpha - LAZY_MATERIAL_MARGIN) return alpha;
    ClearScratch();  // (a lazy exit above reads none of it)

    MenByKind kinds;
    FindMenByKind(SearchPosition, kinds);
    if (bPawnsDirty) {
        RebuildPawnFiles(kinds.men[0][PAWN], kinds.men[1][PAWN]);
        bPawnsDirty = 0;
    }
    int doubled;
    int s = twWhite - twBlack + ScoreMen(kinds, doubled);
    if (!bEgtbAvailable && IsMaterialDraw()) return 0;
    if (IsWrongBishopDraw()) return 0;

    int view = ToSideView(s);
    if (view > beta + LAZY_POSITION_MARGIN) return beta;
    if (view < alpha - LAZY_POSITION_MARGIN) return alpha;

    bool whiteHides, blackHides;
    s += KingTerms(whiteHides, blackHides);
    if (!bEgtbAvailable && nPieces == 3) {
        if (twWhite + twBlack == 100) {
            int verdict = KpkVerdict(SearchPosition[CELL_WHITE_KING], SearchPosition[CELL_BLACK_KING]);
            if (verdict == KPK_DRAW) return 0;
            if (verdict == KPK_WHITE_WINS) s += 500;
            if (verdict == KPK_BLACK_WINS) s -= 500;
        } else {
            s = DriveLoneKing(s);
        }
        return ClampToWindow(ToSideView(s), alpha, beta);
    }

    s += EndingTerms(whiteHides, blackHides, doubled);
    if (LacksMatingMaterial(s)) return 0;
    return ClampToWindow(ToSideView(s), alpha, beta);
}
