// egtb/Egtb.h — Gaviota tablebase set-up, self-test, probing and release.
#pragma once

extern int bEgtbAvailable;              // the 5-man self-test probe succeeded
extern char szEgtbFolder[288];          // "egtbfolder=": folders separated by ';'
extern int nEgtbCompressionType;        // "egtbcompressiontype=": 0 plain, 1..9 .gtb.cpN

// Hands the folders and scheme to the probing library, runs the three self-test probes and prints them.
// Returns 0 when tablebases are available, 1 otherwise.
int InitTablebases();
// Releases the cache, closes the probing library and frees the folder list (at quit and exit).
void ReleaseTablebases();
// Score of SearchPosition / nSearchSide from the side to move's view: 0 draw, +-(32767 - plies),
// 1 for no answer, -1 when tablebases are unavailable.
int ProbeTablebase(int soft);
