// The search with helper threads: the main thread's move is legal and its depth reached, the node counts add up
// every thread's, and no helper searches on once the search has returned; a search stopped by its command stops
// every thread. A helper's deeper completed iteration becomes the search's result; a move whose child another
// thread is inside is put off, never left out.
#include <chrono>
#include <thread>

#include "SearchTestUtil.h"
#include "search/SearchNode.h"
#include "search/SearchThreads.h"

namespace {

const char* kMiddlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

bool IsLegalHere(const Move& mv) {
    MoveList list;
    GenerateMoves(GamePosition, list, nSideToMove, false);
    for (int i = 0; i < list.count; i++)
        if (SameMove(list.moves[i], mv)) return true;
    return false;
}

TEST(ThreadedSearch, HelpersAddTheirNodesAndAllStopWithTheMainThread) {
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        SetSearchThreads(threads);
        SetUpGame(kMiddlegame);
        DeepenToDepth(TestWorker, 7);
        EXPECT_TRUE(IsLegalHere(TestWorker.mvBest));
        EXPECT_EQ(TestWorker.pvLastComplete.count > 0, true);
        uint64_t nodes = SearchedNodes(TestWorker);
        if (threads == 1) EXPECT_EQ(nodes, TestWorker.nNodes);
        else EXPECT_GT(nodes, TestWorker.nNodes);
        // Nothing searches on: the count of every thread stays where the search left it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(SearchedNodes(TestWorker), nodes);
        EXPECT_EQ(TestShared.nEngineCommand, COMMAND_NONE);  // the stop word the helpers got is put back
    }
    SetSearchThreads(1);
}

// The stop word set in the middle of a search (as a command or the clock would) ends the helpers as well: the
// search returns, and their counts stand still.
TEST(ThreadedSearch, StopWordEndsEveryThread) {
    SetSearchThreads(4);
    SetUpGame(kMiddlegame);
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        TestShared.nEngineCommand = COMMAND_MOVE_NOW;
    });
    DeepenToDepth(TestWorker, MAX_PLY);
    stopper.join();
    EXPECT_EQ(TestShared.nEngineCommand, COMMAND_MOVE_NOW);
    EXPECT_TRUE(IsLegalHere(TestWorker.mvBest));
    uint64_t nodes = SearchedNodes(TestWorker);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(SearchedNodes(TestWorker), nodes);
    SetSearchThreads(1);
}

// A thinking search to a depth ends once any thread has completed that depth, and its answer is a completed
// line of it: the move played heads the line, and no helper's result lies beyond the depth asked.
TEST(ThreadedSearch, SearchToADepthAnswersWithALineOfThatDepth) {
    SetSearchThreads(4);
    for (int run = 0; run < 4; run++) {
        SetUpGame(kMiddlegame);
        DeepenToDepth(TestWorker, 8);
        EXPECT_TRUE(IsLegalHere(TestWorker.mvBest));
        ASSERT_GT(TestWorker.pvLastComplete.count, 0);
        EXPECT_TRUE(SameMove(TestWorker.pvLastComplete.moves[0], TestWorker.mvBest));
        EXPECT_LE(TestShared.Deepest.nDepth, 8);
        EXPECT_EQ(TestShared.nEngineCommand, COMMAND_NONE);
    }
    SetSearchThreads(1);
}

// The rule that takes a helper's iteration: only a deeper one than the main thread completed, not with several
// lines, not after an abandoned search, and none of an earlier search.
TEST(ThreadedSearch, DeeperHelperIterationReplacesTheMainResult) {
    struct Case {
        int completed;  // the main thread's deepest completed iteration
        int helperDepth;
        int lines;
        int command;
        bool forget;  // a new search started since the helper's iteration
        bool taken;
    };
    const Case kCases[] = {
        {5, 6, 1, COMMAND_NONE, false, true},  {5, 9, 1, COMMAND_MOVE_NOW, false, true},
        {6, 6, 1, COMMAND_NONE, false, false}, {7, 6, 1, COMMAND_NONE, false, false},
        {5, 6, 2, COMMAND_NONE, false, false}, {5, 6, 1, COMMAND_ABORT, false, false},
        {5, 6, 1, COMMAND_NONE, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.completed << " " << c.helperDepth << " " << c.lines << " " << c.command);
        SetUpGame(kMiddlegame);
        PrepareNode(0);
        Move a3 = SearchMove("a2a3"), h3 = SearchMove("h2h3");
        DeepenToDepth(TestWorker, 3);
        Move own = TestWorker.mvBest;
        int ownScore = TestWorker.nLastIterScore;
        // The helper's line: a legal move other than the main thread's, and a score no search of it gives.
        Move other = SameMove(own, a3) ? h3 : a3;
        HelperResult& deepest = TestShared.Deepest;
        deepest.nDepth = c.helperDepth;
        deepest.nScore = 1234;
        deepest.pv.count = 1;
        deepest.pv.moves[0] = other;
        if (c.forget) ForgetHelperSearch(TestShared);
        TestWorker.nLinesWanted = c.lines;
        TestShared.nEngineCommand = c.command;
        int score = ownScore;
        EXPECT_EQ(TakeDeeperHelperResult(TestWorker, c.completed, score), c.taken);
        const Move& expected = c.taken ? other : own;
        EXPECT_TRUE(SameMove(TestWorker.mvBest, expected));
        EXPECT_TRUE(SameMove(TestWorker.pvLastComplete.moves[0], expected));
        EXPECT_EQ(score, c.taken ? 1234 : ownScore);
        EXPECT_EQ(TestWorker.nLastIterScore, c.taken ? 1234 : ownScore);
        if (c.taken) {
            EXPECT_TRUE(SameMove(TestWorker.pvCurrent.moves[0], other));
            EXPECT_EQ(TestWorker.pvCurrent.count, 1);
            EXPECT_EQ(TestWorker.nIterDepth, c.helperDepth);
        }
        TestWorker.nLinesWanted = 1;
    }
    ForgetHelperSearch(TestShared);
    TestShared.nEngineCommand = COMMAND_NONE;
}

// Kc7, the only move that mates in two, is a quiet king move searched late at the root (found at depth 6). With its
// child marked as another thread's, the root puts it off to the end of each iteration, and must still find the mate.
TEST(ThreadedSearch, MovePutOffForAnotherThreadIsStillSearched) {
    const char* kMateInTwo = "k7/8/2K5/8/8/8/8/1R6 w - - 0 1";
    uint32_t nodes[2];
    for (int marked = 0; marked < 2; marked++) {
        SCOPED_TRACE(marked);
        SetUpGame(kMateInTwo);
        PrepareNode(0);
        uint32_t child = SignatureAfter(TestWorker.pos, SearchMove("c6c7"));
        TestShared.bHelpersSearching = marked;
        if (marked) MarkChildBusy(TestShared, child);
        int score = DeepenToDepth(TestWorker, 7);
        EXPECT_EQ(score, MATE_SCORE - 3);
        EXPECT_EQ(TextOf(TestWorker.mvBest), "c6c7");
        nodes[marked] = TestWorker.nNodes;
        ClearChildBusy(TestShared, child);
        TestShared.bHelpersSearching = 0;
    }
    EXPECT_NE(nodes[0], nodes[1]);  // the mark changed the order of the search
}

}  // namespace
