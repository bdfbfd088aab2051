// shell/EngineTurn.cpp — the engine's turn: a book move, or the deepening loop with its stop rules, the move
// played and announced with its claims, and the predicted reply made for pondering.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "book/Book.h"
#include "egtb/Egtb.h"
#include "platform/Platform.h"
#include "search/Search.h"
#include "search/SearchThreads.h"
#include "shell/Commands.h"
#include "shell/Shell.h"

// From this depth on, two iterations in a row that see a mate within their depth end the search.
const int MATE_STOP_DEPTH = 5;
// A single legal move is searched this deep only when pondering follows, to find the reply to ponder on.
const int SINGLE_MOVE_PONDER_DEPTH = 5;

MoveList RootMoves;  // the legal moves of the position the engine thinks on

// Plays a move on the game position and records it in the game's history.
void RecordGameMove(Move& mv) {
    if (!PlayGameMove(mv)) WriteLog("game history full: the move is not recorded\n");
}

bool FindBookMove(Move& found) {
    szBookFrom[0] = 0;
    PositionToFen(GamePosition, nSideToMove, 0, szFenBuffer);
    ProbeBook();
    if (szBookFrom[0] == 0) return false;
    bBookMovePlayed = 1;
    char word[8];
    std::snprintf(word, sizeof word, "%c%c%c%c", std::tolower((unsigned char)szBookFrom[0]), szBookFrom[1],
                  std::tolower((unsigned char)szBookTo[0]), szBookTo[1]);
    // A book line that is not a legal move here (or would need a promotion letter) is not played;
    // the position is searched instead.
    if (!FindMoveByText(GamePosition, nSideToMove, word, found)) {
        WriteLog("book move %s is not legal here\n", word);
        return false;
    }
    return true;
}

bool TakePonderHit(Move& bookMove) {
    Shared.plan.nPonderOffset = TickCount() - Shared.plan.nSearchStart;
    Shared.nEngineMode = ENGINE_THINKING;
    if (!bOwnBook || !FindBookMove(bookMove)) return false;
    Shared.nEngineCommand = COMMAND_ABORT;
    return true;
}

// The book's answer, when it has one: played and announced.
static bool PlayBookAnswer() {
    szBookFrom[0] = 0;
    if (Shared.nEngineMode == ENGINE_ANALYZING || Shared.nEngineCommand == COMMAND_PONDER || nGameMove >= BOOK_PLIES)
        return false;
    Move found;
    if (!FindBookMove(found)) return false;
    MainWorker.mvBest = found;
    char text[16];
    MoveToText(text, MainWorker.mvBest, true);
    std::printf("\n%s\n", text);
    std::fflush(stdout);
    if (bKibitz || bComputerOpponent) std::printf("tellics kibitz book move:%s\n", text);
    WriteLog("< book %s\n", text);
    RecordGameMove(MainWorker.mvBest);
    return true;
}

void StartSearch() {
    bBookMovePlayed = 0;
    SetSearchThreads(nThreads);
    StartSearchClock(MainWorker);
    if (Shared.nEngineMode != ENGINE_ANALYZING) {
        WriteLog("think start, setting to ENGINE_THINKING\n");
        Shared.nEngineMode = ENGINE_THINKING;
    }
    if (Shared.nEngineCommand == COMMAND_PONDER) {
        WriteLog("think start, setting to ENGINE_PONDERING\n");
        Shared.nEngineMode = ENGINE_PONDERING;
    }
    Shared.nEngineCommand = COMMAND_NONE;
    GenerateMoves(GamePosition, RootMoves, nSideToMove, false);
}

static bool IsHistoryFull() { return nGameMove >= (uint32_t)MAX_GAME_MOVES; }

// A game longer than the history holds cannot go on soundly: a move left unrecorded could be neither taken
// back nor seen in a repetition. The engine then stops playing and says why.
static bool RefuseOverlongGame() {
    if (Shared.nEngineMode == ENGINE_ANALYZING || Shared.nEngineCommand == COMMAND_PONDER || !IsHistoryFull())
        return false;
    std::printf("tellusererror Game too long\n");
    std::fflush(stdout);
    WriteLog("tellusererror Game too long\n");
    nEngineSide = 0;
    return true;
}

// Runs commands, through the front end in use, until one stops the search (or, if `untilThinking`, turns a
// ponder search into thinking).
void WaitForCommand(const char* notice, bool untilThinking) {
    while (!IsStopping(Shared) && !(untilThinking && Shared.nEngineMode == ENGINE_THINKING)) RunNextCommand(notice);
}

// One legal move, or only one that keeps the Syzygy tables' result.
static bool HasOneMoveToPlay() {
    return RootMoves.count == 1 || (Shared.SyzygyRoot.bSyzygyRoot && Shared.SyzygyRoot.nSyzygyRootKept == 1);
}

enum { DEEPEN_ON, DEEPEN_STOP, DEEPEN_PONDER_WITHOUT_REPLY };

// The stop rules after one iteration; `mateFlag` remembers a mate found by the iteration before.
static int DecideAfterIteration(int score, bool& mateFlag) {
    if (IsStopping(Shared)) return DEEPEN_STOP;
    if (MainWorker.pvCurrent.count == 0 && MainWorker.pvLastComplete.count == 0) {
        if (Shared.nEngineMode == ENGINE_PONDERING) return DEEPEN_PONDER_WITHOUT_REPLY;
        if (Shared.nEngineMode == ENGINE_ANALYZING) {
            StopHelperSearch(Shared);
            WaitForCommand("<no legal moves ... waiting for command>\n", false);
        }
        return DEEPEN_STOP;
    }
    if (HasOneMoveToPlay() && Shared.nEngineMode == ENGINE_THINKING) {
        // One legal move needs no thought, but with pondering a few plies find the reply to ponder on.
        mateFlag = false;
        return bPonder && MainWorker.nIterDepth < SINGLE_MOVE_PONDER_DEPTH ? DEEPEN_ON : DEEPEN_STOP;
    }
    if (Shared.plan.nMateLimit > 0 && score >= MATE_SCORE + 1 - 2 * Shared.plan.nMateLimit &&
        Shared.nEngineMode == ENGINE_THINKING)
        return DEEPEN_STOP;
    if (MainWorker.nIterDepth >= MATE_STOP_DEPTH && score >= MATE_SCORE - MainWorker.nIterDepth &&
        Shared.nEngineMode == ENGINE_THINKING) {
        if (mateFlag) return DEEPEN_STOP;
        mateFlag = true;
        return DEEPEN_ON;
    }
    mateFlag = false;
    return DEEPEN_ON;
}

// The iterations after the first; false when a ponder search found that the predicted reply leaves us no move.
// `completed` follows the deepest iteration the main thread completed.
static bool DeepenFurther(int& score, int& completed) {
    bool mateFlag = false;
    for (;;) {
        int decision = DecideAfterIteration(score, mateFlag);
        if (decision == DEEPEN_PONDER_WITHOUT_REPLY) return false;
        if (decision == DEEPEN_STOP) return true;
        MainWorker.nIterDepth++;
        if ((Shared.nEngineMode == ENGINE_PONDERING || Shared.nEngineMode == ENGINE_ANALYZING) &&
            MainWorker.nIterDepth > Shared.plan.nDepthLimit) {
            StopHelperSearch(Shared);  // nothing deeper to search while the front end decides
            WaitForCommand("<max search depth reached ... waiting for command>\n", true);
        }
        if (MainWorker.nIterDepth > Shared.plan.nDepthLimit) return true;
        score = SearchIteration(MainWorker, MainWorker.nIterDepth);
        if (!IsStopping(Shared)) completed = MainWorker.nIterDepth;
    }
}

// Runs the iterations, the helper threads beside the main one from the second on; false when a ponder search
// found that the predicted reply leaves us no move. When a helper completed a deeper iteration than the main
// thread, its result is the search's.
bool Deepen(int& score) {
    score = SearchIteration(MainWorker, 1);
    int completed = IsStopping(Shared) ? 0 : 1;
    StartHelperSearch(MainWorker, Shared.plan.nDepthLimit);
    bool found = DeepenFurther(score, completed);
    StopHelperSearch(Shared);
    if (found) TakeDeeperHelperResult(MainWorker, completed, score);
    return found;
}

// The move to play: the search's choice, or the first legal move when the search was stopped before it had
// chosen one.
Move ChooseMoveToPlay() {
    for (int i = 0; i < RootMoves.count; i++)
        if (SameMove(RootMoves.moves[i], MainWorker.mvBest)) return RootMoves.moves[i];
    WriteLog("no searched move yet, playing the first legal move\n");
    return RootMoves.moves[0];
}

static void AnnounceCheckmate(int score) {
    if (score != MATE_SCORE - 1) return;  // the move played mates
    char text[32];
    std::snprintf(text, sizeof text, "%s {Checkmate}\n", nEngineSide == WHITE ? "1-0" : "0-1");
    WriteLog("%s", text);
    std::printf("%s", text);
}

int ScoreToShow(int score) {
    // -32768, 32768 and NO_SCORE carry no score of this search: show the last one shown.
    if (score == -SCORE_INFINITY || score == SCORE_INFINITY || score == NO_SCORE) return nLastScore;
    nLastScore = score;
    return score;
}

static void PlaySearchedMove(int score) {
    score = ScoreToShow(score);
    ReportThinking(MainWorker, score, Opponent(nSideToMove), BOUND_EXACT, true);
    MainWorker.mvBest = ChooseMoveToPlay();
    char text[16];
    MoveToText(text, MainWorker.mvBest, true);
    std::printf("\n%s\n", text);
    std::fflush(stdout);
    RecordGameMove(MainWorker.mvBest);
    WriteLog("< %s, nFifty=%d\n", text, GamePosition[CELL_FIFTY]);
    if (nSyzygyMen > 0)
        WriteLog("Syzygy probes %llu, hits %llu\n", (unsigned long long)MainWorker.probeCounts.nSyzygyProbes,
                 (unsigned long long)MainWorker.probeCounts.nSyzygyHits);
    AnnounceCheckmate(score);
    ClaimDraws();
}

static void AnnounceNoMove() {
    std::printf(InCheck(GamePosition, nEngineSide) ? "I lost\n" : "1/2-1/2 {Stalemate}\n");
    std::fflush(stdout);
    nEngineSide = 0;
}

// The opponent's reply we expect: the second move of the line, when it is legal after our move.
bool FindPredictedReply(Move& reply) {
    const Move* expected = nullptr;
    if (MainWorker.pvCurrent.count >= 2 && SameMove(MainWorker.pvCurrent.moves[0], MainWorker.mvBest)) {
        expected = &MainWorker.pvCurrent.moves[1];
    } else if (MainWorker.pvLastComplete.count >= 2 &&
               MainWorker.pvLastComplete.moves[0].from == MainWorker.mvBest.from &&
               MainWorker.pvLastComplete.moves[0].to == MainWorker.mvBest.to) {
        expected = &MainWorker.pvLastComplete.moves[1];
    }
    if (expected != nullptr) {
        MoveList replies;
        GenerateMoves(GamePosition, replies, nSideToMove, false);
        for (int i = 0; i < replies.count; i++) {
            if (!SameMove(replies.moves[i], *expected)) continue;
            reply = replies.moves[i];
            return true;
        }
    }
    WriteLog("Bailing on pondering as there is no expected reply in the PV\n");
    return false;
}

// Makes the predicted reply on the game position so that the next pass ponders on it.
static int PreparePondering(bool searchedMovePlayed) {
    WriteLog("Before Pondering Prep -- nEngineMode == %d, nEngineCommand = %d\n", Shared.nEngineMode.load(),
             Shared.nEngineCommand.load());
    if (Shared.nEngineMode == ENGINE_ANALYZING) return TURN_CONTINUE;
    // A command that waited for the search (undo) runs first: it applies to the move just played.
    if (!bPonder || !searchedMovePlayed || nEngineSide == 0 || bCommandPending) return TURN_HOLD;
    if (IsHistoryFull()) return TURN_HOLD;
    if (!FindPredictedReply(mvPonder)) return TURN_HOLD;
    RecordGameMove(mvPonder);
    char text[8];
    WriteLog("Pondering on %s\n", MoveToText(text, mvPonder, false));
    MoveList answers;
    GenerateMoves(GamePosition, answers, nSideToMove, false);
    if (answers.count > 0) {
        Shared.nEngineCommand = COMMAND_PONDER;
        return TURN_CONTINUE;
    }
    TakeBackGameMove();
    return TURN_HOLD;
}

int RunEngineTurn() {
    if (RefuseOverlongGame()) return TURN_HOLD;
    if (PlayBookAnswer()) return PreparePondering(false);
    StartSearch();
    int score = 0;
    if (!Deepen(score)) {
        WriteLog("backing out the pondering move because there is no legal reply\n");
        TakeBackGameMove();
        return PreparePondering(false);
    }
    bool played = false;
    bool haveMove = MainWorker.pvCurrent.count != 0 || MainWorker.pvLastComplete.count != 0 ||
                    Shared.nEngineCommand == COMMAND_MOVE_NOW;
    if (Shared.nEngineMode == ENGINE_THINKING && Shared.nEngineCommand != COMMAND_ABORT && haveMove &&
        RootMoves.count > 0) {
        PlaySearchedMove(score);
        played = true;
    }
    if (!played && MainWorker.pvLastComplete.count == 0 && !IsStopping(Shared) &&
        Shared.nEngineMode != ENGINE_ANALYZING)
        AnnounceNoMove();
    return PreparePondering(played);
}
