// shell/ShellData.cpp — the shell's globals: modes, flags, clock settings, turn timing and input buffers.
#include "shell/Shell.h"

// Version texts of this build; the word size decides which pair a build carries.
const char* const kVersionText = sizeof(void*) == 8 ? "Haldorn 0.84b-64 KV" : "Haldorn 0.84b-32 KV";
const char* const kVersionBanner = sizeof(void*) == 8 ? "# 64-bit version                  #\n"
                                                      : "# 32-bit version                  #\n";

int nEngineMode = ENGINE_IDLE;          // idle, thinking, pondering or analysing
int nEngineCommand = COMMAND_NONE;      // what the running search is told to do at its next node
int bCommandPending = 0;                // the last line must be run again once the search has returned
int nEngineSide = 0;                    // the side the engine plays; 0 for none

int bKibitz = 0;                        // send tellics kibitz lines (ini)
int bLogging = 0;                       // write the log (ini)
int bPost = 1;                          // show thinking lines
int bPonder = 0;                        // think on the opponent's time
int bXboardMode = 0;                    // a front end drives us: no "> " prompt
int bComputerOpponent = 0;              // the opponent is a computer: kibitz to it as well
int bBookMovePlayed = 1;                // the last turn came from the book: no pondering after it
FILE* LogFile = nullptr;                // the open log, when bLogging

int nLevelMoves = 0;                    // moves per time control; 0 for the whole game
int nFischerInc = 0;                    // increment per move in ms, already cut to 90 %
int nRemainingTime = 0;                 // our clock less the safety reserve, ms
uint32_t nThinkTime = 1000;             // target for this move, ms; all ones for no limit
int nPollMask = 0x1fff;                 // the search polls input when nNodes & nPollMask is 0
int bClockKnown = 0;                    // a time command has told us our clock
uint32_t nClockLimit = 4294967295u;     // our clock less the lag reserve: no think may outlast it, ms

uint32_t nSearchStart = 0;              // tick count when the current search began
uint32_t nPonderOffset = 0;             // time pondered before a ponder hit, ms
int nIterDepth = 1;                     // depth of the current iteration
int nLastScore = 0;                     // score shown with the last played move
Move mvPonder;                          // the opponent's reply we ponder on

char szLine[256];                       // the last input line, with its line end
char szCommand[256];                    // its first word
