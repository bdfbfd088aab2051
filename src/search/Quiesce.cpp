// search/Quiesce.cpp — captures and queen promotions settle the frontier, with delta pruning and recaptures only
// once the capture sequence is long.
#include "eval/Eval.h"
#include "search/SearchNode.h"

// Delta pruning: a capture is skipped when even winning its victim and this margin more would leave the score
// below alpha; a queen promotion has the larger margin of what it gains.
const int CAPTURE_MARGIN = 320;
const int PROMOTION_MARGIN = 1120;
// A capture that falls short of alpha by more than this margin beyond its victim is skipped too, while the
// opponent keeps more than this much material after it.
const int SECOND_MARGIN = 200;
const int SECOND_MARGIN_MATERIAL = 1000;
// From this depth of captures on, only recaptures on the square of the previous capture are searched; the
// square is followed from the second capture on.
const int RECAPTURES_ONLY_PLY = 4;
const int FOLLOW_SQUARE_PLY = 2;
// The capture sequence is cut off beyond this depth, whatever the position.
const int MAX_QUIESCE_PLY = 50;

bool IsWorthSearching(const SearchWorker& w, const Move& mv, int alpha, int ref, int lastTo) {
    int margin;
    if (mv.flags & MOVE_PROMOTION) {
        if ((mv.flags & MOVE_PROMOTION_TYPE) != QUEEN) return false;
        margin = PROMOTION_MARGIN;
    } else {
        if (w.nQPly >= RECAPTURES_ONLY_PLY && lastTo != NO_SQUARE && mv.to != lastTo) return false;
        margin = CAPTURE_MARGIN;
    }
    int target = w.pos[mv.to];
    int victim = target ? kPieceValue[target & 7] : 0;
    if (alpha > ref + margin + victim) return false;
    if (!(mv.flags & MOVE_PROMOTION) && alpha > ref + victim + SECOND_MARGIN) {
        int opponentMaterial = (w.side == WHITE ? w.pos.twBlack : w.pos.twWhite) - victim;
        if (opponentMaterial > SECOND_MARGIN_MATERIAL) return false;
    }
    return (mv.flags & (MOVE_CAPTURE | MOVE_PROMOTION)) != 0;
}

int Quiesce(SearchWorker& w, int alpha, int beta, PV* pv, int lastTo) {
    if (IsPollNode(*w.shared, CountNode(w)) && PollSaysStop(w)) return 0;
    if (IsStopping(*w.shared)) return 0;
    int standPat = Evaluate(w.eval, w.pos, w.side, alpha, beta);
    if (w.nQPly > MAX_QUIESCE_PLY || w.nPly == MAX_PLY || standPat >= beta) {
        pv->count = 0;
        return standPat;
    }
    if (standPat > alpha) alpha = standPat;
    MoveList& list = w.MoveLists[w.nPly];
    GenerateMoves(w.pos, list, w.side, true);
    int count = list.count;
    if (count == 0) {
        pv->count = 0;
        return standPat;
    }
    OrderMoves(w, list);

    PV line;
    int ref = standPat;
    for (int j = 0; j < count; j++) {
        if (j < PICKED_MOVES) PickMove(&list.moves[j], count - j);
        Move mv;
        CopyMove(mv, list.moves[j]);
        if (!IsWorthSearching(w, mv, alpha, ref, lastTo)) continue;
        PlaySearchMove(w, mv);
        w.nQPly++;
        line.count = 0;
        int score = -Quiesce(w, -beta, -alpha, &line, w.nQPly < FOLLOW_SQUARE_PLY ? NO_SQUARE : mv.to);
        ref = score;
        TakeBackSearchMove(w, mv);
        w.nQPly--;
        if (IsStopping(*w.shared)) return alpha;
        if (score <= alpha) continue;
        alpha = score;
        if (score >= beta) {
            if (!(mv.flags & MOVE_CAPTURE)) UpdateKillers(w, w.nPly, mv, score);
            return score;
        }
        BuildLine(pv, mv, line);
    }
    return alpha;
}
