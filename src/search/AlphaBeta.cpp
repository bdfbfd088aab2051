// search/AlphaBeta.cpp — the principal-variation alpha-beta search of one node, with its draw, table,
// tablebase and null-move exits, extensions and late-move reductions.
#include <cstdlib>

#include "egtb/Egtb.h"
#include "eval/Eval.h"
#include "search/MultiPv.h"
#include "search/SearchNode.h"

// The null move's reply is searched this many plies shallower than a normal move's.
const int NULL_MOVE_REDUCTION = 3;
// A table entry may cut the search from this ply on (one ply later while pondering): nearer the root a stale
// entry could decide the move.
const int TABLE_CUTOFF_PLY = 2;
// Late moves are reduced from this move of the list on, at this depth or more, and only inside a window of
// this size around 0, where no mate score is at stake.
const int REDUCE_FROM_MOVE = 3;
const int REDUCE_FROM_DEPTH = 2;
const int REDUCE_WINDOW = 1000;
// Extensions in force on one path at most.
const int MAX_EXTENSIONS = 10;
// A root fail high below this score keeps the clock going until the new best move is found.
const int ROOT_FAIL_HIGH_BELOW = 300;
// A win/draw/loss verdict holds at any depth: it is stored this many plies deeper than its node's depth.
const int SYZYGY_STORE_EXTRA_DEPTH = 6;

bool IsRepetition(const SearchWorker& w, uint32_t sig) {
    for (int i = (int)w.nStackCount - 3; i >= 0; i -= 2)
        if (w.SearchStack[i].sigAfter == sig) return true;
    return sig == nInitialSig;
}

bool HasPieces(const Position& pos, int side) {
    int colour = side == WHITE ? 0 : 1;
    for (int type = QUEEN; type <= KNIGHT; type++)
        if (pos.nPieceCount[colour][type] > 0) return true;
    return false;
}

static int ClampToWindow(int score, int alpha, int beta) {
    if (score <= alpha) return alpha;
    if (score >= beta) return beta;
    return score;
}

// The fifty-move rule draws, unless the move that reached its hundredth half-move mated.
static int ScoreFiftyMoveDraw(SearchWorker& w, int inCheck, int alpha, int beta) {
    if (!inCheck) return 0;
    MoveList& list = w.MoveLists[w.nPly];
    GenerateMoves(w.pos, list, w.side, false);
    return list.count == 0 ? ClampToWindow(w.nPly - MATE_SCORE, alpha, beta) : 0;
}

// A stored result of enough depth and a fitting bound answers the node; NO_SCORE when it does not.
// Near the root the table is not trusted: at ply 1 (2 while pondering) a stale entry could decide the move.
static int TableCutoff(const SearchWorker& w, const HashEntry* entry, int depth, int alpha, int beta) {
    int minPly = w.shared->nEngineMode.load(std::memory_order_relaxed) == ENGINE_PONDERING ? TABLE_CUTOFF_PLY + 1
                                                                                           : TABLE_CUTOFF_PLY;
    if (entry == nullptr || w.nPly < minPly || (int)entry->depth < depth) return NO_SCORE;
    int score = ScoreFromTable(entry->score, w.nPly);
    if (entry->bound == BOUND_EXACT) return score;
    if (entry->bound == BOUND_UPPER && score <= alpha) return alpha;
    if (entry->bound == BOUND_LOWER && score >= beta) return beta;
    return NO_SCORE;
}

// The tablebases' verdict, scored from the root and clamped to the window; NO_SCORE when they do not answer. A
// verdict known only as win/draw/loss holds at any depth: it goes into the table as exact, a few plies deeper
// than this node's depth, so that deeper searches take it without probing again.
static int TablebaseCutoff(SearchWorker& w, int depth, int alpha, int beta, uint32_t sig) {
    TablebaseResult verdict = ProbeTablebases(w.pos, w.side, w.pos.nPieces, w.nPly, depth, w.probeCounts);
    if (verdict.outcome == EGTB_NO_ANSWER) return NO_SCORE;
    int score = TablebaseScore(verdict, w.nPly);
    if (verdict.plies == EGTB_NO_DISTANCE) {
        int stored = depth < 0 ? SYZYGY_STORE_EXTRA_DEPTH : depth + SYZYGY_STORE_EXTRA_DEPTH;
        StoreHash(*w.shared, nullptr, stored < MAX_PLY ? stored : MAX_PLY, score, BOUND_EXACT, w.nPly, sig);
    }
    return ClampToWindow(score, alpha, beta);
}

// Passes the turn and searches NULL_MOVE_REDUCTION plies shallower than normal: if even that holds beta, the
// node is a cut.
// Returns beta for a cut, NO_SCORE otherwise (also when the search was told to stop).
static int TryNullMove(SearchWorker& w, int depth, int beta, uint32_t sig) {
    Move null = {};
    null.flags = NULL_MOVE;
    MakeNullMove(null, w.pos);
    null.sigAfter = ReadSignature(w.pos);
    w.SearchStack[w.nStackCount++] = null;
    w.side = Opponent(w.side);
    w.nPly++;
    PV line;
    line.count = 0;
    int score = -Search(w, depth - 1 - NULL_MOVE_REDUCTION, -beta, -beta + 1, &line, 1);
    UnmakeNullMove(null, w.pos);
    w.side = Opponent(w.side);
    w.nPly--;
    w.nStackCount--;
    if (IsStopping(*w.shared) || score < beta) return NO_SCORE;
    StoreHash(*w.shared, nullptr, depth, beta, BOUND_LOWER, w.nPly, sig);
    return beta;
}

bool MayReduce(const SearchWorker& w, const Move& mv, int index, int depth, int alpha, int beta, int inCheck) {
    if (std::abs(alpha) >= REDUCE_WINDOW || std::abs(beta) >= REDUCE_WINDOW) return false;
    if (index < REDUCE_FROM_MOVE || depth < REDUCE_FROM_DEPTH || inCheck) return false;
    if ((mv.flags & (MOVE_PROMOTION | MOVE_CHECK | MOVE_CAPTURE)) || mv.score >= ORDER_CHECK) return false;
    if (w.nReductions > w.nPly / 3 + 1) return false;
    return (w.pos[mv.to] & 7) != PAWN;
}

bool MayExtend(const SearchWorker& w, const Move& mv, int count) {
    return w.nExtensions < MAX_EXTENSIONS && ((mv.flags & MOVE_CHECK) || count == 1);
}

// Searches the child reached by `mv` (already played): zero window after the first move, with a re-search
// when the move lands inside the window, and a full-depth re-search of a reduced move that beats alpha.
static int SearchChild(SearchWorker& w, const Move& mv, int index, int count, int depth, int alpha, int beta,
                       int inCheck, PV& line) {
    int d = depth;
    bool reduced = MayReduce(w, mv, index, depth, alpha, beta, inCheck);
    if (reduced) {
        d--;
        w.nReductions++;
        w.nExtensions--;
    }
    bool extended = MayExtend(w, mv, count);
    if (extended) {
        d++;
        w.nExtensions++;
    }
    line.count = 0;
    int score;
    if (index == 0) {
        score = -Search(w, d - 1, -beta, -alpha, &line, 0);
    } else {
        score = -Search(w, d - 1, -alpha - 1, -alpha, &line, 0);
        if (!IsStopping(*w.shared) && alpha < score && score < beta) {
            line.count = 0;
            score = -Search(w, d - 1, -beta, -alpha, &line, 0);
        }
    }
    if (extended) w.nExtensions--;
    if (reduced) {
        w.nReductions--;
        w.nExtensions++;
        if (score > alpha && !IsStopping(*w.shared)) {
            line.count = 0;
            score = -Search(w, depth - 1, -beta, -alpha, &line, 0);
        }
    }
    return score;
}

// The root shows every new best line and tells the clock how the iteration is going. With several lines the
// clock follows the best line alone, and a line is shown when its depth is done, or at once when it failed high
// or low.
static void ReportRootMove(SearchWorker& w, int score, int alpha, int beta) {
    if (w.bHelper) return;  // a helper's root only feeds the table
    bool clock = w.nPvLine == 0;
    if (clock) w.bRootFailHigh = 0;
    int bound = BOUND_EXACT;
    if (score <= alpha) {
        bound = BOUND_UPPER;
        if (clock) w.bRootFailLow = 1;
    } else if (score >= beta) {
        bound = BOUND_LOWER;
        if (clock && score < ROOT_FAIL_HIGH_BELOW) w.bRootFailHigh = 1;
    }
    if (w.nLinesWanted == 1) {
        ReportThinking(w, score, w.side, bound, false);
    } else if (bound != BOUND_EXACT) {
        w.nShownLine = w.nPvLine + 1;
        w.nShownSelDepth = w.nSelDepth;
        ReportThinking(w, score, w.side, bound, false);
        w.nShownLine = 1;
    }
}

int Search(SearchWorker& w, int depth, int alpha, int beta, PV* pv, int afterNull) {
    if (IsPollNode(*w.shared, CountNode(w)) && PollSaysStop(w)) return 0;
    if (IsStopping(*w.shared)) return 0;
    uint32_t sig = ReadSignature(w.pos);
    int inCheck = w.pos[CELL_CHECK];
    if (w.nPly > 0 && IsRepetition(w, sig)) return 0;
    if (w.nPly > 0 && w.pos[CELL_FIFTY] >= 100) return ScoreFiftyMoveDraw(w, inCheck, alpha, beta);
    int bound = BOUND_UPPER;
    HashEntry found;
    const HashEntry* entry = ProbeHash(*w.shared, sig, found);
    int cut = TableCutoff(w, entry, depth, alpha, beta);
    if (cut != NO_SCORE) return cut;
    if (w.nPly > 0) {
        cut = TablebaseCutoff(w, depth, alpha, beta, sig);
        if (cut != NO_SCORE) return cut;
        if (w.nPly == MAX_PLY) {
            pv->count = 0;
            return Evaluate(w.eval, w.pos, w.side, alpha, beta);
        }
    }
    if (depth <= 0) {
        w.nQPly = 0;
        return Quiesce(w, alpha, beta, pv, NO_SQUARE);
    }
    if (!w.bFollowPV && depth > 1 && w.bNullAllowed && !afterNull && !inCheck &&
        TryNullMove(w, depth, beta, sig) != NO_SCORE)
        return beta;
    if (IsStopping(*w.shared)) return 0;

    MoveList& list = w.MoveLists[w.nPly];
    GenerateMoves(w.pos, list, w.side, false);
    // The moves the front end asked for come before the tables' choice, which might share none of them.
    // The lines after the best one start with the moves the tables rule out once the kept ones are shown, and
    // leave out the moves already shown.
    if (w.nPly == 0) {
        if (w.shared->nRootChoices > 0) KeepRootChoices(*w.shared, list);
        else if (w.nPvLine == 0 || w.nPvLine < w.shared->SyzygyRoot.nSyzygyRootKept)
            KeepSyzygyRootMoves(w.shared->SyzygyRoot, list);
        if (w.nPvLine > 0) DropShownRootMoves(w, list);
    }
    int count = list.count;
    if (count == 0) return inCheck ? ClampToWindow(w.nPly - MATE_SCORE, alpha, beta) : 0;
    if (entry != nullptr) ReadHashMove(*w.shared, sig, found);
    GivePrePassBonus(w, list, entry);
    OrderMoves(w, list);

    PV line;
    Move best = {};
    bool shared = SharesNode(w, depth);
    uint8_t putOff[MAX_MOVES];  // moves another thread was inside, by their place in the list
    int nPutOff = 0;
    // The list's moves in order, then the ones put off.
    for (int round = 0; round < count + nPutOff; round++) {
        bool late = round >= count;
        int i = late ? putOff[round - count] : round;
        // Each move after the first is picked a round early (below).
        if (i == 0 && PICKED_MOVES > 0) PickMove(&list.moves[0], count);
        Move mv;
        CopyMove(mv, list.moves[i]);
        // The next move's slot is fetched while this move is searched. Picking it now picks the move the
        // next round would: nothing changes the list in between.
        if (!late && i + 1 < count) {
            if (i + 1 < PICKED_MOVES) PickMove(&list.moves[i + 1], count - i - 1);
            PrefetchHash(*w.shared, SignatureAfter(w.pos, list.moves[i + 1]));
        }
        if (shared && !late && i > 0 && IsChildBusy(*w.shared, SignatureAfter(w.pos, mv))) {
            putOff[nPutOff++] = (uint8_t)i;
            continue;
        }
        PlaySearchMove(w, mv);
        // The child probes its slot first thing (quiescence nodes, which never do, are not prefetched for).
        PrefetchHash(*w.shared, mv.sigAfter);
        if (shared) MarkChildBusy(*w.shared, mv.sigAfter);
        int score = SearchChild(w, mv, i, count, depth, alpha, beta, inCheck, line);
        if (shared) ClearChildBusy(*w.shared, mv.sigAfter);
        TakeBackSearchMove(w, mv);
        if (IsStopping(*w.shared)) return alpha;
        if (score <= alpha && !(w.nPly == 0 && i == 0)) continue;
        if (!(mv.flags & MOVE_CAPTURE) && depth > 1) UpdateHistory(w, mv, depth);
        best = mv;
        BuildLine(pv, mv, line);
        if (w.nPly == 0) ReportRootMove(w, score, alpha, beta);
        if (score > alpha) bound = BOUND_EXACT;
        alpha = score;
        if (score >= beta) {
            if (!(mv.flags & MOVE_CAPTURE)) UpdateKillers(w, w.nPly, mv, score);
            StoreHash(*w.shared, &mv, depth, score, BOUND_LOWER, w.nPly, sig);
            return beta;
        }
        if (w.nPly == 0 && w.nPvLine == 0) w.nRootScore = score;
    }
    // A node where no move raised alpha has no best move worth remembering. A root searched without the moves
    // already shown has neither its exact score nor an upper bound of it.
    if (w.nPly > 0 || w.nPvLine == 0)
        StoreHash(*w.shared, bound == BOUND_EXACT ? &best : nullptr, depth, alpha, bound, w.nPly, sig);
    return alpha;
}
