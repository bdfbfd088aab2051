// board/Perft.cpp — counting the leaves of the legal-move tree, to check generation and make/unmake.
#include "board/BoardInternal.h"

// The last level is counted from the legal list without making its moves.
static int64_t CountLeaves(int depth, int level) {
    MoveList& list = PerftLists[level];
    GenerateMoves(SearchPosition, list, nSearchSide, false);
    if (depth == 1) return list.count;
    int64_t sum = 0;
    for (int i = 0; i < list.count; ++i) {
        Move& mv = list.moves[i];
        MakeMove(mv, SearchPosition);
        nSearchSide = Opponent(nSearchSide);
        sum += CountLeaves(depth - 1, level + 1);
        UnmakeMove(mv, SearchPosition);
        nSearchSide = Opponent(nSearchSide);
    }
    return sum;
}

// A depth beyond the level lists could not finish in any case (its count would not even fit).
int64_t Perft(int depth) {
    if (depth < 1 || depth > MAX_PERFT_DEPTH) return -1;
    return CountLeaves(depth, 0);
}
