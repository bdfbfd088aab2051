// platform/PlatformLinux.cpp — reading and polling standard input, ticks, large pages and folders on Linux.
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Platform.h"
#include "platform/PlatformInternal.h"

const char FOLDER_SEPARATOR = '/';
const char PATH_LIST_SEPARATOR = ':';
const int FOLDS_CR_LF = 0;  // lines end with LF; a CR before it is the sender's and is kept

// Takes standard input afresh, with unbuffered output and SIGINT ignored. A front end that closes our output
// first must not kill us with SIGPIPE before the end of input lets the engine close its log and end in order.
void SetUpStandardStreams() {
    ResetLineReader();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

int ReadHostInput(char* buf, int size) {
    for (;;) {
        ssize_t got = read(0, buf, (size_t)size);
        if (got > 0) return (int)got;
        if (got < 0 && errno == EINTR) continue;
        return 0;
    }
}

int HostInputWaiting() {
    struct pollfd waiting;
    waiting.fd = 0;
    waiting.events = POLLIN;
    waiting.revents = 0;
    int ready = poll(&waiting, 1, 0);
    // A failed poll or a hung-up pipe counts as waiting: the read then returns at once.
    if (ready < 0) return errno == EINTR ? 0 : 1;
    return ready > 0 ? 1 : 0;
}

uint32_t TickCount() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = (uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u;
    return (uint32_t)ms;
}

// Aligned to the huge page, so that the kernel can back the whole block with them once advised.
void* AllocateLargeBlock(size_t bytes) {
    const size_t hugePage = (size_t)2 << 20;
    const uintptr_t page = 4096;
    void* block = nullptr;
    if (posix_memalign(&block, hugePage, bytes) != 0) return nullptr;
    uintptr_t end = ((uintptr_t)block + bytes + page - 1) & ~(page - 1);
    madvise(block, end - (uintptr_t)block, MADV_HUGEPAGE);
    return block;
}

void FreeLargeBlock(void* block) { std::free(block); }

void MakeFolder(const char* path) { mkdir(path, 0777); }

int ListFolder(const char* path, void (*visit)(const char* name, void* context), void* context) {
    DIR* folder = opendir(path);
    if (folder == nullptr) return 0;
    while (const struct dirent* entry = readdir(folder))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            visit(entry->d_name, context);
    closedir(folder);
    return 1;
}

// The kernel names the program's file; its folder is all before the last separator.
int FindProgramFolder(char* folder, int size) {
    ssize_t length = readlink("/proc/self/exe", folder, (size_t)size - 1);
    if (length <= 0 || length >= size - 1) return 0;  // unknown, or perhaps cut short
    folder[length] = '\0';
    char* last = std::strrchr(folder, '/');
    if (last == nullptr) return 0;
    last[last == folder ? 1 : 0] = '\0';
    return 1;
}

int FindCurrentFolder(char* folder, int size) { return getcwd(folder, (size_t)size) != nullptr; }

int EnterFolder(const char* folder) { return chdir(folder) == 0; }

// The XDG base-folder rule: $XDG_STATE_HOME when it is a full path, else ~/.local/state.
int FindUserLogFolder(char* folder, int size) {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    int length = 0;
    if (state != nullptr && state[0] == '/') length = std::snprintf(folder, (size_t)size, "%s/haldorn/logs", state);
    else if (home != nullptr && home[0] == '/')
        length = std::snprintf(folder, (size_t)size, "%s/.local/state/haldorn/logs", home);
    return length > 0 && length < size;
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

void* FindLibraryFunction(const char* library, const char* symbol) {
    void* handle = dlopen(library, RTLD_NOW);
    return handle != nullptr ? dlsym(handle, symbol) : nullptr;
}
