// platform/PlatformTest.cpp — the reader over a real pipe and a file on standard input (waiting test, line pieces,
// line ends, end of input), ticks, large blocks and folders, on either host.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/Platform.h"

namespace {

// A system library every program of the host has, and a function in it.
#ifdef _WIN32
const char* const kSystemLibrary = "kernel32.dll";
const char* const kSystemFunction = "GetTickCount";
#else
const char* const kSystemLibrary = "libc.so.6";
const char* const kSystemFunction = "strlen";
#endif

// Windows hands a CR LF line end on as LF, as a text-mode read would; Linux passes the CR on.
#ifdef _WIN32
const std::string kCrLfReadsAs = "\n";
#else
const std::string kCrLfReadsAs = "\r\n";
#endif

// Standard input replaced by a pipe that the test writes into, or by a file; the reader takes it afresh.
class HostInput : public ::testing::Test {
protected:
#ifdef _WIN32
    void SetUp() override {
        saved = GetStdHandle(STD_INPUT_HANDLE);
        HANDLE reader = nullptr;
        ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));
        UseInput(reader);
    }
    void TearDown() override {
        CloseWriter();
        SetStdHandle(STD_INPUT_HANDLE, saved);
        if (input != nullptr) CloseHandle(input);
        RemoveScratchFile();
    }
    void Send(const std::string& text) {
        DWORD put = 0;
        ASSERT_TRUE(WriteFile(writer, text.data(), (DWORD)text.size(), &put, nullptr));
        ASSERT_EQ(put, (DWORD)text.size());
    }
    void CloseWriter() {
        if (writer != nullptr) CloseHandle(writer);
        writer = nullptr;
    }
    void UseFile(const char* path) {
        CloseWriter();
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        UseInput(file);
    }
    void UseInput(HANDLE handle) {
        if (input != nullptr) CloseHandle(input);
        input = handle;
        SetStdHandle(STD_INPUT_HANDLE, handle);
        SetUpStandardStreams();
    }
    HANDLE saved = nullptr, input = nullptr, writer = nullptr;
#else
    void SetUp() override {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        writer = ends[1];
        UseInput(ends[0]);
    }
    void TearDown() override {
        CloseWriter();
        RemoveScratchFile();
    }
    void Send(const std::string& text) { ASSERT_EQ(write(writer, text.data(), text.size()), (ssize_t)text.size()); }
    void CloseWriter() {
        if (writer >= 0) close(writer);
        writer = -1;
    }
    void UseFile(const char* path) {
        CloseWriter();
        FILE* file = std::fopen(path, "rb");
        ASSERT_NE(file, nullptr);
        UseInput(dup(fileno(file)));
        std::fclose(file);
    }
    void UseInput(int fd) {
        ASSERT_EQ(dup2(fd, 0), 0);
        close(fd);
        SetUpStandardStreams();
    }
    int writer = -1;
#endif

    // A file made for the test; removed once nothing reads it (Windows keeps an open file).
    std::string scratchFile;
    void RemoveScratchFile() {
        if (!scratchFile.empty()) std::remove(scratchFile.c_str());
    }

    std::string Read(int size = 256) {
        char buf[512];
        std::memset(buf, 'X', sizeof buf);
        int n = ReadRawLine(buf, size);
        if (n < 0) return "<end>";
        EXPECT_EQ((int)std::strlen(buf), n);
        return std::string(buf);
    }
};

TEST_F(HostInput, WaitingSeesThePipeAndTheReadersBuffer) {
    EXPECT_EQ(InputWaiting(), 0);
    Send("force\nnew\n");
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "force\n");
    // The pipe is empty now, but the second line sits in our buffer: the search must see it as waiting.
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "new\n");
    EXPECT_EQ(InputWaiting(), 0);
}

TEST_F(HostInput, LongLinesComeInPiecesAndLineEndsFollowTheHost) {
    Send(std::string(300, 'a') + "\n");
    EXPECT_EQ(Read(256), std::string(255, 'a'));
    EXPECT_EQ(Read(256), std::string(45, 'a') + "\n");
    Send("abcdef\n\n");
    EXPECT_EQ(Read(4), "abc");
    EXPECT_EQ(Read(4), "def");
    EXPECT_EQ(Read(4), "\n");
    EXPECT_EQ(Read(4), "\n");
    Send("usermove e2e4\r\n\r\nab\rc\n");
    EXPECT_EQ(Read(), "usermove e2e4" + kCrLfReadsAs);
    EXPECT_EQ(Read(), kCrLfReadsAs);
    EXPECT_EQ(Read(), "ab\rc\n");  // a CR inside a line is kept everywhere
    EXPECT_EQ(InputWaiting(), 0);
}

TEST_F(HostInput, ClosedPipeIsWaitingAndReadsAsEndForGood) {
    Send("last words");  // a last line without its line end
    CloseWriter();
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "last words");
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "<end>");
    EXPECT_EQ(Read(), "<end>");
    EXPECT_NE(InputWaiting(), 0);
}

// Input redirected from a file: it is always waiting, and the reads walk it to its end.
TEST_F(HostInput, FileIsAlwaysWaitingAndReadToItsEnd) {
    scratchFile = "test-platform-input-" + std::to_string(getpid()) + ".txt";
    FILE* file = std::fopen(scratchFile.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("new\r\nquit\n", file);
    std::fclose(file);
    UseFile(scratchFile.c_str());
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "new" + kCrLfReadsAs);
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "quit\n");
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "<end>");
}

// A quarter of a second by the steady clock reads as milliseconds, not seconds or microseconds. The lower
// bound is half the wait: Wine's tick counter trails the steady clock by a few tens of milliseconds on a
// busy host.
TEST(Host, TicksFollowTheSteadyClockInMilliseconds) {
    auto start = std::chrono::steady_clock::now();
    uint32_t before = TickCount();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(250)) {
    }
    uint32_t elapsed = TickCount() - before;  // unsigned: right across a wrap as well
    EXPECT_GE(elapsed, 125u);
    EXPECT_LT(elapsed, 10000u);
}

TEST(Host, MakeFolderIgnoresAnExistingFolder) {
    std::string path = "test-scratch-folder-" + std::to_string(getpid());
    MakeFolder(path.c_str());
    MakeFolder(path.c_str());  // already there: quietly nothing
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    rmdir(path.c_str());
#ifdef _WIN32
    EXPECT_EQ(FOLDER_SEPARATOR, '\\');
#else
    EXPECT_EQ(FOLDER_SEPARATOR, '/');
#endif
}

// A function is found in the library that has it; a missing library or function gives null, not a crash.
TEST(Host, FindLibraryFunctionLooksInTheNamedLibrary) {
    void* found = FindLibraryFunction(kSystemLibrary, kSystemFunction);
    ASSERT_NE(found, nullptr);
    if (std::string(kSystemFunction) == "strlen") {
        size_t (*length)(const char*) = (size_t(*)(const char*))found;
        EXPECT_EQ(length("e2e4"), 4u);
    }
    EXPECT_EQ(FindLibraryFunction(kSystemLibrary, "NoSuchFunctionHere"), nullptr);
    EXPECT_EQ(FindLibraryFunction("no-such-library-here.so", kSystemFunction), nullptr);
}

// A block a little over a large page (the size the host rounds large pages to) is page-aligned and usable to
// its last byte, whichever pages back it; freeing it, and freeing nothing, is safe.
TEST(Host, LargeBlockIsUsableToItsLastByte) {
    const size_t bytes = ((size_t)2 << 20) + 12345;
    unsigned char* block = (unsigned char*)AllocateLargeBlock(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ((uintptr_t)block % 4096, 0u);
    std::memset(block, 0xA5, bytes);
    EXPECT_EQ(block[0], 0xA5);
    EXPECT_EQ(block[bytes - 1], 0xA5);
    FreeLargeBlock(block);
    FreeLargeBlock(nullptr);
}

}  // namespace
