// search/SearchThreads.h — the threads of one search: the main thread, which drives it, and its helpers.
#pragma once

#include <cstdint>

#include "search/Worker.h"

// The most threads a search runs. The 32-bit build's address space must also hold the table and every
// helper's stack, so it allows fewer.
const int MAX_SEARCH_THREADS = sizeof(void*) == 8 ? 256 : 64;

// A thread count as a setting asks it, brought into 1..MAX_SEARCH_THREADS.
inline int ClampThreadCount(int threads) {
    if (threads < 1) return 1;
    return threads > MAX_SEARCH_THREADS ? MAX_SEARCH_THREADS : threads;
}

// ---- The helper threads (HelperPool.cpp) ----
//
// Only the thread that drives the search calls these; a job runs on every helper at once, with the helper's
// number (0 .. helpers - 1).
typedef void (*HelperJob)(int helper);

// Makes or ends threads so that `helpers` exist; only while no job runs.
void SetHelperThreads(int helpers);
int HelperThreadCount();
// Hands the job to every helper and returns at once; WaitForHelperJob returns when each has returned from it.
void StartHelperJob(HelperJob job);
void WaitForHelperJob();
// Waits for the job and ends every helper thread (before the program exits).
void EndHelperThreads();

// ---- The helpers' search (HelperSearch.cpp) ----
//
// The main thread runs the search as with one thread: it alone reads commands, keeps the clock and prints.
// Between its first and second iterations it starts the helpers on its root; they search until it stops
// them, and their results meet its own in the table. With one thread none of this does anything.

// Between searches: workers and threads for a search of `threads` threads (fewer when memory runs out).
void SetSearchThreads(int threads);
// After the main worker's first iteration: every helper searches its root. Nothing when there are none. A
// thinking search ends when a helper completes `stopDepth` (the search's deepest iteration).
void StartHelperSearch(const SearchWorker& main, int stopDepth);
// Stops the helpers and waits until every one has returned; the stop word is as it was before.
void StopHelperSearch(SearchShared& shared);
// A new search: the helpers' nodes and results of the last one no longer count.
void ForgetHelperSearch(SearchShared& shared);
// Once the helpers have stopped: when one of them completed a deeper iteration than `completedDepth`, the main
// thread's last completed one, its line, move, score and depth become the main worker's result, and `score`
// its score. Not with several lines (they are the main thread's), nor after an abandoned search.
bool TakeDeeperHelperResult(SearchWorker& main, int completedDepth, int& score);
// The nodes of the running search in all its threads (the last search's, once it has stopped).
uint64_t SearchedNodes(const SearchWorker& main);
// Stops a running search's helpers and ends their threads, before the program exits.
void EndSearchThreads(SearchShared& shared);
