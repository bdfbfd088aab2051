// search/SearchNode.h — what the inner nodes of Search and Quiesce share.
#pragma once

#include "search/Search.h"

// The move loops pick this many moves by score; the rest are searched in the order the list then has.
const int PICKED_MOVES = 4;

// Copies a move record whole. A 32-bit target copies the 24 bytes in two vector moves; its compiler copies
// the record field by field through the few general registers.
inline void CopyMove(Move& to, const Move& from) {
#if UINTPTR_MAX == 0xFFFFFFFFu && defined(__SSE2__)
    static_assert(sizeof(Move) == 24, "a move record is 16 + 8 bytes");
    const char* src = reinterpret_cast<const char*>(&from);
    char* dst = reinterpret_cast<char*>(&to);
    __m128i head = _mm_loadu_si128((const __m128i*)src), tail = _mm_loadl_epi64((const __m128i*)(src + 16));
    _mm_storeu_si128((__m128i*)dst, head);
    _mm_storel_epi64((__m128i*)(dst + 16), tail);
#else
    to = from;
#endif
}

// Runs a waiting command and asks the clock; true when the search must unwind now.
bool PollSaysStop(SearchWorker& w);

// The root searched in a window around the worker's nLastIterScore; a result on or outside it is searched again with
// the full window, following the line the failed search found.
int SearchAspirationWindow(SearchWorker& w, int depth);

// Plays a move on the worker's position and pushes it on the path; TakeBackSearchMove undoes it.
void PlaySearchMove(SearchWorker& w, Move& mv);
void TakeBackSearchMove(SearchWorker& w, const Move& mv);

// The PV bonus or the hash-move bonus for the first of them found in the list.
void GivePrePassBonus(SearchWorker& w, MoveList& list, const HashEntry* entry);

// Late moves that are quiet, not pawn moves and without ordering merit are searched a ply shallower; `mv` has
// been played and nPly is the child's.
bool MayReduce(const SearchWorker& w, const Move& mv, int index, int depth, int alpha, int beta, int inCheck);
// Checks and only moves are searched a ply deeper while fewer than ten extensions are in force.
bool MayExtend(const SearchWorker& w, const Move& mv, int count);

// Whether a quiescence capture or promotion is worth searching against `ref`, the value the node last saw (the
// stand-pat score, then the score of the latest searched move).
bool IsWorthSearching(const SearchWorker& w, const Move& mv, int alpha, int ref, int lastTo);

// ---- Threads meeting at one node ----
//
// While helpers search, a thread that reaches a node of at least this depth marks each child it enters, and
// puts off a move (not the first) whose child another thread has marked until the node's other moves are done:
// the threads then search different moves of the node at once, and the one that comes back to a put-off move
// finds its result in the table.
const int SHARED_NODE_DEPTH = 3;

inline bool SharesNode(const SearchWorker& w, int depth) {
    return depth >= SHARED_NODE_DEPTH && w.shared->bHelpersSearching.load(std::memory_order_relaxed);
}
inline uint32_t& BusySlot(SearchShared& shared, uint32_t sig) {
    return shared.BusyChildren[sig & (BUSY_CHILD_SLOTS - 1)];
}
inline bool IsChildBusy(SearchShared& shared, uint32_t sig) {
    return __atomic_load_n(&BusySlot(shared, sig), __ATOMIC_RELAXED) == sig;
}
inline void MarkChildBusy(SearchShared& shared, uint32_t sig) {
    __atomic_store_n(&BusySlot(shared, sig), sig, __ATOMIC_RELAXED);
}
// Another thread's mark in the same slot is left alone.
inline void ClearChildBusy(SearchShared& shared, uint32_t sig) {
    uint32_t& slot = BusySlot(shared, sig);
    if (__atomic_load_n(&slot, __ATOMIC_RELAXED) == sig) __atomic_store_n(&slot, 0u, __ATOMIC_RELAXED);
}

// Line of a node: its move followed by the child's line.
inline void BuildLine(PV* pv, const Move& mv, const PV& child) {
    CopyMove(pv->moves[0], mv);
    for (int i = 0; i < child.count; i++) CopyMove(pv->moves[i + 1], child.moves[i]);
    pv->count = child.count + 1;
}
