// board/MoveGen.cpp — pseudo-legal move generation in board order, and the legal list built on it.
#include "board/BoardInternal.h"

void AddMove(MoveList& list, int from, int to, int flags, int score) {
    if (list.count >= MAX_MOVES) return;
    Move& mv = list.moves[list.count++];
    mv.from = (uint8_t)from;
    mv.to = (uint8_t)to;
    mv.flags = (uint16_t)flags;
    mv.score = score;
}

// Where a generator puts the moves it finds. PseudoSink keeps every one, for FilterLegal to mark later.
// LegalSink settles each move as it comes: an illegal move is never written, a checking one is written
// with its mark. It works from what the list's moves share (the pins, the men that uncover a check, the
// squares from which each kind of man attacks the other king), so that most moves take a mask test only.
struct PseudoSink {
    MoveList& list;
    void BeginMan(int, int) {}
    void Add(int from, int to, int flags, int score) { AddMove(list, from, to, flags, score); }
};

#if UINTPTR_MAX == 0xFFFFFFFFu
// A 32-bit target keeps the sink in memory, for want of registers: what decides how a man's moves are settled
// is one word, tested once a move, and a move is written through a pointer rather than at a count.
struct LegalSink {
    Position& pos;
    MoveList& list;
    // What the list's moves share, which PrepareLegality sets up in the sink itself: the generator finds it at a
    // fixed place in its own frame, not through a pointer kept in memory.
    ListLegality state;
    SquareSet specials;  // the pinned men and those that uncover a check
    Move* next;          // where the next move is written
    // Where the man being generated gives check: one of the list's `checks`, pointed at rather than its two words
    // copied for every man.
    const SquareSet* manChecks;
    // How the moves of that man are settled beyond the check test: each by MarkMove (a pinned man or a man that
    // uncovers), as the king's steps, or against the evasions, which only a king in check makes necessary.
    int manWay;
    int evades;        // MAN_EVADES while the own king is in check, else 0
    bool hasSpecials;  // whether `specials` holds any man
    enum { MAN_TRIES_EACH = 1, MAN_KING = 2, MAN_EVADES = 4 };

    LegalSink(Position& position, MoveList& moves) : pos(position), list(moves) {}
    // The rest of the sink, from `state` once PrepareLegality has set it up; filled field by field, as a
    // brace-initialised sink would be cleared first as a whole.
    void Start() {
        specials = state.pinned | state.discoverers;
        hasSpecials = specials != 0;
        next = list.moves;
        manChecks = &state.checks[KING];
        evades = state.checkers ? MAN_EVADES : 0;
        manWay = evades;
    }
    int Count() const { return (int)(next - list.moves); }

    void BeginMan(int from, int type);
    void Add(int from, int to, int flags, int score);
};

inline void LegalSink::BeginMan(int from, int type) {
    manWay = (type == KING ? MAN_KING : evades) | (hasSpecials && HasSquare(specials, from) ? MAN_TRIES_EACH : 0);
    manChecks = &state.checks[type];
}

inline void LegalSink::Add(int from, int to, int flags, int score) {
    const int settledOneByOne = MOVE_PROMOTION | MOVE_EP | MOVE_CASTLE_SHORT | MOVE_CASTLE_LONG;
    if (manWay || (flags & settledOneByOne)) {
        // Promotions, en passant, castling and the moves of pinned or uncovering men are settled by MarkMove,
        // one by one.
        if ((manWay & MAN_TRIES_EACH) || (flags & settledOneByOne)) {
            Move& mv = *next;
            mv.from = (uint8_t)from;
            mv.to = (uint8_t)to;
            mv.flags = (uint16_t)flags;
            mv.score = score;
            MarkMove(pos, mv, state);
            if (!(mv.flags & MOVE_ILLEGAL)) ++next;
            return;
        }
        // The king is tried on its new square: the square it leaves no longer shields it, a man it takes
        // attacks no more. It gives check only by uncovering, which MarkMove settles.
        if (manWay & MAN_KING) {
            if (IsKingStepAttacked(pos, from, to, Opponent(state.side))) return;
        } else if (!HasSquare(state.evasions, to)) {
            return;
        }
    }
    const int check = HasSquare(*manChecks, to) ? 1 : 0;
    Move& mv = *next++;
    mv.from = (uint8_t)from;
    mv.to = (uint8_t)to;
    mv.flags = (uint16_t)(flags | check * MOVE_CHECK);
    mv.score = score + check * ORDER_CHECK;
}
#else
struct LegalSink {
    Position& pos;
    MoveList& list;
    ListLegality& state;
    SquareSet checks[6];  // by type: the squares from which a man of that type attacks the other king
    SquareSet evasions;   // where a man other than the king may go
    SquareSet specials;   // the pinned men and those that uncover a check
    int count;            // the moves written
    SquareSet manChecks;  // where the man being generated gives check
    void SetManChecks(int type) { manChecks = checks[type]; }
    SquareSet ManChecks() const { return manChecks; }
    bool isKing;     // whether that man is the king
    bool triesEach;  // each of its moves is settled by MarkMove: a pinned man or a man that uncovers

    void BeginMan(int from, int type);
    void Add(int from, int to, int flags, int score);
};

inline void LegalSink::BeginMan(int from, int type) {
    isKing = type == KING;
    triesEach = specials && HasSquare(specials, from);
    SetManChecks(type);
}

inline void LegalSink::Add(int from, int to, int flags, int score) {
    // Promotions, en passant, castling and the moves of pinned or uncovering men are settled by MarkMove,
    // one by one.
    if (triesEach || (flags & (MOVE_PROMOTION | MOVE_EP | MOVE_CASTLE_SHORT | MOVE_CASTLE_LONG))) {
        Move& mv = list.moves[count];
        mv.from = (uint8_t)from;
        mv.to = (uint8_t)to;
        mv.flags = (uint16_t)flags;
        mv.score = score;
        MarkMove(pos, mv, state);
        if (!(mv.flags & MOVE_ILLEGAL)) ++count;
        return;
    }
    if (isKing) {
        // The king is tried on its new square: the square it leaves no longer shields it, a man it takes
        // attacks no more. It gives check only by uncovering, which MarkMove settles.
        const SquareSet bit = SquareBit(to);
        const SquareSet occupied = ((state.ownMen | state.otherMen) & ~SquareBit(from)) | bit;
        if (AttackersWith(pos, to, Opponent(state.side), state.otherMen & ~bit, occupied)) return;
    } else if (!HasSquare(evasions, to)) {
        return;
    }
    const int check = HasSquare(ManChecks(), to) ? 1 : 0;
    Move& mv = list.moves[count++];
    mv.from = (uint8_t)from;
    mv.to = (uint8_t)to;
    mv.flags = (uint16_t)(flags | check * MOVE_CHECK);
    mv.score = score + check * ORDER_CHECK;
}
#endif

// The 32-bit build's inliner leaves the pawn and knight generators out of line, at the cost of a call per man;
// the 64-bit build takes them in of its own accord.
#if UINTPTR_MAX == 0xFFFFFFFFu
#define INLINED_ON_32_BIT __attribute__((always_inline)) inline
#else
#define INLINED_ON_32_BIT
#endif

// Whether a list of `side`'s pseudo-legal moves could grow past MAX_MOVES, where it would keep only the first
// MAX_MOVES of them: a bound from the men each kind can have at most.
static bool MayFillList(const Position& pos, int side) {
    const int* n = pos.nPieceCount[side == WHITE ? 0 : 1];
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
    // A 32-bit target weighs the queens, rooks, bishops and knights in one vector multiply-add: each count is
    // the low 16 bits of its word, the high ones zero.
    __m128i sum =
        _mm_madd_epi16(_mm_loadu_si128((const __m128i*)(n + QUEEN)), _mm_setr_epi16(27, 0, 14, 0, 13, 0, 8, 0));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4E));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
    return _mm_cvtsi128_si32(sum) + 12 * n[PAWN] + 8 + 2 > MAX_MOVES;
#else
    return 27 * n[QUEEN] + 14 * n[ROOK] + 13 * n[BISHOP] + 8 * n[KNIGHT] + 12 * n[PAWN] + 8 + 2 > MAX_MOVES;
#endif
}

// Ordering score of a capture by a man of `attacker` type: cheap attackers on dear victims first.
static inline int CaptureScore(int attacker, int victim) {
    int victimType = victim & 7;
    int value = kPieceValue[victimType];
    if (attacker == PAWN) return ORDER_CAPTURE + 10 * value;
    if (victimType <= attacker) return ORDER_CAPTURE + 10 * value - attacker;
    return ORDER_CAPTURE + value - 10 * attacker;
}

// Moves of a king or a sliding man along its directions.
template <class Sink>
INLINED_ON_32_BIT static void GenerateRayMoves(const Position& pos, Sink& sink, int from, int type, int side) {
    int first = type == BISHOP ? 4 : 0;
    int last = type == ROOK ? 4 : 8;
    bool slides = type != KING;
    for (int d = first; d < last; ++d) {
        int step = kDirections[d];
        for (int to = from + step; !(to & 0x88); to += step) {
            int man = pos[to];
            if (man & side) break;
            if (man) {
                sink.Add(from, to, MOVE_CAPTURE, CaptureScore(type, man));
                break;
            }
            sink.Add(from, to, 0, 0);
            if (!slides) break;
        }
    }
}

// The captures of a sliding man along directions first..first + 3.
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
// A 32-bit target finds which of the four lines along directions first..first + 3 from `from` meet an enemy
// (LinesMeeting). Then it walks each line that meets one on the board to its first man: a byte load a step,
// where a scan for the line's nearest man takes two words.
template <class Sink>
static inline void GenerateLineCaptures(const Position& pos, Sink& sink, int from, int type, int first,
                                        uint32_t meets) {
    const int other = Opponent(pos[from] & (WHITE | BLACK));
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        if (!(meets & (0xFFu << 8 * k))) continue;
        const int step = kDirections[first + k];
        int to = from + step;
        while (!(to & 0x88) && !pos[to]) to += step;
        if (!(to & 0x88) && (pos[to] & other)) sink.Add(from, to, MOVE_CAPTURE, CaptureScore(type, pos[to]));
    }
}
#elif UINTPTR_MAX == 0xFFFFFFFFu
// A 32-bit target walks each line on the board to its first man: a byte load a step, where a test of the
// line's set and a scan for its nearest man take two words each.
template <class Sink>
static inline void GenerateLineCaptures(const Position& pos, Sink& sink, int from, int type, int first, SquareSet,
                                        SquareSet enemies) {
    const int other = Opponent(pos[from] & (WHITE | BLACK));
#pragma GCC unroll 4
    for (int d = first; d < first + 4; ++d) {
        if (!(kRays.ray[d][SetRow(from)] & enemies)) continue;
        const int step = kDirections[d];
        int to = from + step;
        while (!(to & 0x88) && !pos[to]) to += step;
        if (!(to & 0x88) && (pos[to] & other)) sink.Add(from, to, MOVE_CAPTURE, CaptureScore(type, pos[to]));
    }
}
#else
template <class Sink>
static inline void GenerateLineCaptures(const Position& pos, Sink& sink, int from, int type, int first,
                                        SquareSet occupied, SquareSet enemies) {
#pragma GCC unroll 4
    for (int d = first; d < first + 4; ++d) {
        if (!(kRays.ray[d][SetRow(from)] & enemies)) continue;
        int to = NearestOnRay(d, from, occupied);
        if (HasSquare(enemies, to)) sink.Add(from, to, MOVE_CAPTURE, CaptureScore(type, pos[to]));
    }
}
#endif

// The captures alone of a king or a sliding man: only the nearest man along each direction can be
// taken, and a direction that meets no enemy at all is not looked at. Same order as GenerateRayMoves.
template <class Sink>
static void GenerateRayCaptures(const Position& pos, Sink& sink, int from, int type, SquareSet occupied,
                                SquareSet enemies) {
    if (type == KING) {
        if (!(kKingSteps.to[SetRow(from)] & enemies)) return;
        for (int d = 0; d < 8; ++d) {
            int to = from + kDirections[d];
            if (!(to & 0x88) && HasSquare(enemies, to)) sink.Add(from, to, MOVE_CAPTURE, CaptureScore(KING, pos[to]));
        }
        return;
    }
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
    // GenerateCaptures takes a sliding man's lines itself.
    (void)occupied;
#else
    if (type != BISHOP) GenerateLineCaptures(pos, sink, from, type, 0, occupied, enemies);
    if (type != ROOK) GenerateLineCaptures(pos, sink, from, type, 4, occupied, enemies);
#endif
}

template <class Sink>
INLINED_ON_32_BIT static void GenerateKnightMoves(const Position& pos, Sink& sink, int from, int side,
                                                  bool capturesOnly) {
    for (int i = 0; i < 8; ++i) {
        int to = from + kKnightOffsets[i];
        if (to & 0x88) continue;
        int man = pos[to];
        if (man & side) continue;
        if (man) sink.Add(from, to, MOVE_CAPTURE, CaptureScore(KNIGHT, man));
        else if (!capturesOnly) sink.Add(from, to, 0, 0);
    }
}

// The four promotions in the order queen, rook, bishop, knight.
template <class Sink> static void AddPromotions(Sink& sink, int from, int to, int flags, int score) {
    for (int type = QUEEN; type <= KNIGHT; ++type) sink.Add(from, to, flags | MOVE_PROMOTION | type, score);
}

template <class Sink>
INLINED_ON_32_BIT static void GeneratePawnMoves(const Position& pos, Sink& sink, int from, int side,
                                                bool capturesOnly) {
    const bool white = side == WHITE;
    const int forward = white ? -16 : 16;
    const int startRow = white ? 6 : 1;
    const int lastRow = white ? 0 : 7;
    const int other = Opponent(side);

    // Without quiet moves only a push onto the last row is listed.
    int steps = (from >> 4) == startRow ? 2 : 1;
    if (capturesOnly && (from + forward) >> 4 != lastRow) steps = 0;
    int to = from;
    for (int i = 0; i < steps; ++i) {
        to += forward;
        // A pawn set up on its last row has no square ahead.
        if ((to & 0x88) || pos[to]) break;
        if ((to >> 4) == lastRow) AddPromotions(sink, from, to, 0, 0);
        else if (!capturesOnly) sink.Add(from, to, 0, 0);
    }

    // Captures toward the a-file first.
    const int firstStep = white ? -17 : 15;
    for (int i = 0; i < 2; ++i) {
        to = from + firstStep + 2 * i;
        if ((to & 0x88) || !(pos[to] & other)) continue;
        int score = CaptureScore(PAWN, pos[to]);
        if ((to >> 4) == lastRow) AddPromotions(sink, from, to, MOVE_CAPTURE, score);
        else sink.Add(from, to, MOVE_CAPTURE, score);
    }
}

// En passant: the cell names the pawn that has just made a double step; the capture lands behind it.
template <class Sink> static void GenerateEnPassant(const Position& pos, Sink& sink, int from, int side) {
    const int ep = pos[CELL_EN_PASSANT];
    if (ep == NO_SQUARE) return;
    const int other = Opponent(side);
    const int behind = side == WHITE ? -16 : 16;
    for (int dx = 1; dx >= -1; dx -= 2) {
        int beside = from + dx;
        if ((beside & 0x88) || beside != ep || !(pos[beside] & other)) continue;
        int to = beside + behind;
        // Only a set-up position can have a man there; taking would then lose that man.
        if ((to & 0x88) || pos[to]) return;
        sink.Add(from, to, MOVE_CAPTURE | MOVE_EP, CaptureScore(PAWN, pos[beside]));
        return;
    }
}

// Castling: the rights are trusted; the squares between must be empty and the crossed square safe.
template <class Sink> static void GenerateCastling(const Position& pos, Sink& sink, int side) {
    const int king = pos[KingCell(side)];
    const int other = Opponent(side);
    const bool white = side == WHITE;
    // Rights only ever stand with the king at home; a set-up with two kings may point elsewhere.
    if (king != (white ? 0x74 : 0x04) || pos[CELL_CHECK]) return;
    const int rights = pos[CELL_CASTLE];
    const SquareSet enemies = MenOfSide(pos, other), occupied = enemies | MenOfSide(pos, side);
    if ((rights & (white ? CASTLE_WHITE_SHORT : CASTLE_BLACK_SHORT)) && !pos[king + 1] && !pos[king + 2] &&
        !AttackersWith(pos, king + 1, other, enemies, occupied))
        sink.Add(king, king + 2, MOVE_CASTLE_SHORT, 0);
    if ((rights & (white ? CASTLE_WHITE_LONG : CASTLE_BLACK_LONG)) && !pos[king - 1] && !pos[king - 2] &&
        !pos[king - 3] && !AttackersWith(pos, king - 1, other, enemies, occupied))
        sink.Add(king, king - 2, MOVE_CASTLE_LONG, 0);
}

#if UINTPTR_MAX == 0xFFFFFFFFu
// The board square of each sq64 index.
static constexpr uint8_t kSquareOfIndex[64] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77};

// The walk over the men to generate for: SquareWalk, with each man's square looked up by its index, in one
// load, where working it out takes three steps.
struct ManWalk : SquareWalk {
    using SquareWalk::SquareWalk;
    int Square() const { return kSquareOfIndex[Index()]; }
};
#else
typedef SquareWalk ManWalk;
#endif

// The captures and promotions alone, in the order the full generation lists them.
// The pawns of `side` among `pawns` that may have a capture or a promotion: those with an enemy on a square
// they strike, those one step from the last row, and every pawn while an en-passant capture is open.
static SquareSet PawnsThatMayTake(const Position& pos, int side, SquareSet pawns, SquareSet enemies) {
    if (pos[CELL_EN_PASSANT] != NO_SQUARE) return pawns;
    const SquareSet notFileA = ~0x0101010101010101ull, notFileH = ~0x8080808080808080ull;
    // Bit 0 is a8: a white pawn strikes 9 and 7 squares lower in the set, a black pawn 7 and 9 higher.
    if (side == WHITE)
        return pawns & (((enemies << 9) & notFileA) | ((enemies << 7) & notFileH) | 0x000000000000FF00ull);
    return pawns & (((enemies >> 7) & notFileA) | ((enemies >> 9) & notFileH) | 0x00FF000000000000ull);
}

template <class Sink> static void GenerateCaptures(const Position& pos, Sink& sink, int side) {
    const SquareSet own = MenOfSide(pos, side), enemies = MenOfSide(pos, Opponent(side));
    const SquareSet pawns = pos.kinds.men[side == WHITE ? 0 : 1][PAWN];
    const SquareSet movers = (own & ~pawns) | PawnsThatMayTake(pos, side, pawns, enemies);
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
    const __m128i men = _mm_loadl_epi64((const __m128i*)&enemies), both = _mm_unpacklo_epi64(men, men);
#endif
    for (ManWalk walk(movers); walk.More(); walk.Next()) {
        int sq = walk.Square();
        int type = pos[sq] & 7;
        if (type == KNIGHT) {
            if (!(kKnightJumps.to[SetRow(sq)] & enemies)) continue;
            sink.BeginMan(sq, type);
            GenerateKnightMoves(pos, sink, sq, side, true);
        } else if (type == PAWN) {
            sink.BeginMan(sq, type);
#if UINTPTR_MAX == 0xFFFFFFFFu
            // Each side's pawn moves laid down apart, so that their steps and rows are known when compiled.
            if (side == WHITE) GeneratePawnMoves(pos, sink, sq, WHITE, true);
            else GeneratePawnMoves(pos, sink, sq, BLACK, true);
#else
            GeneratePawnMoves(pos, sink, sq, side, true);
#endif
            GenerateEnPassant(pos, sink, sq, side);
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
        } else if (type != KING) {
            // A sliding man with no enemy on its lines has nothing to take; the lines that meet one are found
            // once, for the test and for the walks.
            const uint32_t straight = type != BISHOP ? LinesMeeting(sq, 0, both) : 0;
            const uint32_t diagonal = type != ROOK ? LinesMeeting(sq, 4, both) : 0;
            if (!(straight | diagonal)) continue;
            sink.BeginMan(sq, type);
            if (straight) GenerateLineCaptures(pos, sink, sq, type, 0, straight);
            if (diagonal) GenerateLineCaptures(pos, sink, sq, type, 4, diagonal);
#endif
        } else {
            // A man with no enemy on its lines, or a king with none beside it, has nothing to take.
            const int i = SetRow(sq);
            const SquareSet reach = type == KING     ? kKingSteps.to[i]
                                    : type == ROOK   ? kLineSets.straight[i]
                                    : type == BISHOP ? kLineSets.diagonal[i]
                                                     : kLineSets.straight[i] | kLineSets.diagonal[i];
            if (!(reach & enemies)) continue;
            sink.BeginMan(sq, type);
            GenerateRayCaptures(pos, sink, sq, type, own | enemies, enemies);
        }
    }
}

// Every pseudo-legal move: only the side's own men, still in board order, then castling.
template <class Sink> static void GenerateAll(const Position& pos, Sink& sink, int side) {
    for (ManWalk walk(MenOfSide(pos, side)); walk.More(); walk.Next()) {
        int sq = walk.Square();
        int type = pos[sq] & 7;
        sink.BeginMan(sq, type);
        if (type == KNIGHT) {
            GenerateKnightMoves(pos, sink, sq, side, false);
        } else if (type == PAWN) {
#if UINTPTR_MAX == 0xFFFFFFFFu
            // Each side's pawn moves laid down apart, so that their steps and rows are known when compiled.
            if (side == WHITE) GeneratePawnMoves(pos, sink, sq, WHITE, false);
            else GeneratePawnMoves(pos, sink, sq, BLACK, false);
#else
            GeneratePawnMoves(pos, sink, sq, side, false);
#endif
            GenerateEnPassant(pos, sink, sq, side);
        } else {
#if UINTPTR_MAX == 0xFFFFFFFFu
            // Each kind's lines laid down apart, its directions, whether it slides and its capture scores known
            // when compiled.
            if (type == KING) GenerateRayMoves(pos, sink, sq, KING, side);
            else if (type == QUEEN) GenerateRayMoves(pos, sink, sq, QUEEN, side);
            else if (type == ROOK) GenerateRayMoves(pos, sink, sq, ROOK, side);
            else GenerateRayMoves(pos, sink, sq, BISHOP, side);
#else
            GenerateRayMoves(pos, sink, sq, type, side);
#endif
        }
    }
    GenerateCastling(pos, sink, side);
}

void GeneratePseudoMoves(Position& pos, MoveList& list, int side, bool capturesOnly) {
    list.count = 0;
    PseudoSink sink{list};
    if (capturesOnly) GenerateCaptures(pos, sink, side);
    else GenerateAll(pos, sink, side);
    FilterLegal(pos, list, side);
}

void GenerateMoves(Position& pos, MoveList& list, int side, bool capturesOnly) {
    list.count = 0;
#if UINTPTR_MAX == 0xFFFFFFFFu
    LegalSink sink(pos, list);
    ListLegality& state = sink.state;
#else
    ListLegality state;
#endif
    if (!MayFillList(pos, side) && PrepareLegality(pos, side, state)) {
        // A move that empties a square on the line it then attacks along is a promotion, which MarkMove
        // settles, or would have left the other king attacked already, and such lists are not settled here.
#if UINTPTR_MAX == 0xFFFFFFFFu
        sink.Start();
#else
        const int c = side == WHITE ? 0 : 1, king = SetRow(state.otherKing);
        const SquareSet straight = state.straightReach, diagonal = state.diagonalReach;
        LegalSink sink{pos,
                       list,
                       state,
                       {0, straight | diagonal, straight, diagonal, kKnightJumps.to[king], kPawnStrikers[c].to[king]},
                       state.evasions,
                       state.pinned | state.discoverers,
                       0,
                       {},
                       false,
                       false};
#endif
        if (capturesOnly) GenerateCaptures(pos, sink, side);
        else GenerateAll(pos, sink, side);
#if UINTPTR_MAX == 0xFFFFFFFFu
        list.count = (uint16_t)sink.Count();
#else
        list.count = (uint16_t)sink.count;
#endif
        return;
    }
    // The pseudo-legal list marked, the illegal moves then dropped.
    GeneratePseudoMoves(pos, list, side, capturesOnly);
    int kept = 0;
    for (int i = 0; i < list.count; ++i) {
        if (list.moves[i].flags & MOVE_ILLEGAL) continue;
        if (kept != i) list.moves[kept] = list.moves[i];
        ++kept;
    }
    list.count = (uint16_t)kept;
}
