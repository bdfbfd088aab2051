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

static inline Trial PlaceTrial(Position& pos, const Move& mv, int side) {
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

static inline void TakeBackTrial(Position& pos, const Move& mv, int side, const Trial& t) {
    if (t.rookFrom >= 0) {
        pos[t.rookFrom] = pos[t.rookTo];
        pos[t.rookTo] = 0;
    }
    pos[mv.to] = (uint8_t)t.captured;
    pos[mv.from] = (uint8_t)t.mover;
    if (t.epSquare >= 0) pos[t.epSquare] = (uint8_t)(PAWN | Opponent(side));
}

// The filter as stated for one move: a full attack test for both kings after its trial placement.
static void FilterByTrial(Position& pos, Move& mv, int side, SquareSet ownMen, SquareSet otherMen) {
    const int other = Opponent(side);
    const int ownCell = KingCell(side);
    const int otherKing = pos[KingCell(other)];
    Trial t = PlaceTrial(pos, mv, side);
    int savedKing = pos[ownCell];
    if ((pos[mv.to] & 7) == KING) pos[ownCell] = mv.to;
    // Where the men stand during the trial: the mover on `to`, a man taken there or en passant gone.
    SquareSet taken = SquareBit(mv.to) | (t.epSquare >= 0 ? SquareBit(t.epSquare) : 0);
    SquareSet movedMen = (ownMen & ~SquareBit(mv.from)) | SquareBit(mv.to);
    if (t.rookFrom >= 0) movedMen = (movedMen & ~SquareBit(t.rookFrom)) | SquareBit(t.rookTo);
    if (IsAttackedBy(pos, pos[ownCell], other, otherMen & ~taken)) {
        mv.flags |= MOVE_ILLEGAL;
    } else if (IsAttackedBy(pos, otherKing, side, movedMen)) {
        mv.flags |= MOVE_CHECK;
        mv.score += ORDER_CHECK;
    }
    pos[ownCell] = (uint8_t)savedKing;
    TakeBackTrial(pos, mv, side, t);
}

// Every move tried on the board; used whenever the quick reasoning below does not hold (a missing
// king, a king of the side not to move attacked).
static void FilterEveryMove(Position& pos, MoveList& list, int side, SquareSet ownMen, SquareSet otherMen) {
    for (int i = 0; i < list.count; ++i) FilterByTrial(pos, list.moves[i], side, ownMen, otherMen);
}

// Where the men stand once king move `mv` is made: the king on its new square, a castling rook beside it.
static inline SquareSet KingMoveMen(const Move& mv, SquareSet men) {
    men = (men & ~SquareBit(mv.from)) | SquareBit(mv.to);
    if (mv.flags & MOVE_CASTLE_SHORT) men = (men & ~SquareBit(mv.from + 3)) | SquareBit(mv.from + 1);
    if (mv.flags & MOVE_CASTLE_LONG) men = (men & ~SquareBit(mv.from - 4)) | SquareBit(mv.from - 1);
    return men;
}

// The squares a man other than the king may move to when the king on `king` is attacked by the men of
// `checkers`: the checker's square and those between it and the king; none against two checkers.
static SquareSet EvasionSquares(int king, SquareSet checkers) {
    if (WithoutFirst(checkers)) return 0;
    const int checker = FirstSquare(checkers);
    SquareSet squares = checkers;
    const int step = LineStep(checker, king);
    if (step != 0)
        for (int sq = checker + step; sq != king; sq += step) squares |= SquareBit(sq);
    return squares;
}

// Whether the ray from `king` through `sq` (when they share a line) now ends on an attacker.
static inline bool LineThroughAttacks(const Position& pos, int king, int sq, int bySide) {
    int step = LineStep(king, sq);
    return step != 0 && RayAttacks(pos, king, step, bySide);
}

// Whether the man now on `to` attacks `king` directly.
static inline bool AttacksFrom(const Position& pos, int to, int king, int bySide) {
    int man = pos[to];
    int diff = to - king;
    if ((man & 7) == KNIGHT) {
        for (int i = 0; i < 8; ++i)
            if (diff == kKnightOffsets[i]) return true;
        return false;
    }
    return LineThroughAttacks(pos, king, to, bySide);
}

// Whether `man`, put on `to` when it leaves `from`, attacks `king`; `from` counts as empty.
static inline bool AttacksAfterMove(const Position& pos, int man, int from, int to, int king) {
    int diff = king - to + 119;
    int kind = kAttackers.kinds[diff] & kAttackerKind[man & 0x3F];
    if (!kind) return false;
    if (!(kind & ATTACKER_SLIDING)) return true;
    int step = kLineSteps.step[diff];
    int t = to + step;
    while (t != king && (!pos[t] || t == from)) t += step;
    return t == king;
}

// Whether `to` lies on the line from `king` through `from`, on the same side of the king.
static inline bool StaysOnLine(int king, int from, int to) { return LineStep(king, to) == LineStep(king, from); }

// An en-passant capture empties two squares; it is tried on the board and both lines are tested.
static void FilterEnPassant(Position& pos, Move& mv, int side, int ownKing, int otherKing) {
    const int other = Opponent(side);
    Trial t = PlaceTrial(pos, mv, side);
    if (LineThroughAttacks(pos, ownKing, mv.from, other) || LineThroughAttacks(pos, ownKing, t.epSquare, other)) {
        mv.flags |= MOVE_ILLEGAL;
    } else if (AttacksFrom(pos, mv.to, otherKing, side) || LineThroughAttacks(pos, otherKing, mv.from, side) ||
               LineThroughAttacks(pos, otherKing, t.epSquare, side)) {
        mv.flags |= MOVE_CHECK;
        mv.score += ORDER_CHECK;
    }
    TakeBackTrial(pos, mv, side, t);
}

// Castling moves the rook beside the king, where it may give check: tried on the board with both men moved.
static bool CastlingRookGivesCheck(Position& pos, const Move& mv, int side, int otherKing) {
    Trial t = PlaceTrial(pos, mv, side);
    bool check = AttacksFrom(pos, t.rookTo, otherKing, side);
    TakeBackTrial(pos, mv, side, t);
    return check;
}

// What the lines from the king on `king` show for the sliding men of `sliderSide` (straightSliders,
// diagonalSliders), with the men of `blockers` (all of the side `blockerSide`) as the men that may stand between.
#if UINTPTR_MAX == 0xFFFFFFFFu
// A 32-bit target walks the board from the king: each step is a byte load, where the sets would take a 64-bit
// scan and a 64-bit shift per line. The board's cells and the position's sets agree, so the lines are the same.
static inline bool IsSliderOf(int man, int sliderSide, int types) {
    return (man & sliderSide) && ((types >> (man & 7)) & 1);
}

// Which of the lines from `king` hold a rook or queen of `men` (a side's sets by type; byte k of `straightLines` set
// for direction k) and a bishop or queen (byte k of `diagonalLines` for direction 4 + k).
static inline void FindLinesMeeting(int king, const SquareSet* men, uint32_t& straightLines, uint32_t& diagonalLines) {
#if defined(__SSE2__)
    // Four lines at a time in vector steps, where each line's test takes a 64-bit load and a test of two words. The
    // sets are read from the position into vector registers: a set passed by value would be written to the stack
    // in halves and read back whole.
    const __m128i queens = _mm_loadl_epi64((const __m128i*)&men[QUEEN]);
    const __m128i straight = _mm_or_si128(_mm_loadl_epi64((const __m128i*)&men[ROOK]), queens);
    const __m128i diagonal = _mm_or_si128(_mm_loadl_epi64((const __m128i*)&men[BISHOP]), queens);
    straightLines = LinesMeeting(king, 0, _mm_unpacklo_epi64(straight, straight));
    diagonalLines = LinesMeeting(king, 4, _mm_unpacklo_epi64(diagonal, diagonal));
#else
    const SquareSet straight = men[ROOK] | men[QUEEN], diagonal = men[BISHOP] | men[QUEEN];
    straightLines = diagonalLines = 0;
    for (int k = 0; k < 4; ++k) {
        if (kRays.ray[k][SetRow(king)] & straight) straightLines |= 0xFFu << 8 * k;
        if (kRays.ray[4 + k][SetRow(king)] & diagonal) diagonalLines |= 0xFFu << 8 * k;
    }
#endif
}

// The lines are written into the list's record rather than returned: the lone blockers and the attackers, which
// few lines show, are put into `loneBlockers` and `attackers` where they are met, so that the walk carries no set
// of them in registers. With `withReach` the reach goes into `reach` (by type, as ListLegality::checks) and the
// first attacker ends the walk with false: the caller gives the list up then. Without it a line is looked along
// only when one of the sliding men stands on it, as `straightLines` and `diagonalLines` (FindLinesMeeting) show.
static bool LookAlongLines(const Position& pos, int king, int sliderSide, int blockerSide, SquareSet straightSliders,
                           SquareSet diagonalSliders, uint32_t straightLines, uint32_t diagonalLines, bool withReach,
                           SquareSet* reach, SquareSet& attackers, SquareSet& loneBlockers) {
    const int k = SetRow(king);
    SquareSet straight = 0, diagonal = 0;
#pragma GCC unroll 8
    for (int d = 0; d < 8; ++d) {
        const int step = kDirections[d];
        const int types = d < 4 ? (1 << ROOK) | (1 << QUEEN) : (1 << BISHOP) | (1 << QUEEN);
        SquareSet ray = kRays.ray[d][k];
        const bool meets = ((d < 4 ? straightLines : diagonalLines) & (0xFFu << 8 * (d & 3))) != 0;
        if (!withReach && !meets) continue;
        int t = king + step;
        while (!(t & 0x88) && !pos[t]) t += step;
        if (!(t & 0x88)) {
            const SquareSet beyond = kRays.ray[d][SetRow(t)];
            ray ^= beyond;  // the line up to the nearest man, that man included
            const int man = pos[t];
            if (IsSliderOf(man, sliderSide, types)) {
                if (withReach) return false;
                attackers |= SquareBit(t);
            } else if ((man & blockerSide) &&
                       (withReach ? (beyond & (d < 4 ? straightSliders : diagonalSliders)) != 0 : meets)) {
                // Without the reach the line holds a sliding man, which is not the nearest man: it stands beyond.
                int u = t + step;
                while (!(u & 0x88) && !pos[u]) u += step;
                if (!(u & 0x88) && IsSliderOf(pos[u], sliderSide, types)) loneBlockers |= SquareBit(t);
            }
        }
        if (d < 4) straight |= ray;
        else diagonal |= ray;
    }
    if (withReach) {
        reach[QUEEN] = straight | diagonal;
        reach[ROOK] = straight;
        reach[BISHOP] = diagonal;
    }
    return true;
}
#else
// What the lines from a king show, for the sliding men of one side and the men of one side that may stand
// between: where a sliding man would attack the king from (each ray up to its nearest man, that man's square
// included), the sliding men that attack it, and the blockers that stand alone between it and a sliding man.
struct KingLines {
    SquareSet straight, diagonal;
    SquareSet attackers;
    SquareSet loneBlockers;
};

static KingLines LookAlongLines(const Position&, int king, int, int, SquareSet straightSliders,
                                SquareSet diagonalSliders, SquareSet blockers, SquareSet occupied, bool) {
    // A 64-bit target's table rows are sq64 indices, so the index of a man met is its row too.
    const int k = SetRow(king);
    KingLines lines{0, 0, 0, 0};
#pragma GCC unroll 8
    for (int d = 0; d < 8; ++d) {
        const SquareSet sliders = d < 4 ? straightSliders : diagonalSliders;
        SquareSet ray = kRays.ray[d][k];
        const SquareSet met = ray & occupied;
        if (met) {
            const int n = kDirections[d] > 0 ? LowestIndex(met) : HighestIndex(met);
            const SquareSet nearest = 1ull << n, beyond = kRays.ray[d][n];
            ray &= ~beyond;
            if (nearest & sliders) {
                lines.attackers |= nearest;
            } else if ((nearest & blockers) && (beyond & sliders)) {
                const SquareSet further = beyond & occupied;
                const int m = kDirections[d] > 0 ? LowestIndex(further) : HighestIndex(further);
                if ((1ull << m) & sliders) lines.loneBlockers |= nearest;
            }
        }
        if (d < 4) lines.straight |= ray;
        else lines.diagonal |= ray;
    }
    return lines;
}
#endif

// When neither king is attacked before the move, a move changes the attacks on a king only along
// the lines through the squares it empties or fills, and by the man it puts down. So a man other
// than the king may not leave the line of a pin, and a move gives check when the man attacks the
// king from its new square or when it leaves a line between the king and a sliding man of its own.
// A side in check keeps the same rules, and a man other than its king must also answer the check:
// take a lone checker or step between it and the king. This gives the same answer as a full attack
// test after each move, at a fraction of the cost.
bool PrepareLegality(const Position& pos, int side, ListLegality& state) {
    const int other = Opponent(side), c = side == WHITE ? 0 : 1;
    state.side = side;
    state.ownKing = pos[KingCell(side)];
    state.otherKing = pos[KingCell(other)];
#if UINTPTR_MAX != 0xFFFFFFFFu
    state.ownMen = MenOfSide(pos, side);
    state.otherMen = MenOfSide(pos, other);
#endif
    if ((state.ownKing & 0x88) || (state.otherKing & 0x88) || pos[state.ownKing] != (KING | side) ||
        pos[state.otherKing] != (KING | other))
        return false;
#if UINTPTR_MAX != 0xFFFFFFFFu
    const SquareSet occupied = state.ownMen | state.otherMen;
#endif
    const SquareSet* own = pos.kinds.men[c];
    const SquareSet* enemy = pos.kinds.men[1 - c];
    // The other king must not stand attacked already.
    const int theirs = SetRow(state.otherKing), mine = SetRow(state.ownKing);
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
    // The knight and pawn rows are the list's checks too: a 32-bit target loads them into one vector register,
    // tests them against the side's knights and pawns (side by side in the position) and stores them from there,
    // where the compiler would otherwise write their halves to the stack and read them back as one.
    static_assert(PAWN == KNIGHT + 1, "the knight and pawn sets and checks lie side by side");
    const __m128i jumps = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)&kKnightJumps.to[theirs]),
                                             _mm_loadl_epi64((const __m128i*)&kPawnStrikers[c].to[theirs]));
    const __m128i hits = _mm_or_si128(_mm_and_si128(jumps, _mm_loadu_si128((const __m128i*)&own[KNIGHT])),
                                      _mm_and_si128(_mm_loadl_epi64((const __m128i*)&kKingSteps.to[theirs]),
                                                    _mm_loadl_epi64((const __m128i*)&own[KING])));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(hits, _mm_setzero_si128())) != 0xFFFF) return false;
#else
    if ((kKnightJumps.to[theirs] & own[KNIGHT]) | (kKingSteps.to[theirs] & own[KING]) |
        (kPawnStrikers[c].to[theirs] & own[PAWN]))
        return false;
#endif
    const SquareSet ownStraight = own[ROOK] | own[QUEEN], ownDiagonal = own[BISHOP] | own[QUEEN];
#if UINTPTR_MAX == 0xFFFFFFFFu
    SquareSet* checks = state.checks;
    checks[KING] = 0;
#if defined(__SSE2__)
    _mm_storeu_si128((__m128i*)&checks[KNIGHT], jumps);
#else
    checks[KNIGHT] = kKnightJumps.to[theirs];
    checks[PAWN] = kPawnStrikers[c].to[theirs];
#endif
    state.discoverers = 0;
    if (!(ownStraight | ownDiagonal)) checks[QUEEN] = checks[ROOK] = checks[BISHOP] = 0;
    else if (!LookAlongLines(pos, state.otherKing, side, side, ownStraight, ownDiagonal, ~0u, ~0u, true, checks,
                             state.checkers, state.discoverers))
        return false;
    state.checkers = (kKnightJumps.to[mine] & enemy[KNIGHT]) | (kKingSteps.to[mine] & enemy[KING]) |
                     (kPawnStrikers[1 - c].to[mine] & enemy[PAWN]);
    state.pinned = 0;
    // The lines that hold an enemy sliding man are found once, for the test and for the walk.
    uint32_t straightLines, diagonalLines;
    FindLinesMeeting(state.ownKing, enemy, straightLines, diagonalLines);
    if (straightLines | diagonalLines)
        LookAlongLines(pos, state.ownKing, other, side, 0, 0, straightLines, diagonalLines, false, nullptr,
                       state.checkers, state.pinned);
#else
    state.straightReach = state.diagonalReach = state.discoverers = 0;
    if (ownStraight | ownDiagonal) {
        const KingLines lines =
            LookAlongLines(pos, state.otherKing, side, side, ownStraight, ownDiagonal, state.ownMen, occupied, true);
        if (lines.attackers) return false;
        state.straightReach = lines.straight;
        state.diagonalReach = lines.diagonal;
        state.discoverers = lines.loneBlockers;
    }
    state.checkers = (kKnightJumps.to[mine] & enemy[KNIGHT]) | (kKingSteps.to[mine] & enemy[KING]) |
                     (kPawnStrikers[1 - c].to[mine] & enemy[PAWN]);
    state.pinned = 0;
    const SquareSet enemyStraight = enemy[ROOK] | enemy[QUEEN], enemyDiagonal = enemy[BISHOP] | enemy[QUEEN];
    if ((kLineSets.straight[mine] & enemyStraight) || (kLineSets.diagonal[mine] & enemyDiagonal)) {
        const KingLines lines = LookAlongLines(pos, state.ownKing, other, side, enemyStraight, enemyDiagonal,
                                               state.ownMen, occupied, false);
        state.checkers |= lines.attackers;
        state.pinned = lines.loneBlockers;
    }
#endif
    state.evasions = state.checkers ? EvasionSquares(state.ownKing, state.checkers) : ~(SquareSet)0;
    return true;
}

// The men of the list's side and of the other side. A 32-bit record keeps no copy of them, which PrepareLegality
// would store for every list: the few moves that need them read the position's own sets.
#if UINTPTR_MAX == 0xFFFFFFFFu
static inline SquareSet OwnMen(const Position& pos, const ListLegality& state) { return MenOfSide(pos, state.side); }
static inline SquareSet OtherMen(const Position& pos, const ListLegality& state) {
    return MenOfSide(pos, Opponent(state.side));
}
#else
static inline SquareSet OwnMen(const Position&, const ListLegality& state) { return state.ownMen; }
static inline SquareSet OtherMen(const Position&, const ListLegality& state) { return state.otherMen; }
#endif

void MarkMove(Position& pos, Move& mv, ListLegality& state) {
    const int side = state.side, other = Opponent(side);
    const int ownKing = state.ownKing, otherKing = state.otherKing;
    if (state.checkers && (mv.flags & (MOVE_EP | MOVE_CASTLE_SHORT | MOVE_CASTLE_LONG))) {
        FilterByTrial(pos, mv, side, OwnMen(pos, state), OtherMen(pos, state));
        return;
    }
    if (mv.flags & MOVE_EP) {
        FilterEnPassant(pos, mv, side, ownKing, otherKing);
        return;
    }
    const int from = mv.from, to = mv.to;
    const int mover = pos[from];
    bool illegal;
    if ((mover & 7) == KING) {
        // The king is tried on its new square, a castling rook beside it: the square the king leaves no
        // longer shields it, and a man it takes attacks no more.
        illegal = AttackersWith(pos, to, other, OtherMen(pos, state) & ~SquareBit(to),
                                KingMoveMen(mv, OwnMen(pos, state) | OtherMen(pos, state)));
    } else if (!HasSquare(state.evasions, to)) {
        illegal = true;
    } else {
        illegal = HasSquare(state.pinned, from) && !StaysOnLine(ownKing, from, to);
    }
    if (illegal) {
        mv.flags |= MOVE_ILLEGAL;
        return;
    }
    const int man = (mv.flags & MOVE_PROMOTION) ? (side | (mv.flags & MOVE_PROMOTION_TYPE)) : mover;
    bool check = AttacksAfterMove(pos, man, from, to, otherKing);
    if (!check) check = HasSquare(state.discoverers, from) && !StaysOnLine(otherKing, from, to);
    if (!check && (mv.flags & (MOVE_CASTLE_SHORT | MOVE_CASTLE_LONG)))
        check = CastlingRookGivesCheck(pos, mv, side, otherKing);
    if (check) {
        mv.flags |= MOVE_CHECK;
        mv.score += ORDER_CHECK;
    }
}

void FilterLegal(Position& pos, MoveList& list, int side) {
    ListLegality state;
    if (!PrepareLegality(pos, side, state)) {
        FilterEveryMove(pos, list, side, MenOfSide(pos, side), MenOfSide(pos, Opponent(side)));
        return;
    }
    for (int i = 0; i < list.count; ++i) MarkMove(pos, list.moves[i], state);
}
