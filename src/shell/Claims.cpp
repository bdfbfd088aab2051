// shell/Claims.cpp — draw claims by repetition and by the fifty-move rule, made by the engine while it plays.
#include <cstdio>

#include "shell/Shell.h"

// The current position (the newest history entry) plus two earlier occurrences since the game began
// make a repetition. The position the game started from is not in the history, so it is counted
// separately when the walk reaches the beginning.
bool IsThirdRepetition(uint32_t sig) {
    int count = 0;
    for (int i = (int)nGameMove - 2; i >= 0; i--) {
        uint32_t earlier = GameHistory[i].sigAfter;
        if (earlier == sig && ++count == 2) return true;
        if (earlier == 0) return false;
    }
    return nGameMove > 0 && nInitialSig == sig && ++count == 2;
}

static void Claim(const char* line) {
    WriteLog("%s", line);
    std::printf("%s", line);
}

// Checkmate ends the game before any draw rule can: a mated side has nothing to claim.
static bool IsSideToMoveMated() {
    if (!InCheck(GamePosition, nSideToMove)) return false;
    MoveList replies;
    GenerateMoves(GamePosition, replies, nSideToMove, false);
    return replies.count == 0;
}

// A claim can end the front end's game, so only a player makes one: moves fed in force mode (a game
// being loaded) or during analysis claim nothing.
void ClaimDraws() {
    if (nEngineSide == 0 || IsSideToMoveMated()) return;
    if (IsThirdRepetition(ReadSignature(GamePosition))) Claim("1/2-1/2 {Draw by Repetition}\n");
    else if (GamePosition[CELL_FIFTY] >= 100) Claim("1/2-1/2 {Draw by 50-move rule}\n");
}
