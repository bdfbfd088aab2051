// search/Ordering.cpp — history and killer scores, selection of the best-scored move, the killer and history tables.
#include <cstddef>
#include <cstring>

#include "search/Search.h"
#include "search/SearchNode.h"

// Killers are recognised by the whole record, so a move met again with other undo fields is a new entry.
static bool SameRecord(const Move& a, const Move& b) {
    return a.from == b.from && a.to == b.to && a.flags == b.flags && a.sigAfter == b.sigAfter && a.score == b.score &&
           a.savedSig == b.savedSig && a.savedCastle == b.savedCastle && a.savedEp == b.savedEp &&
           a.savedCheck == b.savedCheck && a.savedFifty == b.savedFifty && a.capturedSquare == b.capturedSquare &&
           a.capturedPiece == b.capturedPiece;
}

#if UINTPTR_MAX == 0xFFFFFFFFu
// The from, to and flags fields that SameMove compares are a record's first four bytes.
static uint32_t MoveHead(const Move& mv) {
    static_assert(offsetof(Move, from) == 0 && offsetof(Move, to) == 1 && offsetof(Move, flags) == 2,
                  "a move's square and flag fields lead its record");
    uint32_t head;
    std::memcpy(&head, &mv, sizeof head);
    return head;
}

// A 32-bit target has too few registers for the killers' fields, the list and the history table at once:
// the killers are compared as one word each, held in a register, and the list is walked by a pointer.
void OrderMoves(const SearchWorker& w, MoveList& list) {
    const KillerSlot& killers = w.Killers[w.nPly];
    const uint32_t first = MoveHead(killers.first), second = MoveHead(killers.second);
    const int32_t(*history)[128] = w.nHistory;
    for (Move *mv = list.moves, *end = list.moves + list.count; mv != end; ++mv) {
        int score = mv->score + history[mv->from][mv->to];
        if (score <= ORDER_KILLER_FIRST) {
            // A move that matches both killers gets the second one's score, as in the loop below.
            const uint32_t head = MoveHead(*mv);
            if (head == second) score = ORDER_KILLER_SECOND;
            else if (head == first) score = ORDER_KILLER_FIRST;
        }
        mv->score = score;
    }
}
#else
void OrderMoves(const SearchWorker& w, MoveList& list) {
    const KillerSlot& killers = w.Killers[w.nPly];
    for (int i = 0; i < list.count; i++) {
        Move& mv = list.moves[i];
        mv.score += w.nHistory[mv.from][mv.to];
        if (mv.score > ORDER_KILLER_FIRST) continue;
        if (SameMove(mv, killers.first)) mv.score = ORDER_KILLER_FIRST;
        if (SameMove(mv, killers.second)) mv.score = ORDER_KILLER_SECOND;
    }
}
#endif

void PickMove(Move* list, int n) {
    int best = 0, bestScore = list[0].score;
    for (int i = 1; i < n; i++)
        if (list[i].score > bestScore) {
            best = i;
            bestScore = list[i].score;
        }
    if (best == 0) return;
    Move chosen;
    CopyMove(chosen, list[best]);
    CopyMove(list[best], list[0]);
    CopyMove(list[0], chosen);
}

void UpdateKillers(SearchWorker& w, int ply, const Move& mv, int score) {
    KillerSlot& killers = w.Killers[ply];
    if (SameRecord(mv, killers.first) || SameRecord(mv, killers.second)) return;
    if (score > killers.firstScore) {
        killers.second = killers.first;
        killers.secondScore = killers.firstScore;
        killers.first = mv;
        killers.firstScore = score;
    } else if (score > killers.secondScore) {
        killers.second = mv;
        killers.secondScore = score;
    }
}

void UpdateHistory(SearchWorker& w, const Move& mv, int depth) {
    int32_t& counter = w.nHistory[mv.from][mv.to];
    counter += depth * depth;
    if (counter <= ORDER_HISTORY_LIMIT) return;
    // Halving keeps the counters' order while leaving room to grow over a long game.
    int32_t* all = &w.nHistory[0][0];
    for (int i = 0; i < 128 * 128; i++) all[i] /= 2;
}

void ResetKillers(SearchWorker& w, bool keepMoves) {
    for (int ply = 0; ply < KILLER_PLIES; ply++) {
        KillerSlot& killers = w.Killers[ply];
        if (!keepMoves) {
            std::memset(&killers.first, 0, sizeof(Move));
            std::memset(&killers.second, 0, sizeof(Move));
        }
        killers.firstScore = -SCORE_INFINITY;
        killers.secondScore = -SCORE_INFINITY;
    }
}

void ClearHistory(SearchWorker& w) { std::memset(w.nHistory, 0, sizeof w.nHistory); }
