// board/MakeMove.cpp — playing and taking back moves with incremental signature and material.
#include <cstddef>
#include <cstring>

#include "board/BoardInternal.h"

// Key of man `man` on square `sq`; key of en-passant square `sq`, and of the square an en-passant cell holds.
#if UINTPTR_MAX == 0xFFFFFFFFu
static inline uint32_t ManKey(int man, int sq) { return kSignatureKeys.man[man - WHITE][sq]; }
static inline uint32_t EnPassantKey(int sq) { return kSignatureKeys.enPassant[sq]; }
static inline uint32_t EnPassantCellKey(int cell) { return kSignatureKeys.enPassant[cell]; }
#else
// The row is the colour index times six plus the type, so a man of colour index 1 and type 2 uses
// row 8.
static inline uint32_t ManKey(int man, int sq) { return SigPiece[ColourIndex(man) * 6 + (man & 7)][Sq64(sq)]; }
static inline uint32_t EnPassantKey(int sq) { return SigEnPassant[Sq64(sq)]; }
// The mask keeps the index within 0 to 63 whatever the cell holds.
static inline uint32_t EnPassantCellKey(int cell) { return SigEnPassant[Sq64(cell) & 63]; }
#endif

static inline int& Material(Position& pos, int colour) { return colour == WHITE ? pos.twWhite : pos.twBlack; }

// Both ends of the move are masked, so a right can fall when a man leaves a square or when one is
// taken there. The masks can clear bits but not set them: a lost right returns through
// RestoreGameState alone.
void UpdateCastleRights(Position& pos, int from, int to) {
    if (!pos[CELL_CASTLE]) return;
    pos[CELL_CASTLE] &= kCastleKeep[from & 0x7F] & kCastleKeep[to & 0x7F];
}

// Moves the castling rook beside the king; the king itself has already gone to `to`.
static inline uint32_t MoveCastlingRook(Position& pos, const Move& mv) {
    int rookFrom, rookTo;
    // Short castling from 0x74 to 0x76 takes the rook from 0x77 to 0x75; long castling to 0x72
    // takes it from 0x70 to 0x73.
    if (mv.flags & MOVE_CASTLE_SHORT) {
        rookFrom = mv.to + 1;
        rookTo = mv.from + 1;
    } else {
        rookFrom = mv.to - 2;
        rookTo = mv.from - 1;
    }
    int rook = pos[rookFrom];
    pos[rookFrom] = 0;
    pos[rookTo] = (uint8_t)rook;
    MoveManInSets(pos, rook, rookFrom, rookTo);
    // The caller folds this change into the signature it is building; nothing is written to the
    // position's signature here.
    return ManKey(rook, rookFrom) ^ ManKey(rook, rookTo);
}

// The state cells that a move or a null move changes, kept in its record for taking it back.
#if UINTPTR_MAX == 0xFFFFFFFFu
// The four state cells lie side by side in the order of the four saved fields: a 32-bit target copies them as
// one word instead of a byte at a time through its few registers.
static_assert(CELL_CASTLE == CELL_EN_PASSANT + 1 && CELL_CHECK == CELL_EN_PASSANT + 2 &&
                  CELL_FIFTY == CELL_EN_PASSANT + 3,
              "the state cells are en passant, castling, check and fifty, in that order");
static_assert(offsetof(Move, savedCastle) == offsetof(Move, savedEp) + 1 &&
                  offsetof(Move, savedCheck) == offsetof(Move, savedEp) + 2 &&
                  offsetof(Move, savedFifty) == offsetof(Move, savedEp) + 3,
              "the saved fields are en passant, castling, check and fifty, in that order");

static inline void SaveGameState(Move& mv, const Position& pos) {
    mv.savedSig = ReadSignature(pos);
    std::memcpy(&mv.savedEp, pos.cells + CELL_EN_PASSANT, 4);
}

static inline void RestoreGameState(const Move& mv, Position& pos) {
    std::memcpy(pos.cells + CELL_EN_PASSANT, &mv.savedEp, 4);
    WriteSignature(pos, mv.savedSig);
}
#else
// This must run before any state cell or the signature changes, since taking back copies these
// values instead of working them out again.
static inline void SaveGameState(Move& mv, const Position& pos) {
    mv.savedSig = ReadSignature(pos);
    mv.savedCastle = pos[CELL_CASTLE];
    mv.savedEp = pos[CELL_EN_PASSANT];
    mv.savedCheck = pos[CELL_CHECK];
    mv.savedFifty = pos[CELL_FIFTY];
}

static inline void RestoreGameState(const Move& mv, Position& pos) {
    pos[CELL_CASTLE] = mv.savedCastle;
    pos[CELL_EN_PASSANT] = mv.savedEp;
    pos[CELL_CHECK] = mv.savedCheck;
    pos[CELL_FIFTY] = mv.savedFifty;
    WriteSignature(pos, mv.savedSig);
}
#endif

// The move is both order and undo record: its flags are taken as given, and the saved state and
// captured man are written into it for UnmakeMove. A move with equal squares leaves position and
// record untouched, and UnmakeMove skips it by the same test.
void MakeMove(Move& mv, Position& pos) {
    const int from = mv.from, to = mv.to;
    if (from == to) return;
    const int mover = pos[from];
    const int target = pos[to];
    const int colour = mover & 0x30;
    const int other = Opponent(colour);
    SaveGameState(mv, pos);
    uint32_t sig = mv.savedSig;

    // XOR with a key puts a man in or takes it out alike, so the mover's two keys lift it from one
    // square and set it on the other.
    sig ^= ManKey(mover, from) ^ ManKey(mover, to);
    if (target) sig ^= ManKey(target, to);
    if (mv.savedEp != NO_SQUARE) sig ^= EnPassantCellKey(mv.savedEp);
    // Folding in both side keys swaps one for the other, whichever side was to move.
    sig ^= SigSide[0] ^ SigSide[1];

    // An en-passant capture leaves `target` empty, but its mover is a pawn, so the count still
    // restarts.
    pos[CELL_FIFTY] = ((mover & 7) == PAWN || target) ? 0 : (uint8_t)(pos[CELL_FIFTY] + 1);
    pos[to] = (uint8_t)mover;
    pos[from] = 0;
    // A promoted man is put into its own set below.
    if (mv.flags & MOVE_PROMOTION) ToggleMan(pos, mover, from);
    else MoveManInSets(pos, mover, from, to);

    // The captured pawn stands one row behind the landing square: a white pawn going from 0x34 to
    // 0x23 takes the one on 0x33. As `target` was empty, its key has not been folded in yet.
    if (mv.flags & MOVE_EP) {
        int taken = colour == WHITE ? to + 16 : to - 16;
        mv.capturedSquare = (uint8_t)taken;
        mv.capturedPiece = pos[taken];
        pos[taken] = 0;
        sig ^= ManKey(PAWN | (mv.capturedPiece & 0x30), taken);
    } else {
        mv.capturedSquare = (uint8_t)to;
        mv.capturedPiece = (uint8_t)target;
    }
    if (mv.capturedPiece) ToggleMan(pos, mv.capturedPiece, mv.capturedSquare);

    pos[CELL_EN_PASSANT] = NO_SQUARE;
    // A double step spans two rows of 16, as from 0x64 to 0x44. The cell then holds 0x44, where
    // the pawn stands, not the square it skipped; GenerateEnPassant compares it with the squares
    // beside its own pawn.
    if ((mover & 7) == PAWN && (to - from == 32 || from - to == 32)) {
        pos[CELL_EN_PASSANT] = (uint8_t)to;
        sig ^= EnPassantKey(to);
    }

    if ((mover & 7) == KING) {
        pos[KingCell(colour)] = (uint8_t)to;
        if (mv.flags & (MOVE_CASTLE_SHORT | MOVE_CASTLE_LONG)) sig ^= MoveCastlingRook(pos, mv);
    }

    // No attack is tested here: the cell repeats the mark the move already carries, so that mark
    // must be settled before the move is played. Castling generation reads this cell.
    pos[CELL_CHECK] = (uint8_t)(mv.flags & MOVE_CHECK);

#if UINTPTR_MAX == 0xFFFFFFFFu
    // Rights that stay as they were leave the cell and the signature as they are; a 32-bit target skips
    // the two keys that would cancel.
    const int castle = pos[CELL_CASTLE];
    if (castle) {
        // These are the same masks as in UpdateCastleRights, applied to a copy so that old and new
        // rights can be compared.
        const int kept = castle & kCastleKeep[from & 0x7F] & kCastleKeep[to & 0x7F];
        if (kept != castle) {
            pos[CELL_CASTLE] = (uint8_t)kept;
            sig ^= SigCastle[castle & 15] ^ SigCastle[kept & 15];
        }
    }
#else
    // The old rights' key goes out before the update and the new rights' key comes in after it.
    sig ^= SigCastle[pos[CELL_CASTLE] & 15];
    UpdateCastleRights(pos, from, to);
    sig ^= SigCastle[pos[CELL_CASTLE] & 15];
#endif

    // The counts follow the capture flag, while the sets above follow `capturedPiece`, so the two
    // must agree. En-passant moves carry the capture flag as well and are counted here.
    if (mv.flags & MOVE_CAPTURE) {
        int type = mv.capturedPiece & 7;
        --pos.nPieces;
        Material(pos, other) -= kPieceValue[type];
        --pos.nPieceCount[ColourIndex(other)][type];
    }

    if (mv.flags & MOVE_PROMOTION) {
        int type = mv.flags & MOVE_PROMOTION_TYPE;
        int promoted = colour | type;
        pos[to] = (uint8_t)promoted;
        // The signature has had a pawn on `to` since the first step, so that pawn is exchanged for
        // the new man. The pawn has already left its set, which is why the set needs just the new
        // man.
        sig ^= ManKey(PAWN | colour, to) ^ ManKey(promoted, to);
        ToggleMan(pos, promoted, to);
        --pos.nPieceCount[ColourIndex(colour)][PAWN];
        Material(pos, colour) += kPieceValue[type] - kPieceValue[PAWN];
        ++pos.nPieceCount[ColourIndex(colour)][type];
    }

    WriteSignature(pos, sig);
#ifndef NDEBUG
    CheckBoardConsistent(pos, other);
#endif
}

// The keys MakeMove changes, taken in the same order from the same cells.
uint32_t SignatureAfter(const Position& pos, const Move& mv) {
    // The position stays unchanged, so men are read from their squares before the move. Any change
    // to the keys in MakeMove must be matched here, or the two signatures part.
    const int from = mv.from, to = mv.to;
    uint32_t sig = ReadSignature(pos);
    if (from == to) return sig;
    const int mover = pos[from], target = pos[to], colour = mover & 0x30;
    sig ^= ManKey(mover, from) ^ ManKey(mover, to) ^ SigSide[0] ^ SigSide[1];
    if (target) sig ^= ManKey(target, to);
    if (pos[CELL_EN_PASSANT] != NO_SQUARE) sig ^= EnPassantCellKey(pos[CELL_EN_PASSANT]);
    if (mv.flags & MOVE_EP) {
        int taken = colour == WHITE ? to + 16 : to - 16;
        sig ^= ManKey(PAWN | (pos[taken] & 0x30), taken);
    }
    if ((mover & 7) == PAWN && (to - from == 32 || from - to == 32)) sig ^= EnPassantKey(to);
    if ((mover & 7) == KING && (mv.flags & (MOVE_CASTLE_SHORT | MOVE_CASTLE_LONG))) {
        bool isShort = (mv.flags & MOVE_CASTLE_SHORT) != 0;
        int rookFrom = isShort ? to + 1 : to - 2, rookTo = isShort ? from + 1 : from - 1;
        // The rook has not moved yet, so both keys take the man from `rookFrom`.
        sig ^= ManKey(pos[rookFrom], rookFrom) ^ ManKey(pos[rookFrom], rookTo);
    }
    const int castle = pos[CELL_CASTLE];
    // With no rights left both lookups would use entry 0 and cancel.
    if (castle)
        sig ^= SigCastle[castle & 15] ^ SigCastle[castle & kCastleKeep[from & 0x7F] & kCastleKeep[to & 0x7F] & 15];
    if (mv.flags & MOVE_PROMOTION)
        sig ^= ManKey(PAWN | colour, to) ^ ManKey(colour | (mv.flags & MOVE_PROMOTION_TYPE), to);
    return sig;
}

// Moves must be taken back in reverse order, each with the record MakeMove filled. After a
// promotion the man found on `to` is the promoted one, which still gives the right colour.
void UnmakeMove(const Move& mv, Position& pos) {
    const int from = mv.from, to = mv.to;
    if (from == to) return;
    int man = pos[to];
    const int colour = man & 0x30;
    const int other = Opponent(colour);

    pos[from] = (uint8_t)man;
    // `to` must be emptied before the captured man returns, because in an ordinary capture both
    // are the same square. For a quiet move the next line writes another zero; for en passant it
    // fills the square behind.
    pos[to] = 0;
    pos[mv.capturedSquare] = mv.capturedPiece;
    if (mv.capturedPiece) ToggleMan(pos, mv.capturedPiece, mv.capturedSquare);

    // The saved signature comes back whole, so none of the steps below touches a key.
    RestoreGameState(mv, pos);

    if ((man & 7) == KING) pos[KingCell(colour)] = (uint8_t)from;

    if (mv.flags & MOVE_CAPTURE) {
        int type = mv.capturedPiece & 7;
        ++pos.nPieces;
        Material(pos, other) += kPieceValue[type];
        ++pos.nPieceCount[ColourIndex(other)][type];
    }

    if (mv.flags & MOVE_PROMOTION) {
        int type = mv.flags & MOVE_PROMOTION_TYPE;
        // This replaces the promoted man that was put on `from` above. The sets then lose that man
        // on `to` and regain the pawn on `from`.
        pos[from] = (uint8_t)(PAWN | colour);
        ToggleMan(pos, man, to);
        ToggleMan(pos, PAWN | colour, from);
        Material(pos, colour) -= kPieceValue[type] - kPieceValue[PAWN];
        --pos.nPieceCount[ColourIndex(colour)][type];
        ++pos.nPieceCount[ColourIndex(colour)][PAWN];
    } else {
        MoveManInSets(pos, man, to, from);
    }

    // With the king back on 0x74, short castling returns the rook from 0x75 to 0x77, and long
    // castling from 0x73 to 0x70.
    if (mv.flags & MOVE_CASTLE_SHORT) {
        pos[from + 3] = (uint8_t)(ROOK | colour);
        pos[from + 1] = 0;
        MoveManInSets(pos, ROOK | colour, from + 1, from + 3);
    } else if (mv.flags & MOVE_CASTLE_LONG) {
        pos[from - 4] = (uint8_t)(ROOK | colour);
        pos[from - 1] = 0;
        MoveManInSets(pos, ROOK | colour, from - 1, from - 4);
    }
#ifndef NDEBUG
    CheckBoardConsistent(pos, colour);
#endif
}

// The record receives the saved state but no squares or captured man, so it must be taken back
// with UnmakeNullMove. Castling rights are saved too, though a null move leaves them alone.
void MakeNullMove(Move& undo, Position& pos) {
    SaveGameState(undo, pos);
    uint32_t sig = undo.savedSig;
    sig ^= SigSide[0] ^ SigSide[1];
    // The en-passant chance lapses with the pass, so its key must go out before the cell is
    // cleared below.
    if (pos[CELL_EN_PASSANT] != NO_SQUARE) sig ^= EnPassantCellKey(pos[CELL_EN_PASSANT]);
    WriteSignature(pos, sig);
    pos[CELL_CHECK] = 0;
    pos[CELL_EN_PASSANT] = NO_SQUARE;
    pos[CELL_FIFTY] = (uint8_t)(pos[CELL_FIFTY] + 1);
}

// No man, set or count changed, so restoring the state cells and signature is enough.
void UnmakeNullMove(const Move& undo, Position& pos) { RestoreGameState(undo, pos); }
