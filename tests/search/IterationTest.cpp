// One iteration of deepening: what it accepts, and what an abandoned or stopped iteration leaves.
#include "SearchTestUtil.h"

namespace {

TEST(SearchIteration, AcceptedIterationFillsBothLinesAndTheBestMove) {
    SetUpGame("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    DeepenToDepth(3);
    EXPECT_EQ(nLastIterScore, 32766);
    EXPECT_EQ(TextOf(mvBest), "d1d8");
    ASSERT_GE(pvCurrent.count, 1);
    EXPECT_EQ(pvCurrent.count, pvLastComplete.count);
    EXPECT_TRUE(SameMove(pvLastComplete.moves[0], mvBest));
    EXPECT_EQ(nRootScore, 32766);
}

TEST(SearchIteration, AbandonedIterationKeepsThePreviousResult) {
    SetUpGame("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    DeepenToDepth(3);
    Move best = mvBest;
    PV line = pvLastComplete;
    int score = nLastIterScore;
    nEngineCommand = COMMAND_ABORT;
    EXPECT_EQ(SearchIteration(4), 0);
    EXPECT_TRUE(SameMove(mvBest, best));
    EXPECT_EQ(pvLastComplete.count, line.count);
    EXPECT_TRUE(SameMove(pvLastComplete.moves[0], line.moves[0]));
    EXPECT_EQ(nLastIterScore, score);
    nEngineCommand = COMMAND_NONE;
}

TEST(SearchIteration, IterationStoppedBeforeItsFirstRootMoveKeepsThePreviousLine) {
    SetUpGame("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    DeepenToDepth(3);
    Move best = mvBest;
    int score = nLastIterScore;
    nEngineCommand = COMMAND_MOVE_NOW;
    EXPECT_EQ(SearchIteration(4), score);
    EXPECT_TRUE(SameMove(mvBest, best));
    EXPECT_TRUE(SameMove(pvCurrent.moves[0], best));
    EXPECT_EQ(pvCurrent.count, pvLastComplete.count);
    nEngineCommand = COMMAND_NONE;
}

TEST(SearchIteration, NoLegalMoveLeavesBothLinesEmpty) {
    SetUpGame("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    nLastIterScore = nRootScore = NO_SCORE;
    EXPECT_EQ(SearchIteration(1), NO_SCORE);
    EXPECT_EQ(pvCurrent.count, 0);
    EXPECT_EQ(pvLastComplete.count, 0);
}

// The poll handler counts its calls, notes the node counts it sees, and aborts the search at its third call.
int nPolls = 0;
uint32_t nPolledAt[4];
void AbortAtThirdPoll() {
    if (nPolls < 4) nPolledAt[nPolls] = nNodes;
    if (++nPolls == 3) nEngineCommand = COMMAND_ABORT;
}

TEST(SearchIteration, InstalledPollHandlerRunsAtEachPollAndItsAbortIsObeyed) {
    SetUpGame("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    DeepenToDepth(2);
    nPolls = 0;
    nPollMask = 0x3f;
    SetPollHandler(AbortAtThirdPoll);
    EXPECT_EQ(SearchIteration(6), 0);
    SetPollHandler(nullptr);
    ASSERT_EQ(nPolls, 3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(nPolledAt[i] & 0x3f, 0u) << i;
    EXPECT_LT(nPolledAt[0], nPolledAt[1]);
    EXPECT_LT(nPolledAt[1], nPolledAt[2]);
    // The search unwound at once: no node after the aborting poll.
    EXPECT_EQ(nNodes, nPolledAt[2]);
    // Without a handler the polls read nothing and only ask the clock.
    nEngineCommand = COMMAND_NONE;
    EXPECT_NE(SearchIteration(3), 0);
    EXPECT_EQ(nPolls, 3);
    nPollMask = 0x7fffffff;
}

}  // namespace
