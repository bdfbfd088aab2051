// platform/PlatformWindows.cpp — reading and polling standard input (console or pipe), ticks, large pages and folders
// on Windows.
#include <conio.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>

#include <windows.h>

#include "platform/Platform.h"
#include "platform/PlatformInternal.h"

const char FOLDER_SEPARATOR = '\\';
const char PATH_LIST_SEPARATOR = ';';
const int FOLDS_CR_LF = 1;  // a console and a text file end lines with CR LF

static int bInputIsPipe = 1;  // not a console (found at set-up): a pipe from a front end, or a file

// The standard-input handle is asked for at each use (it costs no system call), so that a
// standard input replaced after set-up is still the one read.
static HANDLE StandardInput() { return GetStdHandle(STD_INPUT_HANDLE); }

// Takes standard input afresh: a console loses its window and mouse events (they would make the
// key-press test fire without a key) and what was typed before we started; a pipe is polled.
void SetUpStandardStreams() {
    ResetLineReader();
    DWORD mode = 0;
    if (GetConsoleMode(StandardInput(), &mode)) {
        bInputIsPipe = 0;
        SetConsoleMode(StandardInput(), mode & ~(DWORD)(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
        FlushConsoleInputBuffer(StandardInput());
    } else {
        bInputIsPipe = 1;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::signal(SIGINT, SIG_IGN);
}

int ReadHostInput(char* buf, int size) {
    DWORD got = 0;
    if (!ReadFile(StandardInput(), buf, (DWORD)size, &got, nullptr)) return 0;
    return (int)got;
}

// Whether a read would return at once although the peek failed: it does when the front end has closed the
// pipe (end of input) and when input is a file (which cannot be peeked), but not on a pipe that the host
// cannot peek (Wine's view of a Unix pipe), where it would wait for the next line.
static int ReadReturnsAfterFailedPeek() {
    if (GetLastError() == ERROR_BROKEN_PIPE) return 1;
    return GetFileType(StandardInput()) == FILE_TYPE_DISK ? 1 : 0;
}

int HostInputWaiting() {
    if (!bInputIsPipe) return _kbhit();
    DWORD available = 0;
    if (!PeekNamedPipe(StandardInput(), nullptr, 0, nullptr, &available, nullptr)) return ReadReturnsAfterFailedPeek();
    return available > 0 ? 1 : 0;
}

uint32_t TickCount() { return (uint32_t)GetTickCount(); }

// Switches the right to lock pages in memory on or off in the process's token. Only an account that holds
// the right ("Lock pages in memory") can switch it on; for any other the call says so and nothing changes.
static int SwitchLockMemoryRight(int bOn) {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return 0;
    TOKEN_PRIVILEGES right;
    right.PrivilegeCount = 1;
    right.Privileges[0].Attributes = bOn ? SE_PRIVILEGE_ENABLED : 0;
    int bDone = LookupPrivilegeValueA(nullptr, "SeLockMemoryPrivilege", &right.Privileges[0].Luid) &&
                AdjustTokenPrivileges(token, FALSE, &right, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return bDone;
}

// Large pages need the right to lock memory, held only while they are allocated; without it, or when the
// host has no large pages to spare, ordinary pages serve.
void* AllocateLargeBlock(size_t bytes) {
    SIZE_T largePage = GetLargePageMinimum();
    if (largePage > 0 && bytes >= largePage && SwitchLockMemoryRight(1)) {
        SIZE_T rounded = (bytes + largePage - 1) & ~(largePage - 1);
        void* block = VirtualAlloc(nullptr, rounded, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES, PAGE_READWRITE);
        SwitchLockMemoryRight(0);
        if (block != nullptr) return block;
    }
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeLargeBlock(void* block) {
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

void MakeFolder(const char* path) { CreateDirectoryA(path, nullptr); }

int ListFolder(const char* path, void (*visit)(const char* name, void* context), void* context) {
    char pattern[MAX_PATH + 4];
    std::snprintf(pattern, sizeof pattern, "%s\\*", path);
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        if (std::strcmp(entry.cFileName, ".") != 0 && std::strcmp(entry.cFileName, "..") != 0)
            visit(entry.cFileName, context);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return 1;
}

// The program's file as Windows names it; its folder is all before the last separator, a drive's root
// keeping its backslash.
int FindProgramFolder(char* folder, int size) {
    DWORD length = GetModuleFileNameA(nullptr, folder, (DWORD)size);
    if (length == 0 || length >= (DWORD)size) return 0;  // unknown, or cut short
    char* last = std::strrchr(folder, '\\');
    if (last == nullptr) return 0;
    last[last == folder + 2 && folder[1] == ':' ? 1 : 0] = '\0';
    return 1;
}

int FindCurrentFolder(char* folder, int size) {
    DWORD length = GetCurrentDirectoryA((DWORD)size, folder);
    return length > 0 && length < (DWORD)size;
}

int EnterFolder(const char* folder) { return SetCurrentDirectoryA(folder) != 0; }

int FindUserLogFolder(char* folder, int size) {
    const char* local = std::getenv("LOCALAPPDATA");
    if (local == nullptr || local[0] == '\0') return 0;
    int length = std::snprintf(folder, (size_t)size, "%s\\Haldorn\\logs", local);
    return length > 0 && length < size;
}

int SilenceStream(int fd) {
    std::fflush(fd == 1 ? stdout : stderr);
    int saved = _dup(fd);
    int sink = _open("NUL", _O_WRONLY);
    if (saved < 0 || sink < 0 || _dup2(sink, fd) < 0) {
        if (sink >= 0) _close(sink);
        if (saved >= 0) _close(saved);
        return -1;
    }
    _close(sink);
    return saved;
}

void RestoreStream(int fd, int saved) {
    if (saved < 0) return;
    std::fflush(fd == 1 ? stdout : stderr);
    _dup2(saved, fd);
    _close(saved);
}

void* FindLibraryFunction(const char* library, const char* symbol) {
    HMODULE handle = LoadLibraryA(library);
    return handle != nullptr ? (void*)GetProcAddress(handle, symbol) : nullptr;
}
