// search/HelperSearch.cpp — the helper threads' part of a search: each runs the same iterative deepening as the
// main thread, on a worker of its own and with the shared table, until the main thread's search stops. What a
// helper finds reaches the main thread through the table, and through the deepest iteration a helper completed,
// which the search plays when the main thread got less deep.
#include <cstring>
#include <new>

#include "search/Search.h"
#include "search/SearchThreads.h"

namespace {

// Every other helper searches one ply ahead of the main thread's depths, so that the threads do not all
// meet the same nodes at the same depth at once.
const int HELPER_DEPTH_LEAD = 1;

SearchWorker* HelperWorkers[MAX_SEARCH_THREADS - 1];  // made as the thread count first asks for them, kept
int nWorkersMade = 0;
int nHelpers = 0;         // helpers of the coming searches
int nHelpersCounted = 0;  // helpers whose nodes count for the running (or the last) search
bool bHelpersRunning = false;

// A helper's completed iteration, when no helper has completed one as deep: the search may play it. A thinking
// search is over once any thread has completed its deepest iteration.
void PublishIteration(SearchWorker& w, int depth) {
    SearchShared& shared = *w.shared;
    HelperResult& deepest = shared.Deepest;
    if (w.pvLastComplete.count == 0 || IsStopping(shared)) return;
    std::lock_guard<std::mutex> guard(deepest.lock);
    if (depth <= deepest.nDepth) return;
    deepest.nDepth = depth;
    deepest.nScore = w.nLastIterScore;
    deepest.pv = w.pvLastComplete;
    // The stop word of a search that has no other yet.
    int none = COMMAND_NONE;
    if (depth >= deepest.nStopDepth && shared.nEngineMode == ENGINE_THINKING &&
        shared.nEngineCommand.compare_exchange_strong(none, COMMAND_MOVE_NOW))
        deepest.bEndedSearch = 1;
}

// One helper's search: the depths 1, 2, 3 ... (or 1, 3, 4 ... one ply ahead) until the stop word.
void RunHelperSearch(int helper) {
    SearchWorker& w = *HelperWorkers[helper];
    int lead = helper % 2 == 1 ? HELPER_DEPTH_LEAD : 0;
    for (int depth = 1; depth <= MAX_PLY && !IsStopping(*w.shared); depth = depth == 1 ? 2 + lead : depth + 1) {
        w.nIterDepth = depth;
        SearchIteration(w, depth);
        PublishIteration(w, depth);
    }
}

// A helper starts where the main thread stands between two iterations: at the root, with the game's moves
// behind it and the history of quiet moves the main thread has learnt.
void CopyRoot(SearchWorker& helper, const SearchWorker& main) {
    helper.shared = main.shared;
    helper.bHelper = 1;
    helper.pos = main.pos;
    helper.side = main.side;
    std::memcpy(helper.SearchStack, main.SearchStack, sizeof(Move) * main.nStackCount);
    helper.nStackCount = main.nStackCount;
    std::memcpy(helper.nHistory, main.nHistory, sizeof helper.nHistory);
    helper.nNodes = 0;
    helper.nLastIterScore = NO_SCORE;
    helper.nRootScore = NO_SCORE;
    helper.probeCounts = {};
}

}  // namespace

void SetSearchThreads(int threads) {
    int helpers = ClampThreadCount(threads) - 1;
    while (nWorkersMade < helpers) {
        SearchWorker* w = new (std::nothrow) SearchWorker();
        if (w == nullptr) break;  // no memory for more: the search runs with the helpers it has
        HelperWorkers[nWorkersMade++] = w;
    }
    if (helpers > nWorkersMade) helpers = nWorkersMade;
    SetHelperThreads(helpers);
    nHelpers = HelperThreadCount();
}

void StartHelperSearch(const SearchWorker& main, int stopDepth) {
    if (nHelpers == 0 || bHelpersRunning) return;
    SearchShared& shared = *main.shared;
    shared.Deepest.nStopDepth = stopDepth;
    shared.Deepest.bEndedSearch = 0;
    for (int i = 0; i < nHelpers; i++) CopyRoot(*HelperWorkers[i], main);
    nHelpersCounted = nHelpers;
    bHelpersRunning = true;
    shared.bHelpersSearching = 1;
    StartHelperJob(RunHelperSearch);
}

// The helpers see the stop word at their next node. A search that ended on its own rules (depth, mate, one
// move) has not set it, so it is set for the helpers alone and put back once they have stopped; so is the stop
// word of a helper that completed the search's deepest iteration.
void StopHelperSearch(SearchShared& shared) {
    if (!bHelpersRunning) return;
    int command = shared.nEngineCommand;
    if (command != COMMAND_MOVE_NOW && command != COMMAND_ABORT) shared.nEngineCommand = COMMAND_MOVE_NOW;
    WaitForHelperJob();
    shared.bHelpersSearching = 0;
    if (shared.Deepest.bEndedSearch && shared.nEngineCommand == COMMAND_MOVE_NOW) command = COMMAND_NONE;
    shared.nEngineCommand = command;
    bHelpersRunning = false;
}

void ForgetHelperSearch(SearchShared& shared) {
    nHelpersCounted = 0;
    std::lock_guard<std::mutex> guard(shared.Deepest.lock);
    shared.Deepest.nDepth = 0;
}

bool TakeDeeperHelperResult(SearchWorker& main, int completedDepth, int& score) {
    if (main.nLinesWanted > 1 || main.shared->nEngineCommand == COMMAND_ABORT) return false;
    HelperResult& deepest = main.shared->Deepest;
    std::lock_guard<std::mutex> guard(deepest.lock);
    if (deepest.nDepth <= completedDepth) return false;
    main.pvLastComplete = deepest.pv;
    main.pvCurrent = deepest.pv;
    main.mvBest = deepest.pv.moves[0];
    main.nLastIterScore = deepest.nScore;
    main.nIterDepth = deepest.nDepth;
    score = deepest.nScore;
    return true;
}

uint64_t SearchedNodes(const SearchWorker& main) {
    uint64_t nodes = main.nNodes;
    // Every counted helper was made; the test keeps the optimiser of a program that never makes one from
    // warning of a read through an empty slot.
    for (int i = 0; i < nHelpersCounted; i++)
        if (const SearchWorker* helper = HelperWorkers[i]) nodes += __atomic_load_n(&helper->nNodes, __ATOMIC_RELAXED);
    return nodes;
}

void EndSearchThreads(SearchShared& shared) {
    if (bHelpersRunning) {
        shared.nEngineCommand = COMMAND_ABORT;
        StopHelperSearch(shared);
    }
    EndHelperThreads();
    nHelpers = 0;
}
