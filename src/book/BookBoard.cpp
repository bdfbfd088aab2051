// book/BookBoard.cpp — the book's own board: set-up from the start or from FEN, moves and the key.

#include "book/BookInternal.h"

// Cell code of each man of the back ranks, files a to h.
static const uint8_t kWhiteBackRank[8] = {5, 3, 4, 6, 7, 4, 3, 5};
static const uint8_t kBlackBackRank[8] = {11, 9, 10, 12, 13, 10, 9, 11};

void SetInitialBookBoard() {
    for (int file = 0; file < 8; file++) {
        uint8_t* cell = BookBoard + 10 * file;
        cell[0] = BOOK_BORDER;
        cell[1] = kWhiteBackRank[file];
        cell[2] = BOOK_WHITE_PAWN;
        for (int rank = 3; rank <= 6; rank++) cell[rank] = BOOK_EMPTY;
        cell[7] = BOOK_BLACK_PAWN;
        cell[8] = kBlackBackRank[file];
        cell[9] = BOOK_BORDER;
    }
}

// Code of a FEN piece letter; 0 for any other character.
static int BookCodeOfLetter(char c) {
    for (int code = 2; code <= 13; code++)
        if (kBookPieceLetters[code] == c) return code;
    return 0;
}

int SetBookBoardFromFen(const char* fen, int& side) {
    for (int index = 0; index < 80; index++) BookBoard[index] = IsBookBoardCell(index) ? BOOK_EMPTY : BOOK_BORDER;
    int square = 0;  // FEN order: a8 .. h8, a7 .. h1
    const char* p = fen;
    while (square < 64) {
        char c = *p++;
        if (c == '/') continue;
        if (c >= '1' && c <= '8') {
            square += c - '0';
            if (square > 64) return 0;
            continue;
        }
        int code = BookCodeOfLetter(c);
        if (code == 0) return 0;  // also the end of the text
        BookBoard[10 * (square % 8) + 8 - square / 8] = (uint8_t)code;
        square++;
    }
    if (p[0] != ' ' || (p[1] != 'w' && p[1] != 'b')) return 0;
    side = p[1] == 'w' ? 0 : 1;
    return 1;
}

void ComputeBookKey() {
    BookKey1 = BookKey2 = 0;
    for (int index = 1; index <= 78; index++) {
        int code = BookBoard[index];
        if (code < 2) continue;
        BookKey1 ^= BookRandom1[code * 80 + index];
        BookKey2 ^= BookRandom2[code * 80 + index];
    }
}

// Moves the castling rook when both of its cells are on the board; a corrupt record may put them off it.
static void MoveCastlingRook(int king, int rookFrom, int rookTo) {
    if (!IsBookBoardCell(rookFrom) || !IsBookBoardCell(rookTo)) return;
    BookBoard[rookFrom] = BOOK_EMPTY;
    BookBoard[rookTo] = (uint8_t)(king - 2);
    ComputeBookKey();
}

// Takes the pawn passed by an en-passant capture off its cell, never touching the border.
static void RemovePassedPawn(int index) {
    if (!IsBookBoardCell(index)) return;
    BookBoard[index] = BOOK_EMPTY;
    ComputeBookKey();
}

void PlayBookMove(int from, int to) {
    if (!IsBookBoardCell(from) || !IsBookBoardCell(to)) return;
    int piece = BookBoard[from];
    int captured = BookBoard[to];
    BookBoard[to] = (uint8_t)piece;
    BookBoard[from] = BOOK_EMPTY;
    BookKey1 ^= BookRandom1[piece * 80 + from] ^ BookRandom1[piece * 80 + to];
    BookKey2 ^= BookRandom2[piece * 80 + from] ^ BookRandom2[piece * 80 + to];
    if (captured >= 2) {
        BookKey1 ^= BookRandom1[captured * 80 + to];
        BookKey2 ^= BookRandom2[captured * 80 + to];
    }
    int step = to - from;
    if (piece == BOOK_WHITE_KING || piece == BOOK_BLACK_KING) {
        if (step == 20) MoveCastlingRook(piece, to + 10, to - 10);
        else if (step == -20) MoveCastlingRook(piece, to - 20, to + 10);
    } else if (captured == BOOK_EMPTY) {
        if (piece == BOOK_WHITE_PAWN && step != 1 && step != 2) RemovePassedPawn(to - 1);
        else if (piece == BOOK_BLACK_PAWN && step != -1 && step != -2) RemovePassedPawn(to + 1);
    }
    // A pawn reaching the last rank stays a pawn: the book holds no promotions.
}
