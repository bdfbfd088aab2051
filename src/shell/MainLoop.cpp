// shell/MainLoop.cpp — the main loop's frame: waiting for and running commands, the engine's turn, holding.
#include <cstdio>

#include "shell/Shell.h"

// Where the next pass of the loop goes.
enum {
    LOOP_TOP = 1,
    LOOP_RUN_PENDING = 21,
    LOOP_AFTER_PENDING = 22,
    LOOP_WAIT = 23,
    LOOP_ENGINE_TURN = 3,
    LOOP_HOLD = 7,
    LOOP_CONTINUE = 8
};

// Top of a pass: whose turn is it? A prepared ponder search is the engine's turn as well, although
// the opponent is to move on the board.
static int StepTop() {
    std::fflush(stdout);
    if (nEngineMode == ENGINE_ANALYZING) nEngineSide = nSideToMove;
    if (nEngineSide == nSideToMove || nEngineCommand == COMMAND_PONDER) return LOOP_ENGINE_TURN;
    return LOOP_RUN_PENDING;
}

static int StepAfterPending() {
    if (nEngineMode == ENGINE_ANALYZING || nEngineCommand == COMMAND_PONDER) return LOOP_TOP;
    return LOOP_WAIT;
}

static int StepWait() {
    if (nSideToMove == nEngineSide) return LOOP_TOP;
    WriteLog("waiting for input\n");
    if (ReadInputLine(1) == 1) HandleCommand();
    return LOOP_TOP;
}

// Between turns: the search has stopped; show we are ready unless a ponder search follows.
static int StepHold() {
    if (nEngineCommand == COMMAND_PONDER) return LOOP_CONTINUE;
    WriteLog("Engine holding...\n");
    ShowPrompt();
    nEngineMode = ENGINE_IDLE;
    nEngineCommand = COMMAND_NONE;
    return bCommandPending ? LOOP_RUN_PENDING : LOOP_WAIT;
}

int RunMainLoop() {
    int step = LOOP_TOP;
    for (;;) {
        switch (step) {
        case LOOP_TOP: step = StepTop(); break;
        case LOOP_RUN_PENDING:
            if (bCommandPending) HandleCommand();
            step = LOOP_AFTER_PENDING;
            break;
        case LOOP_AFTER_PENDING: step = StepAfterPending(); break;
        case LOOP_WAIT: step = StepWait(); break;
        case LOOP_ENGINE_TURN: step = RunEngineTurn() == 8 ? LOOP_CONTINUE : LOOP_HOLD; break;
        case LOOP_HOLD: step = StepHold(); break;
        case LOOP_CONTINUE:
        default: step = bCommandPending ? LOOP_RUN_PENDING : LOOP_TOP; break;
        }
    }
}
