// tests/EngineSession.h — drives a real engine process through pipes: spawn it in a folder, write lines,
// read its output until a text appears or a time-out passes, close its input and collect its exit status.
// The child is always killed when a wait times out and when the session ends with the child still running.
#pragma once

// The Windows builds (run under Wine) have their own version with the same interface.
#if defined(_WIN32)
#include "EngineSessionWindows.h"
#else

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

class EngineSession {
public:
    EngineSession() = default;
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
    ~EngineSession() { Kill(); }

    // Starts `program` (no arguments) with `folder` as its working directory. False when it cannot start.
    bool Start(const std::string& folder, const std::string& program) {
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
        return true;
    }

    // Writes raw bytes to the engine's standard input; false when the engine no longer reads.
    bool Write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            if (input_ < 0) return false;
            ssize_t n = write(input_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += (size_t)n;
        }
        return true;
    }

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
            if (output_ < 0) return false;
            int left = (int)(deadline - NowMs());
            if (left <= 0) {
                Kill();
                return false;
            }
            ReadSome(left);
        }
    }

    // Closes the engine's standard input (the front end went away).
    void CloseInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
    }

    // Reads all remaining output and waits for the engine to end. Returns its exit status, 128 + signal
    // when a signal ended it, or -1 when it did not end in time (it is then killed).
    int WaitExit(int timeoutMs = 10000) {
        long long deadline = NowMs() + timeoutMs;
        while (output_ >= 0) {
            int left = (int)(deadline - NowMs());
            if (left <= 0) {
                Kill();
                return -1;
            }
            ReadSome(left);
        }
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
            usleep(2000);
        }
        return -1;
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
    bool Running() const { return pid_ > 0; }

    void Kill() {
        CloseInput();
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (output_ >= 0) close(output_);
        output_ = -1;
    }

private:
    static long long NowMs() {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
    }

    // Waits up to timeoutMs for output and appends it; false at end of output.
    bool ReadSome(int timeoutMs) {
        if (output_ < 0) return false;
        struct pollfd ready = {output_, POLLIN, 0};
        int n = poll(&ready, 1, timeoutMs);
        if (n < 0 && errno == EINTR) return true;
        if (n <= 0) return true;
        char chunk[4096];
        ssize_t got = read(output_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) return true;
        if (got <= 0) {
            close(output_);
            output_ = -1;
            return false;
        }
        text_.append(chunk, (size_t)got);
        return true;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string text_;
    size_t cursor_ = 0;
};

// A fresh empty folder under the build tree for one test's engine run, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& parent) {
        std::filesystem::create_directories(parent);
        std::string pattern = parent + "/session-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr) path_ = name.data();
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

#endif  // not _WIN32
