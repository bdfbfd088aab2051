// shell/Shell.h — start-up, the main loop and its modes, ini and log, input, commands, time, claims, the engine's turn.
#pragma once

#include <cstdint>
#include <cstdio>

#include "board/Board.h"

enum { ENGINE_IDLE = 0, ENGINE_THINKING = 1, ENGINE_PONDERING = 2, ENGINE_ANALYZING = 3 };
enum { COMMAND_NONE = 0, COMMAND_MOVE_NOW = 1, COMMAND_ABORT = 2, COMMAND_PONDER = 3 };

// Version texts, decided by the word size of the build.
extern const char* const kVersionText;     // "Haldorn 0.84b-64 KV" / "Haldorn 0.84b-32 KV"
extern const char* const kVersionBanner;   // "# 64-bit version                  #\n" / 32-bit

// ---- Modes and flags (ShellData.cpp) ----

extern int nEngineMode;
extern int nEngineCommand;
extern int bCommandPending;
extern int nEngineSide;                 // the side the engine plays; 0 for none

extern int bKibitz, bLogging, bPost, bPonder, bXboardMode, bComputerOpponent, bBookMovePlayed;
extern FILE* LogFile;

// ---- Time control ----

extern int nLevelMoves;
extern int nFischerInc;                 // ms, already 90 % of the increment
extern int nRemainingTime;              // clock less the 2000 ms reserve
extern uint32_t nThinkTime;             // ms for this move; 4294967295 = no limit
extern int nPollMask;
extern int bClockKnown;                 // a time command has reported the clock since start-up
extern uint32_t nClockLimit;            // the clock less a lag reserve, ms: the latest a think may end

// ---- The engine's turn ----

extern uint32_t nSearchStart;
extern uint32_t nPonderOffset;
extern int nIterDepth;
extern int nLastScore;
extern Move mvPonder;

// ---- Input ----

extern char szLine[256];
extern char szCommand[256];

// ---- Operations ----

void ReadIniFile();
void OpenLog();
void WriteLog(const char* format, ...);   // writes only when bLogging
void StartNewGame();
int StartGameFromFen(const char* fen);   // StartNewGame, then the set-up position
void ShowPrompt();
void ShutDown();                           // releases tables, closes the log, exits 0

void SetUpConsole();
int ReadInputLine(int blocking);           // 1 line read (end of input reads as quit), 0 nothing / empty
void HandleCommand();
void ReportNotHandled();

void HandleLevel();
void HandleTime();

bool IsThirdRepetition(uint32_t sig);
void ClaimDraws();                         // repetition, else fifty-move rule; none for a mated side

// Steps 3 to 6 of the main loop; returns 7 (hold) or 8 (continue).
int RunEngineTurn();
int RunMainLoop();
