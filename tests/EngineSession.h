// tests/EngineSession.h — drives a real engine process through pipes: spawn it in a folder, write lines,
// read its output until a text appears or a time-out passes, close its input and collect its exit status.
// The child is always killed when a wait times out and when the session ends with the child still running.
// Works on Linux (fork, pipes, poll) and on Windows (CreateProcess, anonymous pipes, PeekNamedPipe).
#pragma once

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

class EngineSession {
public:
    EngineSession() = default;
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
    ~EngineSession() { Kill(); }

    // Starts `program` (no arguments) with `folder` as its working directory. False when it cannot start.
    bool Start(const std::string& folder, const std::string& program) { return Spawn(folder, program); }

    // Writes raw bytes to the engine's standard input; false when the engine no longer reads.
    bool Write(const std::string& bytes) { return WriteBytes(bytes.data(), bytes.size()); }

    // Writes one line; the line end is added.
    bool Send(const std::string& line) { return Write(line + "\n"); }

    // Reads until `pattern` appears in the output not yet consumed; on success everything up to and
    // including the pattern is consumed. False at time-out (the engine is then killed) or end of output.
    bool ReadUntil(const std::string& pattern, int timeoutMs = 10000) {
        long long deadline = NowMs() + timeoutMs;
        for (;;) {
            size_t at = text_.find(pattern, cursor_);
            if (at != std::string::npos) {
                cursor_ = at + pattern.size();
                return true;
            }
            if (!OutputOpen()) return false;
            int left = (int)(deadline - NowMs());
            if (left <= 0) {
                Kill();
                return false;
            }
            ReadSome(left);
        }
    }

    // Reads all remaining output and waits for the engine to end. Returns its exit status, 128 + signal
    // when a signal ended it, or -1 when it did not end in time (it is then killed).
    int WaitExit(int timeoutMs = 10000) {
        long long deadline = NowMs() + timeoutMs;
        while (OutputOpen()) {
            int left = (int)(deadline - NowMs());
            if (left <= 0) {
                Kill();
                return -1;
            }
            ReadSome(left);
        }
        return Reap((int)(deadline - NowMs()));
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

private:
    static long long NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

#ifdef _WIN32
public:
    bool Running() const { return process_ != nullptr; }

    // Closes the engine's standard input (the front end went away).
    void CloseInput() {
        if (input_ != nullptr) CloseHandle(input_);
        input_ = nullptr;
    }

    void Kill() {
        CloseInput();
        if (process_ != nullptr) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, INFINITE);
            CloseHandle(process_);
            process_ = nullptr;
        }
        CloseOutput();
    }

private:
    bool Spawn(const std::string& folder, const std::string& program) {
        SECURITY_ATTRIBUTES inherit = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr;
        // Roomy pipes: a script may write many lines before it reads the answers, and the engine must
        // not block on a full output pipe meanwhile (anonymous pipes cannot be polled for writing).
        if (!CreatePipe(&childIn, &input_, &inherit, PIPE_BYTES)) return false;
        if (!CreatePipe(&output_, &childOut, &inherit, PIPE_BYTES)) {
            CloseHandle(childIn);
            CloseInput();
            return false;
        }
        SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA startup;
        std::memset(&startup, 0, sizeof startup);
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION info;
        std::string commandLine = "\"" + program + "\"";
        BOOL started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      folder.c_str(), &startup, &info);
        CloseHandle(childIn);
        CloseHandle(childOut);
        if (!started) {
            Kill();
            return false;
        }
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        return true;
    }

    bool WriteBytes(const char* data, size_t size) {
        size_t done = 0;
        while (done < size) {
            if (input_ == nullptr) return false;
            DWORD put = 0;
            if (!WriteFile(input_, data + done, (DWORD)(size - done), &put, nullptr) || put == 0) return false;
            done += put;
        }
        return true;
    }

    bool OutputOpen() const { return output_ != nullptr; }
    void CloseOutput() {
        if (output_ != nullptr) CloseHandle(output_);
        output_ = nullptr;
    }

    // Waits up to timeoutMs for output and appends it; closes the output at its end.
    void ReadSome(int timeoutMs) {
        long long deadline = NowMs() + timeoutMs;
        for (;;) {
            DWORD available = 0;
            if (!PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr)) {
                CloseOutput();
                return;
            }
            if (available > 0) break;
            if (NowMs() >= deadline) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        char chunk[4096];
        DWORD got = 0;
        if (!ReadFile(output_, chunk, sizeof chunk, &got, nullptr) || got == 0) {
            CloseOutput();
            return;
        }
        // The engine writes in text mode: CR LF is handed on as LF, as a front end reads it. A CR
        // at the end of a chunk waits for the next byte.
        for (DWORD i = 0; i < got; i++) {
            if (heldReturn_ && chunk[i] != '\n') text_ += '\r';
            heldReturn_ = chunk[i] == '\r';
            if (!heldReturn_) text_ += chunk[i];
        }
    }

    int Reap(int timeoutMs) {
        if (process_ == nullptr) return -1;
        if (WaitForSingleObject(process_, timeoutMs > 0 ? (DWORD)timeoutMs : 0) != WAIT_OBJECT_0) {
            Kill();
            return -1;
        }
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        CloseHandle(process_);
        process_ = nullptr;
        return (int)code;
    }

    static const DWORD PIPE_BYTES = 4 << 20;
    bool heldReturn_ = false;
    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr;
    HANDLE output_ = nullptr;
#else
public:
    bool Running() const { return pid_ > 0; }

    // Closes the engine's standard input (the front end went away).
    void CloseInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }

    void Kill() {
        CloseInput();
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        CloseOutput();
    }

private:
    bool Spawn(const std::string& folder, const std::string& program) {
        std::signal(SIGPIPE, SIG_IGN);  // a dead child must not take the test down with it
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0) return false;
        if (pipe(fromChild) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            return false;
        }
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[0]);
            close(toChild[1]);
            close(fromChild[0]);
            close(fromChild[1]);
            if (chdir(folder.c_str()) != 0) _exit(126);
            execl(program.c_str(), program.c_str(), (char*)nullptr);
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        input_ = toChild[1];
        output_ = fromChild[0];
        fcntl(input_, F_SETFD, FD_CLOEXEC);
        fcntl(output_, F_SETFD, FD_CLOEXEC);
        fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);  // writes never block; poll says when
        return true;
    }

    // Writes while reading what the engine answers meanwhile, so that neither side can stall on a full pipe.
    bool WriteBytes(const char* data, size_t size) {
        size_t done = 0;
        while (done < size) {
            if (input_ < 0) return false;
            struct pollfd ends[2] = {{input_, POLLOUT, 0}, {output_, POLLIN, 0}};
            int count = OutputOpen() ? 2 : 1;
            int ready = poll(ends, (nfds_t)count, 10000);
            if (ready == 0) return false;  // the engine has stopped reading
            if (ready < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (count == 2 && (ends[1].revents & (POLLIN | POLLHUP)) != 0) ReadSome(0);
            if ((ends[0].revents & (POLLERR | POLLHUP)) != 0) return false;
            if ((ends[0].revents & POLLOUT) == 0) continue;
            ssize_t n = write(input_, data + done, size - done);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return false;
            done += (size_t)n;
        }
        return true;
    }

    bool OutputOpen() const { return output_ >= 0; }
    void CloseOutput() {
        if (output_ >= 0) close(output_);
        output_ = -1;
    }

    // Waits up to timeoutMs for output and appends it; closes the output at its end.
    void ReadSome(int timeoutMs) {
        struct pollfd ready = {output_, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return;
        char chunk[4096];
        ssize_t got = read(output_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) return;
        if (got <= 0) {
            CloseOutput();
            return;
        }
        text_.append(chunk, (size_t)got);
    }

    int Reap(int timeoutMs) {
        long long deadline = NowMs() + (timeoutMs > 0 ? timeoutMs : 0);
        while (pid_ > 0) {
            int status = 0;
            pid_t got = waitpid(pid_, &status, WNOHANG);
            if (got == pid_) {
                pid_ = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
                return -1;
            }
            if (NowMs() >= deadline) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
#endif

    std::string text_;
    size_t cursor_ = 0;
};

// A fresh empty folder under `parent` for one test's engine run, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& parent) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
        std::random_device seed;
        std::mt19937_64 random(seed() ^
                               (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count());
        for (int attempt = 0; attempt < 100 && path_.empty(); attempt++) {
            std::string candidate = parent + "/session-" + std::to_string(random() % 1000000000000ull);
            if (std::filesystem::create_directory(candidate, ignored)) path_ = candidate;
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

// The bytes of a file, or none when it cannot be read.
inline std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}
