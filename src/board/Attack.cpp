// board/Attack.cpp — whether a square is attacked, and the check test built on it.
#include "board/BoardInternal.h"

// Whether the man that ends the ray from `sq` along direction `step` (at distance `dist`) attacks sq.
static inline bool ManAttacksAlong(int man, int step, int dist) {
    switch (man & 7) {
    case KING: return dist == 1;
    case QUEEN: return true;
    case ROOK: return IsRookStep(step);
    case BISHOP: return !IsRookStep(step);
    case PAWN:
        // A white pawn strikes upward, so it stands below the square it attacks.
        if (dist != 1) return false;
        return (man & WHITE) ? (step == 15 || step == 17) : (step == -15 || step == -17);
    default: return false;
    }
}

bool RayAttacks(const Position pos, int sq, int step, int bySide) {
    int t = sq;
    for (int dist = 1;; ++dist) {
        t += step;
        if (t & 0x88) return false;
        int man = pos[t];
        if (!man) continue;
        if (!(man & bySide)) return false;
        return ManAttacksAlong(man, step, dist);
    }
}

bool IsAttacked(const Position pos, int sq, int bySide) {
    const int knight = KNIGHT | bySide;
    for (int i = 0; i < 8; ++i) {
        int t = sq + kKnightOffsets[i];
        if (!(t & 0x88) && pos[t] == knight) return true;
        if (RayAttacks(pos, sq, kDirections[i], bySide)) return true;
    }
    return false;
}

bool InCheck(const Position pos, int side) {
    return IsAttacked(pos, pos[KingCell(side)], Opponent(side));
}
