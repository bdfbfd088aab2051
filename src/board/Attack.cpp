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

bool RayAttacks(const Position& pos, int sq, int step, int bySide) {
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

// The attack test walking out from the square: knight jumps, then the first man on each line.
static bool IsAttackedAlongRays(const Position& pos, int sq, int bySide) {
    const int knight = KNIGHT | bySide;
    for (int i = 0; i < 8; ++i) {
        int t = sq + kKnightOffsets[i];
        if (!(t & 0x88) && pos[t] == knight) return true;
        if (RayAttacks(pos, sq, kDirections[i], bySide)) return true;
    }
    return false;
}

// Looks from each attacker toward the square: the difference of the two squares says whether that man
// could reach it at all, and only a sliding man on a shared line needs the squares between looked at.
bool IsAttackedBy(const Position& pos, int sq, int bySide, SquareSet attackers) {
    // A king cell holding no board square is tested as the rays from it see the board.
    if (sq & 0x88) return IsAttackedAlongRays(pos, sq, bySide);
    for (attackers &= kReach.from[SetRow(sq)]; attackers; attackers = WithoutFirst(attackers)) {
        int from = FirstSquare(attackers);
        int diff = sq - from + 119;
        int kind = kAttackers.kinds[diff] & kAttackerKind[pos[from] & 0x3F];
        if (!kind) continue;
        if (!(kind & ATTACKER_SLIDING)) return true;
        int step = kLineSteps.step[diff];
        int t = from + step;
        while (t != sq && !pos[t]) t += step;
        if (t == sq) return true;
    }
    return false;
}

bool IsAttacked(const Position& pos, int sq, int bySide) { return IsAttackedBy(pos, sq, bySide, MenOf(pos, bySide)); }

bool InCheck(const Position& pos, int side) { return IsAttacked(pos, pos[KingCell(side)], Opponent(side)); }

// The men of `sliders` that are the nearest man of `occupied` along directions first..first + 3 from `sq`.
static inline SquareSet NearestSliders(int sq, int first, SquareSet sliders, SquareSet occupied) {
    SquareSet found = 0;
#pragma GCC unroll 4
    for (int d = first; d < first + 4; ++d) {
        if (!(kRays.ray[d][SetRow(sq)] & sliders)) continue;
        int nearest = NearestOnRay(d, sq, occupied);
        if (nearest != NO_SQUARE) found |= SquareBit(nearest) & sliders;
    }
    return found;
}

SquareSet AttackersWith(const Position& pos, int sq, int bySide, SquareSet attackers, SquareSet occupied) {
    const int i = SetRow(sq), c = bySide == WHITE ? 0 : 1;
    const SquareSet* men = pos.kinds.men[c];
    SquareSet found =
        (kKnightJumps.to[i] & men[KNIGHT]) | (kKingSteps.to[i] & men[KING]) | (kPawnStrikers[c].to[i] & men[PAWN]);
    const SquareSet straight = (men[ROOK] | men[QUEEN]) & attackers;
    const SquareSet diagonal = (men[BISHOP] | men[QUEEN]) & attackers;
    // A sliding man attacks when it is the nearest man along one of its lines; most squares have no sliding
    // man of the side on any of their lines.
    if (kLineSets.straight[i] & straight) found |= NearestSliders(sq, 0, straight, occupied);
    if (kLineSets.diagonal[i] & diagonal) found |= NearestSliders(sq, 4, diagonal, occupied);
    return found & attackers;
}

#if UINTPTR_MAX == 0xFFFFFFFFu
// Whether the first man met from `to` along `step`, `from` counted empty, is `slider` or `queen`.
static inline bool LineEndsOn(const Position& pos, int from, int to, int step, int slider, int queen) {
    int t = to + step;
    while (!(t & 0x88) && (!pos[t] || t == from)) t += step;
    return !(t & 0x88) && (pos[t] == slider || pos[t] == queen);
}

// A 32-bit target walks each line that holds a sliding man of the side to its nearest man, a byte load a step,
// instead of scanning the 64-bit sets of a trial placement.
bool IsKingStepAttacked(const Position& pos, int from, int to, int bySide) {
    const int i = SetRow(to), c = bySide == WHITE ? 0 : 1;
    const SquareSet* men = pos.kinds.men[c];
    if ((kKnightJumps.to[i] & men[KNIGHT]) | (kKingSteps.to[i] & men[KING]) | (kPawnStrikers[c].to[i] & men[PAWN]))
        return true;
#if defined(__SSE2__)
    // The lines that hold a sliding man of the side are found four at a time in vector steps, where each line's
    // test would take a 64-bit load and a test of two words; the ranks and files first, then the diagonals, so
    // that one answer is kept at a time.
    const __m128i queens = _mm_loadl_epi64((const __m128i*)&men[QUEEN]);
    const __m128i straight = _mm_or_si128(_mm_loadl_epi64((const __m128i*)&men[ROOK]), queens);
    uint32_t lines = LinesMeeting(to, 0, _mm_unpacklo_epi64(straight, straight));
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
        if ((lines & (0xFFu << 8 * k)) && LineEndsOn(pos, from, to, kDirections[k], bySide | ROOK, bySide | QUEEN))
            return true;
    const __m128i diagonal = _mm_or_si128(_mm_loadl_epi64((const __m128i*)&men[BISHOP]), queens);
    lines = LinesMeeting(to, 4, _mm_unpacklo_epi64(diagonal, diagonal));
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
        if ((lines & (0xFFu << 8 * k)) &&
            LineEndsOn(pos, from, to, kDirections[4 + k], bySide | BISHOP, bySide | QUEEN))
            return true;
#else
    const SquareSet straight = men[ROOK] | men[QUEEN], diagonal = men[BISHOP] | men[QUEEN];
#pragma GCC unroll 8
    for (int d = 0; d < 8; ++d)
        if ((kRays.ray[d][i] & (d < 4 ? straight : diagonal)) &&
            LineEndsOn(pos, from, to, kDirections[d], bySide | (d < 4 ? ROOK : BISHOP), bySide | QUEEN))
            return true;
#endif
    return false;
}
#endif
