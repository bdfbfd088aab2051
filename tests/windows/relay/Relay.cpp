// windows/relay/Relay.cpp — starts a program with its standard input on a pipe made here and copies our own input into
// it.
//
// Under Wine a pipe made by a Linux process cannot be peeked at (PeekNamedPipe fails), so a test
// that drives the engine straight from Linux would only ever see "input waiting". This relay
// makes the pipe in Windows, as a Windows front end would, so the engine's polling is tested for
// real. The program's output goes straight to our own standard output. Usage:
//   relay.exe program.exe
// The relay ends with the program, and passes on its exit status.
#include <cstdio>
#include <cstring>

#include <windows.h>

static HANDLE hToProgram = nullptr;  // our end of the program's input pipe

// Copies our standard input into the program's pipe until either side ends; then closes the
// pipe so that the program sees the end of its input.
static DWORD WINAPI CopyInput(void*) {
    HANDLE hIn = GetStdHandle(STD_INPUT_HANDLE);
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(hIn, buf, sizeof buf, &got, nullptr) && got > 0) {
        DWORD put = 0;
        if (!WriteFile(hToProgram, buf, got, &put, nullptr) || put != got) break;
    }
    CloseHandle(hToProgram);
    hToProgram = nullptr;
    return 0;
}

// An inheritable copy of one of our standard handles, for the program.
static HANDLE InheritableCopy(DWORD which) {
    HANDLE hCopy = nullptr;
    HANDLE hOwn = GetStdHandle(which);
    if (!DuplicateHandle(GetCurrentProcess(), hOwn, GetCurrentProcess(), &hCopy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return hOwn;
    return hCopy;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: relay program.exe\n");
        return 2;
    }
    SECURITY_ATTRIBUTES inherit;
    inherit.nLength = sizeof inherit;
    inherit.lpSecurityDescriptor = nullptr;
    inherit.bInheritHandle = TRUE;
    HANDLE hProgramInput = nullptr;
    if (!CreatePipe(&hProgramInput, &hToProgram, &inherit, 0)) {
        std::fprintf(stderr, "relay: CreatePipe failed (%lu)\n", GetLastError());
        return 2;
    }
    SetHandleInformation(hToProgram, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA start;
    std::memset(&start, 0, sizeof start);
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = hProgramInput;
    start.hStdOutput = InheritableCopy(STD_OUTPUT_HANDLE);
    start.hStdError = InheritableCopy(STD_ERROR_HANDLE);
    // A POSIX-style path names the file on the current drive, which under Wine maps the Linux root.
    char program[MAX_PATH];
    DWORD length = GetFullPathNameA(argv[1], MAX_PATH, program, nullptr);
    if (length == 0 || length >= MAX_PATH) {
        std::fprintf(stderr, "relay: bad program path %s\n", argv[1]);
        return 2;
    }
    char commandLine[MAX_PATH + 3];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\"", program);
    PROCESS_INFORMATION child;
    if (!CreateProcessA(program, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child)) {
        std::fprintf(stderr, "relay: cannot start %s (%lu)\n", argv[1], GetLastError());
        return 2;
    }
    CloseHandle(hProgramInput);
    CloseHandle(child.hThread);

    CreateThread(nullptr, 0, CopyInput, nullptr, 0, nullptr);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    std::fflush(stdout);
    ExitProcess(status);
}
