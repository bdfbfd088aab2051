// platform/PlatformLinuxTest.cpp — the Linux reader over a real pipe on fd 0: waiting test, line pieces, end of input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Platform.h"

namespace {

// Standard input replaced by a pipe that the test writes into.
class PipeInput : public ::testing::Test {
protected:
    void SetUp() override {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(dup2(ends[0], 0), 0);
        close(ends[0]);
        writer = ends[1];
    }
    void TearDown() override { CloseWriter(); }
    void Send(const std::string& text) {
        ASSERT_EQ(write(writer, text.data(), text.size()), (ssize_t)text.size());
    }
    void CloseWriter() {
        if (writer >= 0) close(writer);
        writer = -1;
    }
    std::string Read(int size = 256) {
        char buf[512];
        std::memset(buf, 'X', sizeof buf);
        int n = ReadRawLine(buf, size);
        if (n < 0) return "<end>";
        EXPECT_EQ((int)std::strlen(buf), n);
        return std::string(buf);
    }
    int writer = -1;
};

TEST_F(PipeInput, WaitingSeesThePipeAndTheReadersBuffer) {
    EXPECT_EQ(InputWaiting(), 0);
    Send("force\nnew\n");
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "force\n");
    // The pipe is empty now, but the second line sits in our buffer.
    EXPECT_NE(InputWaiting(), 0);
    EXPECT_EQ(Read(), "new\n");
    EXPECT_EQ(InputWaiting(), 0);
}

TEST_F(PipeInput, LongLinesComeInPieces) {
    Send(std::string(300, 'a') + "\n");
    EXPECT_EQ(Read(256), std::string(255, 'a'));
    EXPECT_EQ(Read(256), std::string(45, 'a') + "\n");
    Send("abcdef\n\n");
    EXPECT_EQ(Read(4), "abc");
    EXPECT_EQ(Read(4), "def");
    EXPECT_EQ(Read(4), "\n");
    EXPECT_EQ(Read(4), "\n");
    EXPECT_EQ(InputWaiting(), 0);
}

// End of input is sticky reader state, so each case runs in a child process of its own. The writer
// is closed before the child starts, so that no process holds the pipe open.
TEST_F(PipeInput, ClosedPipeIsWaitingAndReadsAsEnd) {
    Send("last words");
    CloseWriter();
    EXPECT_EXIT(
        {
            bool ok = InputWaiting() != 0 && Read() == "last words" && InputWaiting() != 0 && Read() == "<end>" &&
                      Read() == "<end>";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    SetUp();
    CloseWriter();
    EXPECT_EXIT(std::exit(InputWaiting() != 0 && Read() == "<end>" ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(Platform, TicksAreMillisecondsOfAMonotonicClock) {
    uint32_t before = TickCount();
    usleep(30000);
    uint32_t elapsed = TickCount() - before;  // unsigned: right across a wrap as well
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 60000u);
}

TEST(Platform, MakeFolderIgnoresAnExistingFolder) {
    std::string path = std::string(HALDORN_BINARY_DIR) + "/test-scratch-folder-" + std::to_string(getpid());
    MakeFolder(path.c_str());
    MakeFolder(path.c_str());
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    rmdir(path.c_str());
    EXPECT_EQ(kFolderSeparator, '/');
}

}  // namespace
