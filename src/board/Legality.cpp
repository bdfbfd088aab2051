// board/Legality.cpp — the legality filter: try each move in place, mark illegal and checking moves.
#include "board/BoardInternal.h"

// What a trial placement changed, so that it can be put back.
struct Trial {
    int mover;
    int captured;
    int epSquare;  // square of the pawn taken en passant, or -1
    int rookFrom;  // a castling rook's corner and the square beside the king, or -1
    int rookTo;
};

static inline Trial PlaceTrial(Position pos, const Move& mv, int side) {
    Trial t;
    t.mover = pos[mv.from];
    t.captured = pos[mv.to];
    t.epSquare = -1;
    t.rookFrom = t.rookTo = -1;
    pos[mv.to] = (uint8_t)t.mover;
    pos[mv.from] = 0;
    if (mv.flags & MOVE_EP) {
        t.epSquare = pos[CELL_EN_PASSANT];
        pos[t.epSquare] = 0;
    }
    if (mv.flags & MOVE_PROMOTION) pos[mv.to] = (uint8_t)(side | (mv.flags & MOVE_PROMOTION_TYPE));
    // The rook goes beside the king too: castling can give check with it, and mate.
    if (mv.flags & (MOVE_CASTLE_SHORT | MOVE_CASTLE_LONG)) {
        bool isShort = (mv.flags & MOVE_CASTLE_SHORT) != 0;
        t.rookFrom = isShort ? mv.from + 3 : mv.from - 4;
        t.rookTo = isShort ? mv.from + 1 : mv.from - 1;
        pos[t.rookTo] = pos[t.rookFrom];
        pos[t.rookFrom] = 0;
    }
    return t;
}

static inline void TakeBackTrial(Position pos, const Move& mv, int side, const Trial& t) {
    if (t.rookFrom >= 0) {
        pos[t.rookFrom] = pos[t.rookTo];
        pos[t.rookTo] = 0;
    }
    pos[mv.to] = (uint8_t)t.captured;
    pos[mv.from] = (uint8_t)t.mover;
    if (t.epSquare >= 0) pos[t.epSquare] = (uint8_t)(PAWN | Opponent(side));
}

// The filter as stated, with a full attack test for both kings after every trial placement; used
// whenever the quick reasoning below does not hold (a side already in check, a missing king).
static void FilterEveryMove(Position pos, MoveList& list, int side) {
    const int other = Opponent(side);
    const int ownCell = KingCell(side);
    const int otherKing = pos[KingCell(other)];
    for (int i = 0; i < list.count; ++i) {
        Move& mv = list.moves[i];
        Trial t = PlaceTrial(pos, mv, side);
        int savedKing = pos[ownCell];
        if ((pos[mv.to] & 7) == KING) pos[ownCell] = mv.to;
        if (IsAttacked(pos, pos[ownCell], other)) {
            mv.flags |= MOVE_ILLEGAL;
        } else if (IsAttacked(pos, otherKing, side)) {
            mv.flags |= MOVE_CHECK;
            mv.score += ORDER_CHECK;
        }
        pos[ownCell] = (uint8_t)savedKing;
        TakeBackTrial(pos, mv, side, t);
    }
}

// Whether the ray from `king` through `sq` (when they share a line) now ends on an attacker.
static inline bool LineThroughAttacks(const Position pos, int king, int sq, int bySide) {
    int step = LineStep(king, sq);
    return step != 0 && RayAttacks(pos, king, step, bySide);
}

// Whether the man now on `to` attacks `king` directly.
static inline bool AttacksFrom(const Position pos, int to, int king, int bySide) {
    int man = pos[to];
    int diff = to - king;
    if ((man & 7) == KNIGHT) {
        for (int i = 0; i < 8; ++i)
            if (diff == kKnightOffsets[i]) return true;
        return false;
    }
    return LineThroughAttacks(pos, king, to, bySide);
}

// When neither king is attacked before the move, a trial placement changes the attacks on a king
// only along the lines through the squares it empties or fills, and by the man it puts down; so
// testing those lines gives the same answer as a full attack test, at a fraction of the cost.
void FilterLegal(Position pos, MoveList& list, int side) {
    const int other = Opponent(side);
    const int ownCell = KingCell(side);
    const int ownKing = pos[ownCell];
    const int otherKing = pos[KingCell(other)];
    if ((ownKing & 0x88) || (otherKing & 0x88) || pos[ownKing] != (KING | side) || pos[otherKing] != (KING | other) || IsAttacked(pos, ownKing, other) ||
        IsAttacked(pos, otherKing, side)) {
        FilterEveryMove(pos, list, side);
        return;
    }
    for (int i = 0; i < list.count; ++i) {
        Move& mv = list.moves[i];
        Trial t = PlaceTrial(pos, mv, side);
        bool illegal;
        if ((t.mover & 7) == KING) {
            pos[ownCell] = mv.to;
            illegal = IsAttacked(pos, mv.to, other);
            pos[ownCell] = (uint8_t)ownKing;
        } else {
            illegal = LineThroughAttacks(pos, ownKing, mv.from, other) ||
                      (t.epSquare >= 0 && LineThroughAttacks(pos, ownKing, t.epSquare, other));
        }
        if (illegal) {
            mv.flags |= MOVE_ILLEGAL;
        } else if (AttacksFrom(pos, mv.to, otherKing, side) || LineThroughAttacks(pos, otherKing, mv.from, side) ||
                   (t.epSquare >= 0 && LineThroughAttacks(pos, otherKing, t.epSquare, side)) ||
                   (t.rookTo >= 0 && AttacksFrom(pos, t.rookTo, otherKing, side))) {
            mv.flags |= MOVE_CHECK;
            mv.score += ORDER_CHECK;
        }
        TakeBackTrial(pos, mv, side, t);
    }
}
