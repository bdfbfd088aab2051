// tests/shell/ShellHarness.h — runs protocol lines through the shell inside the test process: the line
// goes through a pipe on standard input and the real reader, standard output and the log are captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "search/Search.h"
#include "shell/Shell.h"

class ShellHarness : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(dup2(ends[0], 0), 0);
        close(ends[0]);
        inputEnd = ends[1];
    }
    static void TearDownTestSuite() {
        close(inputEnd);
        inputEnd = -1;
    }

    void SetUp() override {
        bXboardMode = 1;
        bLogging = 0;
        bKibitz = 0;
        bPonder = 0;
        bPost = 1;
        nEngineMode = ENGINE_IDLE;
        nEngineCommand = COMMAND_NONE;
        bCommandPending = 0;
        nLevelMoves = 0;
        nFischerInc = 0;
        nThinkTime = 1000;
        nPollMask = 0x1fff;
        StartNewGame();
        nEngineSide = 0;
    }
    void TearDown() override { StopLog(); }

    // Feeds one line (without its line end) to the reader and the interpreter; returns what was printed.
    std::string Run(const std::string& line) {
        std::string bytes = line + "\n";
        EXPECT_EQ(write(inputEnd, bytes.data(), bytes.size()), (ssize_t)bytes.size());
        testing::internal::CaptureStdout();
        if (ReadInputLine(1) == 1) HandleCommand();
        return testing::internal::GetCapturedStdout();
    }
    // Runs the stored line again, as the main loop does with a deferred command.
    std::string RunPending() {
        testing::internal::CaptureStdout();
        if (bCommandPending) HandleCommand();
        return testing::internal::GetCapturedStdout();
    }

    void StartLog() {
        StopLog();
        LogFile = std::tmpfile();
        ASSERT_NE(LogFile, nullptr);
        bLogging = 1;
    }
    // Everything logged since StartLog.
    std::string LogText() {
        if (LogFile == nullptr) return "";
        std::fflush(LogFile);
        long size = std::ftell(LogFile);
        std::string text((size_t)size, '\0');
        std::rewind(LogFile);
        size_t got = std::fread(&text[0], 1, (size_t)size, LogFile);
        text.resize(got);
        std::fseek(LogFile, 0, SEEK_END);
        return text;
    }
    void StopLog() {
        if (LogFile != nullptr) std::fclose(LogFile);
        LogFile = nullptr;
        bLogging = 0;
    }

    static int inputEnd;
};

inline int ShellHarness::inputEnd = -1;
