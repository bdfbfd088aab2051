// bench/EndgameSearch.h — the tablebase benches' search: a fresh table, history and killers, no clock.
#pragma once

#include "platform/Platform.h"
#include "search/Search.h"
#include "shell/Shell.h"

// Deepens to `depth` on the game position; returns the last iteration's score and leaves nNodes.
inline int SearchEndgameToDepth(int depth) {
    ClearHashTable();
    ClearHistory();
    ResetKillers(false);
    nEngineMode = ENGINE_THINKING;
    nEngineCommand = COMMAND_NONE;
    nThinkTime = 4294967295u;
    nPollMask = 0x7FFFFFFF;
    nSearchStart = TickCount();
    nNodes = 0;
    nLastIterScore = NO_SCORE;
    nRootScore = NO_SCORE;
    int score = 0;
    for (nIterDepth = 1; nIterDepth <= depth; nIterDepth++) score = SearchIteration(nIterDepth);
    nEngineMode = ENGINE_IDLE;
    return score;
}
