// egtb/Egtb.h — Gaviota tablebase set-up, self-test, probing and release.
#pragma once

#include <cstdint>

extern int bEgtbAvailable;              // the 5-man self-test probe succeeded
extern char szEgtbFolder[288];          // "egtbfolder=": folders separated by ';'
extern int nEgtbCompressionType;        // "egtbcompressiontype=": 0 plain, 1..9 .gtb.cpN
extern const char** EgtbFolderList;     // the probing library's folder list; null when released

// Takes the self-test's console text instead of standard output when set (a protocol of its own frames it).
extern void (*SelfTestWriter)(const char* text);

// Hands the folders and scheme to the probing library, runs the three self-test probes and prints them.
// Returns 0 when tablebases are available, 1 otherwise.
int InitTablebases();
// Releases the cache, closes the probing library and frees the folder list (at quit and exit).
void ReleaseTablebases();
// Score of SearchPosition / nSearchSide from the side to move's view: 0 draw, +-(32767 - plies),
// 1 for no answer, -1 when tablebases are unavailable.
int ProbeTablebase(int soft);

// ---- Probe accounting: how often the search asks, by kind, ply and remaining depth ----

const int EGTB_COUNT_PLIES = 51;        // plies 0..50 of the search
const int EGTB_COUNT_DEPTHS = 16;       // remaining depth 0..15; below 0 counts as 0, above 15 as 15

extern uint32_t nTablebaseProbes[2][EGTB_COUNT_PLIES][EGTB_COUNT_DEPTHS];  // [soft][ply][depth]

// Called by the search at its probe site, just before ProbeTablebase.
void CountTablebaseProbe(int soft, int ply, int depth);
void ClearTablebaseProbeCounts();

// ---- Shared by the self-test and the probe ----

// Asks the probing library about pos with side to move, men listed in board order, no en-passant
// square, no castling. Returns 1 with the result code and plies to mate, or 0 when it has no answer
// (also for more than five men, which no file covers).
int ProbePosition(const uint8_t* pos, int side, int soft, unsigned* result, unsigned* plies);

// Turns a successful answer (result code, plies to mate) into the side to move's score; any result
// but draw, White mates or Black mates prints the fatal-error line and gives 1 (no answer).
int TablebaseScore(unsigned result, unsigned plies, int side);
// Prints (and logs) the outcome of one self-test probe and sets bEgtbAvailable from it; a result the
// library should never give ends the program with status 1.
void ReportSelfTestProbe(int found, unsigned result, unsigned plies, int side);
