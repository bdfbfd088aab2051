// platform/PlatformWindowsTest.cpp — the Windows reader over a real pipe and a file: waiting test, line splitting, end of input.
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace {

// Standard input replaced by an anonymous pipe that the test writes into.
class PipeInput : public ::testing::Test {
protected:
    HANDLE hRead = nullptr, hWrite = nullptr, hSaved = nullptr;

    void SetUp() override {
        hSaved = GetStdHandle(STD_INPUT_HANDLE);
        ASSERT_TRUE(CreatePipe(&hRead, &hWrite, nullptr, 0));
        SetStdHandle(STD_INPUT_HANDLE, hRead);
        SetUpStandardStreams();
    }
    void TearDown() override {
        if (hWrite) CloseHandle(hWrite);
        CloseHandle(hRead);
        SetStdHandle(STD_INPUT_HANDLE, hSaved);
    }
    void Send(const std::string& text) {
        DWORD put = 0;
        ASSERT_TRUE(WriteFile(hWrite, text.data(), (DWORD)text.size(), &put, nullptr));
        ASSERT_EQ(put, (DWORD)text.size());
    }
    void CloseWriter() {
        CloseHandle(hWrite);
        hWrite = nullptr;
    }
    std::string Read(int size = 256) {
        char buf[512];
        int n = ReadRawLine(buf, size);
        EXPECT_EQ(n < 0 ? -1 : (int)std::strlen(buf), n);
        return n < 0 ? std::string("<end>") : std::string(buf);
    }
};

TEST_F(PipeInput, WaitingFollowsThePipeAndOurOwnBuffer) {
    EXPECT_EQ(InputWaiting(), 0);
    // Two lines in one write: after the first is read, the pipe is empty but the second line
    // sits in our buffer, and the search must still see it as waiting.
    Send("go\nforce\n");
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "go\n");
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "force\n");
    EXPECT_EQ(InputWaiting(), 0);
}

TEST_F(PipeInput, LinesAreSplitAndCrLfBecomesLf) {
    std::string longLine(300, 'x');
    Send(longLine + "\nusermove e2e4\r\n\n");
    EXPECT_EQ(Read(), std::string(255, 'x'));
    EXPECT_EQ(Read(), std::string(45, 'x') + "\n");
    EXPECT_EQ(Read(), "usermove e2e4\n");
    EXPECT_EQ(Read(), "\n");
}

TEST_F(PipeInput, ClosedPipeCountsAsWaitingAndReadsAsEnd) {
    Send("quit");   // a last line without its line end
    CloseWriter();
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "quit");
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "<end>");
    EXPECT_EQ(Read(), "<end>");
}

// Input redirected from a file: no pipe to peek at, so input is always waiting and the reads
// walk the file.
TEST(FileInput, AFileIsAlwaysWaitingAndReadToItsEnd) {
    char folder[MAX_PATH], path[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    ASSERT_NE(GetTempFileNameA(folder, "hal", 0, path), 0u);
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("new\r\nquit\r\n", file);
    std::fclose(file);

    HANDLE hSaved = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE hFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    SetStdHandle(STD_INPUT_HANDLE, hFile);
    SetUpStandardStreams();
    char buf[256];
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(ReadRawLine(buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "new\n");
    EXPECT_EQ(ReadRawLine(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "quit\n");
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(ReadRawLine(buf, sizeof buf), -1);
    SetStdHandle(STD_INPUT_HANDLE, hSaved);
    CloseHandle(hFile);
    DeleteFileA(path);
}

TEST(Host, FolderIsMadeOnceAndTicksAdvance) {
    char folder[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    std::string logs = std::string(folder) + "haldorn-logs-" + std::to_string(GetCurrentProcessId());
    MakeFolder(logs.c_str());
    MakeFolder(logs.c_str());   // already there: quietly nothing
    DWORD attributes = GetFileAttributesA(logs.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_TRUE(RemoveDirectoryA(logs.c_str()));

    uint32_t start = TickCount();
    Sleep(50);
    uint32_t elapsed = TickCount() - start;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 10000u);
}

}  // namespace
