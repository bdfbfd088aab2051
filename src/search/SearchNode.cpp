// search/SearchNode.cpp — polling, playing moves on the search's path and the ordering pre-pass.
#include "search/SearchNode.h"

#include "eval/Eval.h"

static void PollNothing() {}

static PollHandler RunPollHandler = PollNothing;  // installed by the program that drives the search

void SetPollHandler(PollHandler handler) { RunPollHandler = handler != nullptr ? handler : PollNothing; }

// Only the main thread reads commands and keeps the clock; a helper stops when the main thread's search does.
bool PollSaysStop(SearchWorker& w) {
    if (w.bHelper) return false;
    RunPollHandler();
    if (CheckTime(w)) return false;
    if (w.shared->nEngineCommand != COMMAND_ABORT) w.shared->nEngineCommand = COMMAND_MOVE_NOW;
    return true;
}

// A move that moves, takes or promotes a pawn leaves the pawn-file table out of date. Reads the board as it
// stands before the move is played, or after it has been taken back.
static bool ChangesPawns(const SearchWorker& w, const Move& mv) {
    return (mv.flags & MOVE_PROMOTION) || (w.pos[mv.from] & 7) == PAWN || (w.pos[mv.to] & 7) == PAWN;
}

void PlaySearchMove(SearchWorker& w, Move& mv) {
    if (ChangesPawns(w, mv)) w.eval.bPawnsDirty = 1;
    MakeMove(mv, w.pos);
    w.side = Opponent(w.side);
    mv.sigAfter = ReadSignature(w.pos);
    CopyMove(w.SearchStack[w.nStackCount++], mv);
    w.nPly++;
    if (w.nPly > w.nSelDepth) w.nSelDepth = w.nPly;
}

void TakeBackSearchMove(SearchWorker& w, const Move& mv) {
    UnmakeMove(mv, w.pos);
    if (ChangesPawns(w, mv)) w.eval.bPawnsDirty = 1;
    w.nStackCount--;
    w.side = Opponent(w.side);
    w.nPly--;
}

void GivePrePassBonus(SearchWorker& w, MoveList& list, const HashEntry* entry) {
    bool following = w.bFollowPV && w.nPly < w.pvLastComplete.count;
    const Move& pvMove = w.pvLastComplete.moves[w.nPly < MAX_PLY ? w.nPly : 0];
    for (int i = 0; i < list.count; i++) {
        Move& mv = list.moves[i];
        if (following && SameMove(mv, pvMove)) {
            mv.score += ORDER_PV_MOVE;
            return;
        }
        if (entry && mv.from == entry->from && mv.to == entry->to && mv.flags == entry->moveFlags) {
            mv.score += ORDER_HASH_MOVE;
            return;
        }
    }
    w.bFollowPV = 0;
}
