// board/Board.h — the position on a 0x88 board, move records, generation, make/unmake, FEN, move text, perft.
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Piece types (low three bits of a piece byte) and colours (also the side codes).
enum { KING = 0, QUEEN = 1, ROOK = 2, BISHOP = 3, KNIGHT = 4, PAWN = 5 };
enum { WHITE = 0x10, BLACK = 0x20 };

const int NO_SQUARE = 0xFF;

// Off-board cells of a Position that carry the state of the game.
enum {
    CELL_WHITE_KING = 8,
    CELL_BLACK_KING = 9,
    CELL_EN_PASSANT = 10,
    CELL_CASTLE = 11,
    CELL_CHECK = 12,
    CELL_FIFTY = 13,
    CELL_SIGNATURE = 24  // 24..27, little-endian
};

// Castling-right bits of the castling cell.
enum { CASTLE_WHITE_SHORT = 1, CASTLE_WHITE_LONG = 2, CASTLE_BLACK_SHORT = 4, CASTLE_BLACK_LONG = 8 };

// Bits of Move::flags; the low three bits hold the promoted type with MOVE_PROMOTION.
enum {
    MOVE_PROMOTION_TYPE = 0x0007,
    MOVE_EP = 0x0008,
    MOVE_CASTLE_LONG = 0x0010,
    MOVE_CASTLE_SHORT = 0x0020,
    MOVE_PROMOTION = 0x0040,
    MOVE_CHECK = 0x0080,
    MOVE_CAPTURE = 0x0100,
    MOVE_ILLEGAL = 0x0200,
    NULL_MOVE = 0x0800
};

const int MAX_MOVES = 250;
const int MAX_GAME_MOVES = 1024;

// Scores in centipawns from the side to move's view, the same scale for the search, the evaluation and the
// tablebases: a side mated at ply p scores p - MATE_SCORE, a draw 0.
const int MATE_SCORE = 32767;
const int MATE_BOUND = 32717;      // beyond it a score is a mate, kept in the table as a distance
const int SCORE_INFINITY = 32768;  // the full window is -SCORE_INFINITY .. SCORE_INFINITY
const int NO_SCORE = 0xDEAD;       // no score yet

// Bands of the move-ordering score (Move::score). Generation gives captures and checks their base, the
// search adds the PV or hash-move bonus and the history counter to it and gives the killers fixed scores.
// The order that results, from the top:
//   PV move         + ORDER_PV_MOVE        0x400000
//   hash move       + ORDER_HASH_MOVE      0x300000
//   captures          ORDER_CAPTURE        0x200000 + a victim/attacker term of 60 .. 9500
//   first killer      ORDER_KILLER_FIRST   0x200002  (set on a move scored no higher: never a capture)
//   second killer     ORDER_KILLER_SECOND  0x200001
//   checking moves  + ORDER_CHECK          0x100000  (a capture that checks gets it too)
//   quiet moves       the history counter, which never stays above ORDER_HISTORY_LIMIT 0xFFFFF
// Moves scored ORDER_CHECK or more are never searched shallower than normal.
enum {
    ORDER_HISTORY_LIMIT = 0xFFFFF,
    ORDER_CHECK = 0x100000,
    ORDER_CAPTURE = 0x200000,
    ORDER_KILLER_SECOND = 0x200001,
    ORDER_KILLER_FIRST = 0x200002,
    ORDER_HASH_MOVE = 0x300000,
    ORDER_PV_MOVE = 0x400000
};

// A set of squares: bit sq64 stands for a square (a8 = bit 0, h1 = bit 63).
typedef uint64_t SquareSet;

// Where each kind of man stands: men[colour index][type], every man of the board in exactly one set.
struct MenByKind {
    SquareSet men[2][6];
};

// A 0x88 board: square = row * 16 + file, row 0 = rank 8; off-board cells hold the game state. The material
// counters travel with the board they count, so that two positions never share one: MakeMove, UnmakeMove and
// the set-ups keep them, and a copy of a position is a copy of its counters.
struct Position {
    uint8_t cells[128];
    int twWhite, twBlack;   // material per side, kings 0
    int nPieces;            // men on the board, kings included
    int nPieceCount[2][6];  // men per colour index (0 white) and type
    // The men's squares by colour and type and by colour alone, kept with the cells by the same calls,
    // so that generation, the legality filter and the evaluation need not look for them.
    MenByKind kinds;
    SquareSet colourMen[2];

    uint8_t& operator[](int cell) { return cells[cell]; }
    uint8_t operator[](int cell) const { return cells[cell]; }
};

// One record is a generated move, a list entry, an undo record and a GameHistory entry (24 bytes).
struct Move {
    uint8_t from;
    uint8_t to;
    uint16_t flags;
    uint32_t sigAfter;
    int32_t score;
    uint32_t savedSig;
    uint8_t savedEp;  // the saved state cells in the order the cells have
    uint8_t savedCastle;
    uint8_t savedCheck;
    uint8_t savedFifty;
    uint8_t capturedSquare;
    uint8_t capturedPiece;
};

struct MoveList {
    Move moves[MAX_MOVES];
    uint16_t count;
};

// ---- Globals (BoardData.cpp) ----

extern Position GamePosition;             // the game as the front end sees it
extern int nSideToMove;                   // side to move in the game position
extern Move GameHistory[MAX_GAME_MOVES];  // moves since the last new game or set-up
extern uint32_t nGameMove;                // entries of GameHistory in use
extern uint32_t nInitialSig;              // signature of the position the game started from

// ---- Constant tables (BoardTables.cpp) ----

extern const int8_t kDirections[8];  // rook directions first, then bishop directions
extern const int8_t kKnightOffsets[8];
extern const int kPieceValue[6];
extern const uint32_t SigPiece[12][64];  // row = colour index * 6 + type, column sq64
extern const uint32_t SigSide[2];
extern const uint32_t SigCastle[16];
extern const uint32_t SigEnPassant[64];

// ---- Small helpers ----

inline bool IsOnBoard(int sq) { return (sq & 0x88) == 0; }
inline int Sq64(int sq) { return (sq >> 4) * 8 + (sq & 7); }
inline int NextSquare(int sq) { return (sq + 9) & 0xF7; }  // board walk a8..h1; stop at 0x78
inline int ColourIndex(int piece) { return (piece & BLACK) ? 1 : 0; }
inline int Opponent(int side) { return side ^ 0x30; }  // WHITE for BLACK and BLACK for WHITE
inline int KingCell(int side) { return side == WHITE ? CELL_WHITE_KING : CELL_BLACK_KING; }
inline uint32_t ReadSignature(const Position& pos) {
    return pos[24] | (pos[25] << 8) | (pos[26] << 16) | ((uint32_t)pos[27] << 24);
}
inline void WriteSignature(Position& pos, uint32_t sig) {
    pos[24] = sig & 0xFF;
    pos[25] = (sig >> 8) & 0xFF;
    pos[26] = (sig >> 16) & 0xFF;
    pos[27] = sig >> 24;
}
inline bool SameMove(const Move& a, const Move& b) { return a.from == b.from && a.to == b.to && a.flags == b.flags; }

// ---- Occupancy sets: bit sq64 stands for a square (a8 = bit 0, h1 = bit 63) ----
// Taking the lowest set bit first walks the squares in board order, a8..h1.

// A row's eight squares are eight consecutive bytes, the a-file first; the sets below are built a
// row at a time from those bytes.
#if defined(__SSE2__)
// Rows `row` and `row + 1` side by side in one register.
inline __m128i TwoRows(const Position& pos, int row) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)(pos.cells + row * 16)),
                              _mm_loadl_epi64((const __m128i*)(pos.cells + row * 16 + 16)));
}

// The squares of `pos` that hold a man of `colours` (WHITE, BLACK or both, WHITE | BLACK).
inline SquareSet MenOf(const Position& pos, int colours) {
    const __m128i bits = _mm_set1_epi8((char)colours), zero = _mm_setzero_si128();
    SquareSet set = 0;
    for (int row = 0; row < 8; row += 2) {
        int empty = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(TwoRows(pos, row), bits), zero));
        set |= (SquareSet)(~empty & 0xFFFF) << (row * 8);
    }
    return set;
}

// The squares of `pos` that hold exactly the piece byte `man`.
inline SquareSet SquaresOf(const Position& pos, int man) {
    const __m128i wanted = _mm_set1_epi8((char)man);
    SquareSet set = 0;
    for (int row = 0; row < 8; row += 2)
        set |= (SquareSet)_mm_movemask_epi8(_mm_cmpeq_epi8(TwoRows(pos, row), wanted)) << (row * 8);
    return set;
}
#else
// Read as one little-endian word, a row's a-file square is the low byte; one multiplication
// gathers bit 0 of each byte into the low eight bits.
inline uint64_t RowWord(const Position& pos, int row) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "rows are read as little-endian words");
    uint64_t bytes;
    std::memcpy(&bytes, pos.cells + row * 16, 8);
    return bytes;
}
inline SquareSet GatherLowBits(uint64_t lowBits) { return (lowBits * 0x0102040810204080ull) >> 56; }
const uint64_t EVERY_BYTE = 0x0101010101010101ull;

inline SquareSet MenOf(const Position& pos, int colours) {
    SquareSet set = 0;
    for (int row = 0; row < 8; ++row) {
        uint64_t bytes = RowWord(pos, row) & (EVERY_BYTE * (uint64_t)colours);
        set |= GatherLowBits(((bytes >> 4) | (bytes >> 5)) & EVERY_BYTE) << (row * 8);
    }
    return set;
}

inline SquareSet SquaresOf(const Position& pos, int man) {
    SquareSet set = 0;
    for (int row = 0; row < 8; ++row) {
        uint64_t x = RowWord(pos, row) ^ (EVERY_BYTE * (uint64_t)man);
        // Bit 7 of each byte of `nonzero` is set exactly when that byte of x is not zero.
        uint64_t nonzero = ((x & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | x;
        set |= GatherLowBits((~nonzero >> 7) & EVERY_BYTE) << (row * 8);
    }
    return set;
}
#endif

#if defined(__SSE2__)
inline void FindMenByKind(const Position& pos, MenByKind& kinds) {
    const __m128i rows[4] = {TwoRows(pos, 0), TwoRows(pos, 2), TwoRows(pos, 4), TwoRows(pos, 6)};
    for (int c = 0; c < 2; ++c)
        for (int type = KING; type <= PAWN; ++type) {
            const __m128i wanted = _mm_set1_epi8((char)((c ? BLACK : WHITE) | type));
            SquareSet set = 0;
            for (int i = 0; i < 4; ++i)
                set |= (SquareSet)_mm_movemask_epi8(_mm_cmpeq_epi8(rows[i], wanted)) << (i * 16);
            kinds.men[c][type] = set;
        }
}
#endif

// The index of the lowest and of the highest bit of a set that is not empty. A 32-bit target has no
// 64-bit bit scan (the compiler calls a library routine for one), so it scans the two halves.
inline int LowestIndex(SquareSet set) {
#if UINTPTR_MAX == 0xFFFFFFFFu
    uint32_t low = (uint32_t)set;
    return low ? __builtin_ctz(low) : 32 + __builtin_ctz((uint32_t)(set >> 32));
#else
    return __builtin_ctzll(set);
#endif
}
inline int HighestIndex(SquareSet set) {
#if UINTPTR_MAX == 0xFFFFFFFFu
    uint32_t high = (uint32_t)(set >> 32);
    return high ? 63 - __builtin_clz(high) : 31 - __builtin_clz((uint32_t)set);
#else
    return 63 - __builtin_clzll(set);
#endif
}

// How many squares a set holds, counted in parallel within the word (no processor instruction assumed). A
// 32-bit target counts the two halves side by side and adds them once each nibble holds its count.
inline int CountSquares(SquareSet set) {
#if UINTPTR_MAX == 0xFFFFFFFFu
    uint32_t low = (uint32_t)set, high = (uint32_t)(set >> 32);
    low -= (low >> 1) & 0x55555555u;
    high -= (high >> 1) & 0x55555555u;
    low = (low & 0x33333333u) + ((low >> 2) & 0x33333333u);
    high = (high & 0x33333333u) + ((high >> 2) & 0x33333333u);
    uint32_t sum = low + high;  // at most 8 in a nibble
    sum = (sum & 0x0F0F0F0Fu) + ((sum >> 4) & 0x0F0F0F0Fu);
    return (int)((sum * 0x01010101u) >> 24);
#else
    set -= (set >> 1) & 0x5555555555555555ull;
    set = (set & 0x3333333333333333ull) + ((set >> 2) & 0x3333333333333333ull);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (int)((set * 0x0101010101010101ull) >> 56);
#endif
}

// Row r, file f: sq64 8r + f becomes 16r + f.
inline int FirstSquare(SquareSet set) {
    int i = LowestIndex(set);
    return i + (i & 0x38);
}
inline SquareSet WithoutFirst(SquareSet set) { return set & (set - 1); }

// Calls visit(sq) with the board square of each member of `set`, in board order (a8..h1). A 32-bit target
// walks the set's two halves in turn in 32-bit words, so that the walk holds one register instead of two
// and needs no carry from one half to the other.
template <typename Visit> inline void ForEachSquare(SquareSet set, Visit visit) {
#if UINTPTR_MAX == 0xFFFFFFFFu
    for (uint32_t low = (uint32_t)set; low; low &= low - 1) {
        int i = __builtin_ctz(low);
        visit(i + (i & 0x18));
    }
    for (uint32_t high = (uint32_t)(set >> 32); high; high &= high - 1) {
        int i = __builtin_ctz(high);
        visit(0x40 + i + (i & 0x18));  // rows 4..7
    }
#else
    for (; set; set = WithoutFirst(set)) visit(FirstSquare(set));
#endif
}

// The squares of a set in board order, for a loop whose body is too large to be laid down twice:
//     for (SquareWalk walk(set); walk.More(); walk.Next()) use(walk.Square());
// A 32-bit target walks the low and then the high half in one 32-bit word, with the body written once.
#if UINTPTR_MAX == 0xFFFFFFFFu
struct SquareWalk {
    uint32_t bits, high;
    int base;  // the set index of the half's first square: 0 for the low half (rows 0..3), 32 for the high half
    explicit SquareWalk(SquareSet set) : bits((uint32_t)set), high((uint32_t)(set >> 32)), base(0) {}
    bool More() {
        if (bits) return true;
        if (base || !high) return false;
        bits = high;
        base = 32;
        return true;
    }
    void Next() { bits &= bits - 1; }
    int Index() const { return base + __builtin_ctz(bits); }
    int Square() const { return Index() + (Index() & 0x38); }
};
#else
struct SquareWalk {
    SquareSet set;
    explicit SquareWalk(SquareSet men) : set(men) {}
    bool More() const { return set != 0; }
    void Next() { set = WithoutFirst(set); }
    int Square() const { return FirstSquare(set); }
};
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
// A 32-bit target shifts a 64-bit word by a variable amount in several instructions and a branch; the
// bits of a square known only at run time are looked up instead, by the board square itself so that no
// sq64 index is worked out (BoardTables.cpp). `half` is the square's bit within its 32-bit half of a set.
struct SquareBitTable {
    SquareSet bit[128];
    uint32_t half[128];
};
extern const SquareBitTable kSquareBits;
inline SquareSet SquareBit(int sq) { return __builtin_constant_p(sq) ? 1ull << Sq64(sq) : kSquareBits.bit[sq]; }
#else
inline SquareSet SquareBit(int sq) { return 1ull << Sq64(sq); }
#endif

// Whether the board square `sq` is a member of `set`. A 32-bit target tests only the half that holds the
// square (rows 4..7 are the high half): no 64-bit mask is built or tested.
inline bool HasSquare(SquareSet set, int sq) {
#if UINTPTR_MAX == 0xFFFFFFFFu
    const uint32_t half = (sq & 0x40) ? (uint32_t)(set >> 32) : (uint32_t)set;
    return (half & kSquareBits.half[sq]) != 0;
#else
    return (set & SquareBit(sq)) != 0;
#endif
}

#if !defined(__SSE2__)
// Without vector compares one walk over the men sorts them.
inline void FindMenByKind(const Position& pos, MenByKind& kinds) {
    std::memset(&kinds, 0, sizeof kinds);
    for (SquareSet men = MenOf(pos, WHITE | BLACK); men; men = WithoutFirst(men)) {
        int man = pos[FirstSquare(men)];
        if ((man & 7) <= PAWN) kinds.men[(man & BLACK) ? 1 : 0][man & 7] |= men & (0 - men);
    }
}
#endif

// ---- Operations ----

void SquareName(int sq, char* out);
uint32_t ComputeSignature(const Position& pos, int side);
void SetStartPosition(Position& pos);
// Sets the position's sets of men from its cells, for a position whose men were put on the cells directly.
void RebuildMenSets(Position& pos);

void GenerateMoves(Position& pos, MoveList& list, int side, bool capturesOnly);
void GeneratePseudoMoves(Position& pos, MoveList& list, int side, bool capturesOnly);
void AddMove(MoveList& list, int from, int to, int flags, int score);
bool IsAttacked(const Position& pos, int sq, int bySide);
bool InCheck(const Position& pos, int side);

void MakeMove(Move& mv, Position& pos);
// The signature `pos` will have once `mv` is made, worked out without making it.
uint32_t SignatureAfter(const Position& pos, const Move& mv);
void UnmakeMove(const Move& mv, Position& pos);
void MakeNullMove(Move& undo, Position& pos);
void UnmakeNullMove(const Move& undo, Position& pos);

int FenToPosition(const char* text, Position& pos, int& side, int& moveNumber);
// FenToPosition, then the completion the set-up command gives the position: its signature and its in-check
// cell. Returns FenToPosition's answer.
int SetUpPosition(const char* fen, Position& pos, int& side);
char* PositionToFen(const Position& pos, int side, int moveNumber, char* out);

char* MoveToText(char* out, const Move& mv, bool withPrefix);
// The text-matching rule: the first legal move whose text begins the word, letters compared without case.
bool FindMoveByText(Position& pos, int side, const char* word, Move& found);
// Whether `text` begins with `prefix`, letters compared without case (move words, ini keys, option names).
bool StartsWithIgnoringCase(const char* text, const char* prefix);

// GameHistory's only appending operation: 1 when recorded, 0 when the history is full.
int AppendGameHistory(const Move& mv);
// Takes the last entry off GameHistory (cleared to zeros) and returns it through `mv`; 0 when empty.
int PopGameHistory(Move& mv);
// Drops the entries up to the newest move that reset the fifty-move counter (`pos` is the game's position, for
// the counter after the newest entry): the position that move reached becomes the game's initial position
// (nInitialSig), so that repetitions and the fifty-move rule see what they saw before. Returns the entries
// dropped, 0 when every move kept the counter running.
int DropSettledHistory(const Position& pos);

// Leaf count of the legal-move tree of `pos` with `side` to move (walked on a copy); -1 for a depth below 1
// or above 64.
int64_t Perft(const Position& pos, int side, int depth);
