// platform/PlatformLinux.cpp — standard input through our own buffer, input polling, ticks and folders on Linux.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Platform.h"

const char kFolderSeparator = '/';
const char kPathListSeparator = ':';

// Bytes read from fd 0 and not yet handed out; the waiting test must see them, which the C
// runtime's hidden stdin buffer would not allow.
static char szInputBuffer[4096];
static int nInputStart = 0;    // first unread byte
static int nInputEnd = 0;      // one past the last unread byte
static int bInputEnded = 0;    // fd 0 reported end of input or an error

// A front end that closes our output first must not kill us with SIGPIPE before the end of input
// lets the engine close its log and end in order.
void SetUpStandardStreams() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

// Refills the buffer with one blocking read; 0 at end of input or on an error.
static int FillInputBuffer() {
    if (bInputEnded) return 0;
    for (;;) {
        ssize_t got = read(0, szInputBuffer, sizeof szInputBuffer);
        if (got > 0) {
            nInputStart = 0;
            nInputEnd = (int)got;
            return 1;
        }
        if (got < 0 && errno == EINTR) continue;
        bInputEnded = 1;
        return 0;
    }
}

int InputWaiting() {
    if (nInputStart < nInputEnd || bInputEnded) return 1;
    struct pollfd waiting;
    waiting.fd = 0;
    waiting.events = POLLIN;
    waiting.revents = 0;
    int ready = poll(&waiting, 1, 0);
    // A failed poll or a hung-up pipe counts as waiting: the read then returns at once.
    if (ready < 0) return errno == EINTR ? 0 : 1;
    return ready > 0 ? 1 : 0;
}

int ReadRawLine(char* buf, int size) {
    if (size < 2) return -1;
    int length = 0;
    while (length < size - 1) {
        if (nInputStart == nInputEnd && !FillInputBuffer()) break;
        char c = szInputBuffer[nInputStart++];
        buf[length++] = c;
        if (c == '\n') break;
    }
    buf[length] = '\0';
    // A last line without a line end is still a line; only nothing at all is the end.
    return length > 0 ? length : -1;
}

uint32_t TickCount() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = (uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u;
    return (uint32_t)ms;
}

// Only whole pages inside the block can be advised; the kernel then uses huge pages where it can.
void AdviseLargePages(void* block, size_t bytes) {
    const uintptr_t page = 4096;
    uintptr_t start = ((uintptr_t)block + page - 1) & ~(page - 1);
    uintptr_t end = ((uintptr_t)block + bytes) & ~(page - 1);
    if (end > start) madvise((void*)start, end - start, MADV_HUGEPAGE);
}

void MakeFolder(const char* path) {
    mkdir(path, 0777);
}

int SilenceStream(int fd) {
    std::fflush(fd == 1 ? stdout : stderr);
    int saved = dup(fd);
    int sink = open("/dev/null", O_WRONLY);
    if (saved < 0 || sink < 0 || dup2(sink, fd) < 0) {
        if (sink >= 0) close(sink);
        if (saved >= 0) close(saved);
        return -1;
    }
    close(sink);
    return saved;
}

void RestoreStream(int fd, int saved) {
    if (saved < 0) return;
    std::fflush(fd == 1 ? stdout : stderr);
    dup2(saved, fd);
    close(saved);
}

SyzygyInitCall FindSyzygyInit() {
    void* library = dlopen("libfathom.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return nullptr;
    return (SyzygyInitCall)dlsym(library, "tb_init");
}
