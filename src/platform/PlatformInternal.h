// platform/PlatformInternal.h — what the shared line reader asks of each host, and its reset for the host's set-up.
#pragma once

// One blocking read of standard input into buf: the bytes read, or 0 at end of input or on an error.
int ReadHostInput(char* buf, int size);

// The host's own test for input waiting outside the reader's buffer (a pipe with bytes, a hung-up pipe, a
// key press on a console); nonzero when a read would not block.
int HostInputWaiting();

// Nonzero where lines end with CR LF (a console, a text file) and the engine is to see LF alone, as a
// text-mode read would give it.
extern const int FOLDS_CR_LF;

// Forgets what the reader holds: standard input is taken afresh.
void ResetLineReader();
