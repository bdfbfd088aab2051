// search/TimeCheck.cpp — whether a thinking search must stop: the hard limit, the allotted time, and more time
// while the score of the running iteration is falling.
#include "platform/Platform.h"
#include "search/Search.h"
#include "shell/Shell.h"

// How long a falling score may keep the search going past the allotted time; false when it may not
// (a limit that works out to 0 ms still allows the search to go on at 0 ms).
static bool FindExtendedLimit(int drop, int cur, uint32_t allotted, uint32_t& limit) {
    if (drop <= 25) {
        limit = (3 * allotted) >> 1;
        return cur <= 50;
    }
    if (drop <= 50) {
        limit = cur <= 100 ? 2 * allotted : (3 * allotted) >> 1;
        return cur <= 149;
    }
    if (drop <= 100) limit = cur <= 100 ? 4 * allotted : 2 * allotted;
    else limit = cur <= 100 ? (uint32_t)nRemainingTime / 2 : 4 * allotted;
    return true;
}

bool CheckTime() {
    if (nEngineMode == ENGINE_PONDERING || nEngineMode == ENGINE_ANALYZING) return true;
    uint32_t elapsed = TickCount() - nSearchStart - nPonderOffset;
    // Until the front end has told us our clock, half of it is no limit at all.
    if (bClockKnown && elapsed > ((uint32_t)nRemainingTime + (uint32_t)nFischerInc) / 2) return false;
    if (bRootFailHigh || bRootFailLow) return true;
    if (elapsed < nThinkTime) return true;
    int cur = nRootScore;
    int prev = nLastIterScore;
    if (cur == NO_SCORE) return pvLastComplete.count == 0;
    if (cur >= prev || cur > 200 || prev - cur <= 10) return false;
    uint32_t limit = 0;
    return FindExtendedLimit(prev - cur, cur, nThinkTime, limit) && elapsed <= limit;
}
