// egtb/EgtbInternal.h — what the tablebase self-test and the search's probe share, for their files and tests only.
#pragma once

#include <cstdint>

#include "egtb/Egtb.h"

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
