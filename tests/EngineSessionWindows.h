// tests/EngineSessionWindows.h — EngineSession and ScratchFolder for the Windows builds (tests run under Wine).
//
// Same interface as the POSIX version in EngineSession.h. The pipes are made here, by a Windows
// process, so the engine's PeekNamedPipe polling works on them (Wine cannot peek at a pipe that a
// Linux process made). The engine writes its standard output in text mode, CR LF; the session
// hands its text on with LF line ends, as a front end reads it, so that tests compare alike on
// every host. Paths may be given the POSIX way ("/work/build/..."): Windows takes them as rooted
// on the current drive, which under Wine is the drive that maps the Linux root.
#pragma once

// The same standard headers as the POSIX version, which the tests may lean on.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class EngineSession {
public:
    EngineSession() = default;
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
    ~EngineSession() { Kill(); }

    // Starts `program` (no arguments) with `folder` as its working directory. False when it cannot start.
    bool Start(const std::string& folder, const std::string& program) {
        SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE childInput = nullptr, childOutput = nullptr;
        // Tests write a whole script before they read: the pipes must hold what both sides write
        // meanwhile, as the larger POSIX pipes do, or the two would wait on each other.
        const DWORD kPipeBytes = 1 << 20;
        if (!CreatePipe(&childInput, &input_, &inherit, kPipeBytes)) return false;
        if (!CreatePipe(&output_, &childOutput, &inherit, kPipeBytes)) {
            CloseHandle(childInput);
            CloseHandle(input_);
            input_ = nullptr;
            return false;
        }
        SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);

        STARTUPINFOA start;
        ZeroMemory(&start, sizeof start);
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = childInput;
        start.hStdOutput = childOutput;
        start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::string programPath = FullPath(program);
        std::string commandLine = "\"" + programPath + "\"";
        std::string folderPath = FullPath(folder);
        PROCESS_INFORMATION child;
        BOOL started = CreateProcessA(programPath.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0,
                                      nullptr, folderPath.c_str(), &start, &child);
        CloseHandle(childInput);
        CloseHandle(childOutput);
        if (!started) {
            Kill();
            return false;
        }
        CloseHandle(child.hThread);
        process_ = child.hProcess;
        return true;
    }

    // Writes raw bytes to the engine's standard input; false when the engine no longer reads.
    bool Write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            if (input_ == nullptr) return false;
            DWORD put = 0;
            if (!WriteFile(input_, bytes.data() + done, (DWORD)(bytes.size() - done), &put, nullptr) ||
                put == 0)
                return false;
            done += put;
        }
        return true;
    }

    // Writes one line; the line end is added.
    bool Send(const std::string& line) { return Write(line + "\n"); }

    // Reads until `pattern` appears in the output not yet consumed; on success everything up to and
    // including the pattern is consumed. False at time-out (the engine is then killed) or end of output.
    bool ReadUntil(const std::string& pattern, int timeoutMs = 10000) {
        ULONGLONG deadline = GetTickCount64() + (ULONGLONG)timeoutMs;
        for (;;) {
            size_t at = text_.find(pattern, cursor_);
            if (at != std::string::npos) {
                cursor_ = at + pattern.size();
                return true;
            }
            if (output_ == nullptr) return false;
            if (GetTickCount64() >= deadline) {
                Kill();
                return false;
            }
            ReadSome();
        }
    }

    // Closes the engine's standard input (the front end went away).
    void CloseInput() {
        if (input_ != nullptr) CloseHandle(input_);
        input_ = nullptr;
    }

    // Reads all remaining output and waits for the engine to end. Returns its exit status, or -1 when
    // it did not end in time (it is then killed).
    int WaitExit(int timeoutMs = 10000) {
        ULONGLONG deadline = GetTickCount64() + (ULONGLONG)timeoutMs;
        while (output_ != nullptr) {
            if (GetTickCount64() >= deadline) {
                Kill();
                return -1;
            }
            ReadSome();
        }
        if (process_ == nullptr) return -1;
        ULONGLONG now = GetTickCount64();
        DWORD left = now < deadline ? (DWORD)(deadline - now) : 0;
        if (WaitForSingleObject(process_, left) != WAIT_OBJECT_0) {
            Kill();
            return -1;
        }
        DWORD status = 0;
        GetExitCodeProcess(process_, &status);
        CloseHandle(process_);
        process_ = nullptr;
        return (int)status;
    }

    // Closes the input and waits: the usual end of a scripted session.
    int Finish(int timeoutMs = 10000) {
        CloseInput();
        return WaitExit(timeoutMs);
    }

    // Everything the engine has written so far.
    const std::string& Output() const { return text_; }
    // What the engine wrote after the last consumed pattern.
    std::string Unconsumed() const { return text_.substr(cursor_); }
    // Marks all output so far as consumed.
    void Consume() { cursor_ = text_.size(); }
    bool Running() const { return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

    void Kill() {
        CloseInput();
        if (process_ != nullptr) {
            if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 137);
            WaitForSingleObject(process_, INFINITE);
            CloseHandle(process_);
            process_ = nullptr;
        }
        if (output_ != nullptr) CloseHandle(output_);
        output_ = nullptr;
    }

private:
    // A path the Windows calls accept, with backslashes, completed against the current drive.
    static std::string FullPath(const std::string& path) {
        char full[MAX_PATH];
        DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
        if (length == 0 || length >= MAX_PATH) return path;
        return std::string(full, length);
    }

    // Appends what the engine has written, waiting a little when nothing is there; at the end of
    // its output (the engine is gone and all is read) the pipe is closed.
    void ReadSome() {
        DWORD available = 0;
        if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) {
            CloseHandle(output_);
            output_ = nullptr;
            return;
        }
        if (available == 0) {
            Sleep(2);
            return;
        }
        char chunk[4096];
        DWORD got = 0;
        if (!ReadFile(output_, chunk, available < sizeof chunk ? available : sizeof chunk, &got, nullptr) ||
            got == 0) {
            CloseHandle(output_);
            output_ = nullptr;
            return;
        }
        for (DWORD i = 0; i < got; i++) {
            // A CR is held back until the next byte shows whether it starts a line end.
            if (bHeldReturn_ && chunk[i] != '\n') text_ += '\r';
            bHeldReturn_ = chunk[i] == '\r';
            if (!bHeldReturn_) text_ += chunk[i];
        }
    }

    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
    std::string text_;
    size_t cursor_ = 0;
    bool bHeldReturn_ = false;
};

// A fresh empty folder under the build tree for one test's engine run, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& parent) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
        static unsigned nSerial = 0;
        for (int attempt = 0; attempt < 100 && path_.empty(); attempt++) {
            std::string name = parent + "/session-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(nSerial++);
            if (CreateDirectoryA(name.c_str(), nullptr)) path_ = name;
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Writes a file into the folder.
    bool WriteFile(const std::string& name, const std::string& content) const {
        FILE* file = std::fopen((path_ + "/" + name).c_str(), "wb");
        if (file == nullptr) return false;
        bool ok = std::fwrite(content.data(), 1, content.size(), file) == content.size();
        return std::fclose(file) == 0 && ok;
    }

private:
    std::string path_;
};
