// search/Iteration.cpp — one iteration of iterative deepening: the search's own copy of the game, the aspiration
// window and the rule that accepts the iteration's result or keeps the previous one; a search's start, and
// deepening to a fixed depth.
#include <cstring>

#include "egtb/Egtb.h"
#include "eval/Eval.h"
#include "platform/Platform.h"
#include "search/MultiPv.h"
#include "search/SearchNode.h"
#include "search/SearchThreads.h"

// Half the width of the aspiration window around the last iteration's score.
const int ASPIRATION_MARGIN = 40;

// The search works on copies, so that the shell may change the game while it runs. A helper's root is the
// main thread's, copied when the helpers started, and every search returns to it.
static void CopyGameState(SearchWorker& w) {
    w.nRootScore = NO_SCORE;
    if (!w.bHelper) w.side = nSideToMove;
    w.eval.bPawnsDirty = 1;
    w.nExtensions = 0;
    w.nPly = 0;
    w.nSelDepth = 0;
    w.bRootFailLow = 0;
    w.bRootFailHigh = 0;
    if (!w.bHelper) {
        w.pos = GamePosition;
        std::memcpy(w.SearchStack, GameHistory, sizeof GameHistory);
        w.nStackCount = nGameMove;
    }
    w.bNullAllowed = HasPieces(w.pos, w.side);
    std::memset(w.MoveLists, 0, sizeof w.MoveLists);
    std::memset(&w.pvCurrent, 0, sizeof w.pvCurrent);
}

// The first iteration of a search starts its count of searches in the table and asks the Syzygy tables about
// the root; the helpers, which start later, find both done.
static void StartTableSearch(SearchWorker& w) {
    if (w.bHelper) return;
    w.shared->nHashAge++;
    w.shared->SyzygyRoot.bSyzygyRoot = 0;
    if (nSyzygyMen > 0) SetUpSyzygyRoot(w.pos, w.side, IsRepetition(w, ReadSignature(w.pos)), w.shared->SyzygyRoot);
}

int SearchAspirationWindow(SearchWorker& w, int depth) {
    int lo = w.nLastIterScore - ASPIRATION_MARGIN;
    int hi = w.nLastIterScore + ASPIRATION_MARGIN;
    if (lo < -SCORE_INFINITY) lo = -SCORE_INFINITY;
    if (hi > SCORE_INFINITY) hi = SCORE_INFINITY;
    int score = Search(w, depth, lo, hi, &w.pvCurrent, 0);
    if (IsStopping(*w.shared)) return score;
    if (lo < score && score < hi) return score;
    w.bFollowPV = 1;
    w.pvLastComplete = w.pvCurrent;
    return Search(w, depth, -SCORE_INFINITY, SCORE_INFINITY, &w.pvCurrent, 0);
}

// The iteration's best line, or the previous iteration's when this one found none.
static int SearchBestLine(SearchWorker& w, int depth) {
    CopyGameState(w);
    int score;
    if (depth == 1) {
        w.nLastIterScore = NO_SCORE;
        std::memset(&w.pvLastComplete, 0, sizeof w.pvLastComplete);
        ResetKillers(w, false);
        w.probeCounts.nSyzygyProbes = w.probeCounts.nSyzygyHits = 0;
        StartTableSearch(w);
        score = Search(w, 1, -SCORE_INFINITY, SCORE_INFINITY, &w.pvCurrent, 0);
    } else {
        w.bFollowPV = 1;
        ResetKillers(w, true);
        // With tablebases in reach the score can jump to a mate value, which no narrow window holds.
        if (bEgtbAvailable && w.pos.nPieces <= EGTB_MAX_MEN)
            score = Search(w, depth, -SCORE_INFINITY, SCORE_INFINITY, &w.pvCurrent, 0);
        else score = SearchAspirationWindow(w, depth);
    }
    if (w.shared->nEngineCommand == COMMAND_ABORT) return 0;
    if (w.pvCurrent.count != 0 && score != SCORE_INFINITY && score != -SCORE_INFINITY) {
        w.nLastIterScore = score;
        w.mvBest = w.pvCurrent.moves[0];
        w.pvLastComplete = w.pvCurrent;
        return score;
    }
    w.mvBest = w.pvLastComplete.moves[0];
    w.pvCurrent = w.pvLastComplete;
    return w.nLastIterScore;
}

int SearchIteration(SearchWorker& w, int depth) {
    w.nLinesWanted = w.bHelper ? 1 : nMultiPv;  // the main thread shows the lines; a helper searches the best
    w.nPvLine = 0;
    if (depth == 1) w.nLastLines = 0;
    int score = SearchBestLine(w, depth);
    if (w.nLinesWanted == 1 || w.shared->nEngineCommand == COMMAND_ABORT) return score;
    return SearchFurtherLines(w, depth, score);
}

void StartSearchClock(SearchWorker& w) {
    w.shared->plan.nSearchStart = TickCount();
    w.shared->plan.nPonderOffset = 0;
    w.nIterDepth = 1;
    w.nLastIterScore = NO_SCORE;
    w.nRootScore = NO_SCORE;
    w.nNodes = 0;
    ForgetHelperSearch(*w.shared);
}

int DeepenToDepth(SearchWorker& w, int depth) {
    StartSearchClock(w);
    int score = 0;
    int completed = 0;  // the deepest iteration the main thread completed
    for (w.nIterDepth = 1; w.nIterDepth <= depth; w.nIterDepth++) {
        score = SearchIteration(w, w.nIterDepth);
        if (!IsStopping(*w.shared)) completed = w.nIterDepth;
        if (w.nIterDepth == 1) StartHelperSearch(w, depth);
    }
    StopHelperSearch(*w.shared);
    TakeDeeperHelperResult(w, completed, score);
    return score;
}
