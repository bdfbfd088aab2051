// search/Worker.h — the state of a search: what one search writes as it goes (SearchWorker), and what all the
// searches of one move share (SearchShared): the table, the stop word, the mode, the time plan and limits, the
// root's limits.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "board/Board.h"
#include "egtb/Egtb.h"
#include "eval/Eval.h"

const int MAX_PLY = 50;

enum { ENGINE_IDLE = 0, ENGINE_THINKING = 1, ENGINE_PONDERING = 2, ENGINE_ANALYZING = 3 };
enum { COMMAND_NONE = 0, COMMAND_MOVE_NOW = 1, COMMAND_ABORT = 2, COMMAND_PONDER = 3 };

// What one slot of the transposition table holds, as a probe reads it.
struct HashEntry {
    uint32_t sig;
    uint16_t age;
    int16_t score;
    uint16_t moveFlags;
    uint8_t bound;
    uint8_t depth;
    uint8_t from;
    uint8_t to;
};

// One slot as it lies in the table: two words, each read and written whole (HashTable.cpp says how a slot
// written by two threads at once is told apart).
struct HashSlot {
    uint64_t key;
    uint64_t data;
};
static_assert(sizeof(HashSlot) == 16, "a slot takes 16 bytes");

struct PV {
    int32_t count;
    Move moves[MAX_PLY];
};

struct KillerSlot {
    Move first;
    int32_t firstScore;
    Move second;
    int32_t secondScore;
};

// The most lines a front end may ask for at once; a position with fewer legal moves shows one line per move.
const int MAX_MULTI_PV = 64;

// One line of the root among several: its moves and its score from the root side's view. A line whose move the
// Syzygy tables rule out shows their result of that move.
struct RootLine {
    PV pv;
    int score;         // the score shown
    int nSearchScore;  // the search's own score, which the next iteration's window is centred on
    int bTableScore;   // the score shown is the tables' result of the line's move
    int nSelDepth;     // the deepest ply its search reached
};

const int SEARCH_STACK_SIZE = MAX_GAME_MOVES + MAX_PLY;
const int KILLER_PLIES = 52;

// ---- What the front end asks of a search: both protocols fill one record ----

const uint32_t NO_TIME_LIMIT = 4294967295u;
// Bounds of believable clock values, ms; larger ones would overflow the sums of the time plan.
const int MAX_CLOCK_MS = 1000000000;

struct SearchLimits {
    int clockMs = -1;        // our clock before the move, ms; -1 when the front end has not told it
    int incrementMs = 0;     // the increment per move, ms, as the front end gives it
    uint32_t movesToGo = 0;  // moves until the clock is refilled; 0 for the rest of the game
    int moveTimeMs = -1;     // the time for this move itself, ms; -1 for none
    int depth = MAX_PLY;     // the deepest iteration
    int mate = 0;            // a thinking search stops at a mate in this many moves; 0 for none
    uint32_t nodes = 0;      // a thinking search stops after this many nodes; 0 for none
    bool infinite = false;   // only a command ends the search
    bool ponder = false;     // the search starts on the opponent's time, until a ponder hit or a stop
};

// What a search's limits come to (the time plan and the stop limits, PlanSearch), and the search's own clock.
struct SearchPlan {
    int bClockKnown = 0;                   // a clock was given: the hard stop and the lag cap apply
    uint32_t nThinkTime = 1000;            // the allotted time for this move, ms; NO_TIME_LIMIT for none
    uint32_t nHardStop = 0;                // half the clock less its reserve, plus the increment: the longest think
    uint32_t nClockLimit = NO_TIME_LIMIT;  // the clock less a lag reserve: once a move is found, the latest end
    int nRemainingTime = 0;                // the clock less its 2 s reserve, ms
    int nDepthLimit = MAX_PLY;             // the deepest iteration
    int nMateLimit = 0;                    // moves of a mate that ends a thinking search; 0 for none
    uint32_t nNodeLimit = 0;               // a thinking search stops after this many nodes; 0 for none
    uint32_t nSearchStart = 0;             // tick count when the search began
    uint32_t nPonderOffset = 0;            // ms pondered before a ponder hit made the search ours
};

// The unit in which processor caches hold memory. Words that several threads read at every node sit in a line
// of their own, so that no thread's writes nearby make every other thread fetch them again.
const int CACHE_LINE_BYTES = 64;

// The deepest iteration a helper has completed in the running search, written under its lock by the helper that
// completed it: the main thread plays it when its own search got less deep.
struct HelperResult {
    std::mutex lock;
    int nDepth = 0;        // the depth completed; 0 while no helper has completed one
    int nScore = 0;        // its score, from the root side's view
    PV pv = {};            // its line
    int nStopDepth = 0;    // a thinking search ends when a helper completes this depth (the search's depth limit)
    int bEndedSearch = 0;  // a helper that completed that depth set the stop word
};

// Slots for the positions the threads of a search are inside (a power of two): a few per thread and ply are in
// use at once, so collisions are rare.
const int BUSY_CHILD_SLOTS = 8192;

// What every search of the engine shares: set up at start-up, told by whoever drives the search, read at every
// node. Nothing in it belongs to one search's path. Its first line holds what every node reads, and nothing else.
struct alignas(CACHE_LINE_BYTES) SearchShared {
    // The transposition table: made once at start-up, kept from search to search through a game.
    HashSlot* HashTable = nullptr;    // nHashEntries slots, or null
    uint32_t nHashEntries = 8388608;  // a power of two; 128 MB unless "hashsize=" says otherwise
    int16_t nHashAge = 0;             // counts the searches of this game

    // The helper threads read these while the main thread's commands change them, hence atomic words.
    std::atomic<int> nEngineMode{ENGINE_IDLE};      // ENGINE_*: thinking, pondering or analysing
    std::atomic<int> nEngineCommand{COMMAND_NONE};  // COMMAND_*: the stop word, what the running search must do
                                                    // at its next node, in every thread
    std::atomic<int> nPollMask{0x1fff};             // the search polls input when its node count & nPollMask is 0
    std::atomic<int> bHelpersSearching{0};          // helpers search beside the main thread (BusyChildren in use)

    alignas(CACHE_LINE_BYTES) SearchPlan plan;  // the coming or running search's time, limits and clock

    Move RootChoices[MAX_MOVES] = {};  // searchmoves: the only moves the root searches, when nRootChoices is not 0
    int nRootChoices = 0;
    SyzygyRootVerdict SyzygyRoot;  // the Syzygy tables' verdict on the root and the moves that keep it

    // While helpers search beside the main thread: the positions each thread is searching now, so that a
    // thread reaching a node another one is inside searches the node's other moves first (SearchNode.h): their
    // signatures, read and written whole, 0 for none. Every thread writes them, so they keep lines of their own.
    alignas(CACHE_LINE_BYTES) uint32_t BusyChildren[BUSY_CHILD_SLOTS] = {};
    alignas(CACHE_LINE_BYTES) HelperResult Deepest;
};

// The search has been told to stop (keeping its best root move, or discarding the iteration): every node
// unwinds at once. The stop word is the one int nEngineCommand above; searches on several threads make it
// atomic there and read it here.
inline bool IsStopping(const SearchShared& shared) {
    int command = shared.nEngineCommand.load(std::memory_order_relaxed);
    return command == COMMAND_MOVE_NOW || command == COMMAND_ABORT;
}

// Everything one search writes while it searches: its own copy of the game, the path from the root, the move
// lists, the lines found, the ordering tables, the evaluation's scratch and the counters. Made once (it is large:
// never on the stack), bound to its shared part, and started afresh by StartSearchClock at each new search. It
// starts a cache line of its own: its thread writes its first lines at every node.
struct alignas(CACHE_LINE_BYTES) SearchWorker {
    SearchShared* shared = nullptr;  // the table, the stop word and the mode this worker searches with
    int bHelper = 0;                 // a helper thread's worker: it reads no input, keeps no clock, prints nothing

    Position pos = {};    // the position being searched, a copy of the game's
    int side = WHITE;     // its side to move
    int nPly = 0;         // distance of the current node from the root
    int nSelDepth = 0;    // the deepest ply the running line's search has reached (shown with several lines)
    int nQPly = 0;        // depth inside the quiescence search
    int nExtensions = 0;  // extensions in force on the current path (net of reductions)
    int nReductions = 0;  // late-move reductions in force on the current path
    uint32_t nNodes = 0;  // Search and Quiesce calls since the search started (CountNode)
    int nIterDepth = 1;   // depth of the running iteration

    int bFollowPV = 0;              // the search is still walking along the last complete line
    int bNullAllowed = 0;           // the root side has a piece, so null moves are sound
    int bRootFailLow = 0;           // the root's first move fell below the window this iteration
    int bRootFailHigh = 0;          // the root failed high below 300 and has no new best move yet
    int nRootScore = NO_SCORE;      // best root score of the running iteration
    int nLastIterScore = NO_SCORE;  // score of the last accepted iteration

    PV pvCurrent = {};       // line of the running iteration
    PV pvLastComplete = {};  // line of the last accepted iteration
    Move mvBest = {};        // the move the last accepted iteration chose

    Move SearchStack[SEARCH_STACK_SIZE] = {};  // the game's moves followed by the moves of the current path
    uint32_t nStackCount = 0;                  // records of SearchStack in use
    MoveList MoveLists[MAX_PLY + 1] = {};      // one move list per ply
    KillerSlot Killers[KILLER_PLIES] = {};     // two quiet cut-off moves per ply
    int32_t nHistory[128][128] = {};           // rewards of quiet moves that raised alpha, by from and to square

    EvalState eval = {};                    // the evaluation's pawn tables, scratch and pawn cache
    TablebaseProbeCounts probeCounts = {};  // tablebase probes: Gaviota's by kind, ply and depth, Syzygy's

    // Several lines at once (MultiPv.cpp): after the best line the root is searched again without the moves
    // already shown.
    int nLinesWanted = 1;                   // lines the running iteration shows: nMultiPv when it began
    int nPvLine = 0;                        // the line being searched, 0 for the best one
    RootLine RootLines[MAX_MULTI_PV] = {};  // the running iteration's lines, in the order they were found
    RootLine LastLines[MAX_MULTI_PV] = {};  // the last iteration that found all its lines, best first
    int nLastLines = 0;                     // lines in LastLines
    int nShownLine = 1;                     // the number the next thinking line carries
    int nShownSelDepth = 0;                 // the deepest ply of the line the next thinking line shows
    int bShownAsIs = 0;                     // the next thinking line's score is the tables' result of its move
};

// One more node of the worker's search; returns the new count. The count is written whole because the main
// thread adds up the helpers' counts while they search; only the worker's own thread writes it, so the caller
// goes on with the count returned rather than reading it back.
inline uint32_t CountNode(SearchWorker& w) {
    uint32_t nodes = w.nNodes + 1;
    __atomic_store_n(&w.nNodes, nodes, __ATOMIC_RELAXED);
    return nodes;
}

// Whether a node of this count polls input and the clock.
inline bool IsPollNode(const SearchShared& shared, uint32_t nodes) {
    return (nodes & (uint32_t)shared.nPollMask.load(std::memory_order_relaxed)) == 0;
}
