// platform/PlatformWindows.cpp — standard input through our own buffer, console or pipe polling, ticks and folders on Windows.
#include <conio.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

#include <windows.h>

#include "platform/Platform.h"

const char kFolderSeparator = '\\';
const char kPathListSeparator = ';';

static int bInputIsPipe = 1;   // not a console (found at set-up): a pipe from a front end, or a file

// Bytes read from standard input and not yet handed out; the waiting test must see them, which
// the C runtime's hidden stdin buffer would not allow.
static char szInputBuffer[4096];
static int nInputStart = 0;    // first unread byte
static int nInputEnd = 0;      // one past the last unread byte
static int bInputEnded = 0;    // the handle reported end of input or an error

// The standard-input handle is asked for at each use (it costs no system call), so that a
// standard input replaced after set-up is still the one read.
static HANDLE StandardInput() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

// Takes standard input afresh: a console loses its window and mouse events (they would make the
// key-press test fire without a key) and what was typed before we started; a pipe is polled.
void SetUpStandardStreams() {
    nInputStart = nInputEnd = 0;
    bInputEnded = 0;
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

// Refills the buffer with one blocking read; 0 at end of input or on an error (a closed pipe).
static int FillInputBuffer() {
    if (bInputEnded) return 0;
    DWORD got = 0;
    if (!ReadFile(StandardInput(), szInputBuffer, sizeof szInputBuffer, &got, nullptr) || got == 0) {
        bInputEnded = 1;
        return 0;
    }
    nInputStart = 0;
    nInputEnd = (int)got;
    return 1;
}

int InputWaiting() {
    if (nInputStart < nInputEnd || bInputEnded) return 1;
    if (!bInputIsPipe) return _kbhit();
    DWORD available = 0;
    // A failed peek (the front end closed the pipe, or input is a file) counts as waiting: the
    // read that follows then returns at once.
    if (!PeekNamedPipe(StandardInput(), nullptr, 0, nullptr, &available, nullptr)) return 1;
    return available > 0 ? 1 : 0;
}

int ReadRawLine(char* buf, int size) {
    if (size < 2) return -1;
    int length = 0;
    while (length < size - 1) {
        if (nInputStart == nInputEnd && !FillInputBuffer()) break;
        char c = szInputBuffer[nInputStart++];
        // A console and a text file end lines with CR LF; the engine sees LF alone, as a text-mode
        // read would give it.
        if (c == '\n' && length > 0 && buf[length - 1] == '\r') length--;
        buf[length++] = c;
        if (c == '\n') break;
    }
    buf[length] = '\0';
    // A last line without a line end is still a line; only nothing at all is the end.
    return length > 0 ? length : -1;
}

uint32_t TickCount() {
    return (uint32_t)GetTickCount();
}

// Large pages need a privilege that a console program does not have: ordinary pages serve.
void AdviseLargePages(void*, size_t) {}

void MakeFolder(const char* path) {
    CreateDirectoryA(path, nullptr);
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

extern "C" bool fathom_tb_init(const char* folders);

SyzygyInitCall FindSyzygyInit() { return fathom_tb_init; }
