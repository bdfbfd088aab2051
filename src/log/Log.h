// log/Log.h — the run's log of the protocol dialogue and the engine's decisions; every subsystem may write it.
#pragma once

#include <cstdio>

extern int bLogging;   // write the log (ini)
extern FILE* LogFile;  // the open log, when bLogging

// Opens a fresh log for this run under logs/; logging quietly stops when the file cannot be made.
void OpenLog();
// Closes the log (its buffered tail is written) and stops logging.
void CloseLog();
void WriteLog(const char* format, ...);  // writes only when bLogging
