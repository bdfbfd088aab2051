// board/History.cpp — appending to and taking back from the game's move history.
#include <cstring>

#include "board/Board.h"

int AppendGameHistory(const Move& mv) {
    if (nGameMove >= (uint32_t)MAX_GAME_MOVES) return 0;
    GameHistory[nGameMove++] = mv;
    return 1;
}

int PopGameHistory(Move& mv) {
    if (nGameMove == 0) return 0;
    --nGameMove;
    mv = GameHistory[nGameMove];
    std::memset(&GameHistory[nGameMove], 0, sizeof(Move));
    return 1;
}
