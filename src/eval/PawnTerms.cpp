// eval/PawnTerms.cpp — the rearmost-pawn table and the structure terms of a single pawn.
#include "eval/Eval.h"
#include "eval/EvalState.h"

void RebuildPawnFiles(SquareSet whitePawns, SquareSet blackPawns) {
    for (int i = 0; i < 10; i++) {
        nWhiteRearPawn[i] = 0;
        nBlackRearPawn[i] = 7;
    }
    // In board order the rows grow, so the last white pawn met on a file is its rearmost one.
    for (; whitePawns; whitePawns = WithoutFirst(whitePawns)) {
        int sq = FirstSquare(whitePawns);
        nWhiteRearPawn[(sq & 7) + 1] = sq >> 4;
    }
    for (; blackPawns; blackPawns = WithoutFirst(blackPawns)) {
        int sq = FirstSquare(blackPawns), slot = (sq & 7) + 1;
        if ((sq >> 4) < nBlackRearPawn[slot]) nBlackRearPawn[slot] = sq >> 4;
    }
}

// A rook or queen of `colour` is the first man other than a king met from `row` onward in steps of `step`.
static bool HeavyPieceBehind(int row, int file, int step, int colour) {
    for (int r = row + step; r >= 0 && r <= 7; r += step) {
        int man = SearchPosition[r * 16 + file];
        if (man == 0 || (man & 7) == KING) continue;
        return (man & 0x30) == colour && ((man & 7) == ROOK || (man & 7) == QUEEN);
    }
    return false;
}

int WhitePawnTerms(int row, int file) {
    int t = 0;
    int slot = file + 1;
    // No friendly pawn level with or behind it on either side: it can never be guarded by a pawn.
    if (nWhiteRearPawn[slot - 1] < row && nWhiteRearPawn[slot + 1] < row) t = -7;
    bool passed = nBlackRearPawn[slot - 1] >= row && nBlackRearPawn[slot] >= row &&
                  nBlackRearPawn[slot + 1] >= row;
    if (passed && !bPassedDone[0][file]) {
        bPassedDone[0][file] = 1;
        t += 70 - 10 * row;
        if (row == 1) t += 50;
        if (HeavyPieceBehind(row, file, 1, WHITE)) t += 30;
    }
    return t;
}

// True when another black pawn stands nearer promotion than `row` on the file.
static bool BlackPawnAhead(int row, int file) {
    for (int r = row + 1; r <= 6; r++)
        if (SearchPosition[r * 16 + file] == (BLACK | PAWN)) return true;
    return false;
}

int BlackPawnTerms(int row, int file) {
    int t = 0;
    int slot = file + 1;
    if (nBlackRearPawn[slot - 1] > row && nBlackRearPawn[slot + 1] > row) t = -7;
    bool passed = nWhiteRearPawn[slot - 1] <= row && nWhiteRearPawn[slot] <= row &&
                  nWhiteRearPawn[slot + 1] <= row;
    // The walk meets a file's rearmost black pawn first, so only the front one may claim the bonus.
    if (passed && !bPassedDone[1][file] && !BlackPawnAhead(row, file)) {
        bPassedDone[1][file] = 1;
        t += 10 * row;
        if (row == 6) t += 50;
        if (HeavyPieceBehind(row, file, -1, BLACK)) t += 30;
    }
    return t;
}
