// search/Quiesce.cpp — captures and queen promotions settle the frontier, with delta pruning and recaptures only
// once the capture sequence is long.
#include "eval/Eval.h"
#include "search/SearchNode.h"

bool IsWorthSearching(const Move& mv, int alpha, int ref, int lastTo) {
    int margin;
    if (mv.flags & MOVE_PROMOTION) {
        if ((mv.flags & MOVE_PROMOTION_TYPE) != QUEEN) return false;
        margin = 1120;
    } else {
        if (nQPly >= 4 && lastTo != NO_SQUARE && mv.to != lastTo) return false;
        margin = 320;
    }
    int target = SearchPosition[mv.to];
    int victim = target ? kPieceValue[target & 7] : 0;
    if (alpha > ref + margin + victim) return false;
    if (!(mv.flags & MOVE_PROMOTION) && alpha > ref + victim + 200) {
        int opponentMaterial = (nSearchSide == WHITE ? twBlack : twWhite) - victim;
        if (opponentMaterial > 1000) return false;
    }
    return (mv.flags & (MOVE_CAPTURE | MOVE_PROMOTION)) != 0;
}

int Quiesce(int alpha, int beta, PV* pv, int lastTo) {
    nNodes++;
    if ((nNodes & nPollMask) == 0 && PollSaysStop()) return 0;
    if (IsStopping()) return 0;
    int standPat = Evaluate(alpha, beta);
    if (nQPly > 50 || nPly == MAX_PLY || standPat >= beta) {
        pv->count = 0;
        return standPat;
    }
    if (standPat > alpha) alpha = standPat;
    MoveList& list = MoveLists[nPly];
    GenerateMoves(SearchPosition, list, nSearchSide, true);
    int count = list.count;
    if (count == 0) {
        pv->count = 0;
        return standPat;
    }
    OrderMoves(list);

    PV line;
    int ref = standPat;
    for (int j = 0; j < count; j++) {
        if (j < 4) PickMove(&list.moves[j], count - j);
        Move mv = list.moves[j];
        if (!IsWorthSearching(mv, alpha, ref, lastTo)) continue;
        PlaySearchMove(mv);
        nQPly++;
        line.count = 0;
        int score = -Quiesce(-beta, -alpha, &line, nQPly < 2 ? NO_SQUARE : mv.to);
        ref = score;
        TakeBackSearchMove(mv);
        nQPly--;
        if (IsStopping()) return alpha;
        if (score <= alpha) continue;
        alpha = score;
        if (score >= beta) {
            if (!(mv.flags & MOVE_CAPTURE)) UpdateKillers(nPly, mv, score);
            return score;
        }
        BuildLine(pv, mv, line);
    }
    return alpha;
}
