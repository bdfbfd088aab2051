// platform/Platform.h — what the engine needs of its host: standard streams, input polling, ticks, folders.
#pragma once

#include <cstddef>
#include <cstdint>

// Marks a function the host's own code calls, such as a thread's start. A 32-bit Windows build assumes the
// 16-byte stack alignment its own calls keep, which Windows does not promise: such a function realigns it.
#if defined(_WIN32) && !defined(_WIN64)
#define HOST_ENTRY __attribute__((force_align_arg_pointer))
#else
#define HOST_ENTRY
#endif

// Sets up standard input (console mode on a console, pipe otherwise), unbuffered output, SIGINT ignored.
void SetUpStandardStreams();

// Nonzero when a line read would not block: bytes in the reader's own buffer count, and so does
// a pipe whose peek fails (the following read then returns end of input at once).
int InputWaiting();

// Reads one line of at most size - 1 characters (its line end included when it fits) into buf,
// NUL-terminated, through the reader's own buffer. Returns the length, or -1 at end of input or error.
int ReadRawLine(char* buf, int size);
// After a line too long for its buffer: reads and drops the rest of it, up to and including its line end (or
// the end of input), so that its tail is never taken for a line of its own. Returns the characters dropped.
int DiscardRestOfLine();

// Milliseconds from a monotonic clock, wrapping at 32 bits.
uint32_t TickCount();

// A large block (the transposition table), not cleared: backed by large memory pages where the host gives
// them, which spares the search most of its address-translation misses, and by ordinary pages where it does
// not (nothing is reported). Null when the memory is not there. Freed only by FreeLargeBlock.
void* AllocateLargeBlock(size_t bytes);
void FreeLargeBlock(void* block);

// Creates a folder; failure (for example because it exists) is not reported.
void MakeFolder(const char* path);
// Creates a folder and the folders above it that are missing; failures are not reported.
void MakeFolders(const char* path);

// ---- The run folder: where Haldorn.ini, the books and the random tables are read from ----

// Room for a folder or file name the engine builds.
const int PATH_SIZE = 1024;

enum RunFolderKind {
    RUN_FOLDER_CURRENT,    // the current folder holds Haldorn.ini: nothing changes
    RUN_FOLDER_PROGRAM,    // the folder the program lies in holds it
    RUN_FOLDER_INSTALLED,  // the installed data folder holds it: read-only, logs go to the user's folder
    RUN_FOLDER_NONE,       // none holds it: the current folder stays, on defaults
};

extern int nRunFolderKind;           // what EnterRunFolder found
extern char szRunFolder[PATH_SIZE];  // the folder it entered (or stayed in), as a full path when known

// Makes the first folder that holds Haldorn.ini the current one: the current folder, else the program's own
// folder, else the installed data folder (a full path, or one relative to the program's folder; empty for
// none), so that the ini, the books and the random tables are read from there by their plain names.
int EnterRunFolder(const char* installedFolder);

// The user's own folder for logs when the run folder cannot take them ($XDG_STATE_HOME/haldorn/logs or
// ~/.local/state/haldorn/logs; %LOCALAPPDATA%\Haldorn\logs). 0 when the host names none.
int FindUserLogFolder(char* folder, int size);

// ---- What each host provides for the run folder ----

int FindProgramFolder(char* folder, int size);  // the folder of the running program; 0 when unknown
int FindCurrentFolder(char* folder, int size);  // the current folder as a full path; 0 when unknown
int EnterFolder(const char* folder);            // makes it the current folder; 0 on failure

// Calls `visit` with the name of each entry of a folder, "." and ".." aside, in no particular order; 0 when the
// folder cannot be read.
int ListFolder(const char* path, void (*visit)(const char* name, void* context), void* context);

// The host's folder separator in paths the engine builds ("logs/..." or "logs\...").
extern const char FOLDER_SEPARATOR;

// The host's separator between folders in a list of folders (':' on Linux, ';' on Windows).
extern const char PATH_LIST_SEPARATOR;

// Sends standard output (fd 1) or standard error (fd 2) to the null device until RestoreStream, so that a
// library's own messages cannot reach the front end; returns what the restore needs (-1: nothing changed).
int SilenceStream(int fd);
void RestoreStream(int fd, int saved);

// The address of the function `symbol` in the shared library of that file name, loaded when it is not yet; null
// when there is no such library or no such function in it. For a call whose name another library linked into
// the program also defines, so that the ordinary link would bind to the wrong one.
void* FindLibraryFunction(const char* library, const char* symbol);
