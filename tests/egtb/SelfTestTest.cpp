// tests/egtb/SelfTestTest.cpp — the start-up self-test over real folders, and its report lines.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TablebaseFixture.h"
#include "board/Board.h"
#include "egtb/Egtb.h"
#include "egtb/EgtbInternal.h"
#include "shell/Shell.h"

namespace {

const char* kThreeManLine = "\n# 3-man (KPK) test -- 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n";
const char* kFourManLine = "# 4-man (KPKP) test -- 8/8/8/p7/1k6/8/4P3/4K3 b - - 0 1\n";
const char* kFiveManLine = "# 5-man (KPPKP) test -- 8/3p4/3k4/8/8/8/2P1P3/4K3 b - - 0 1\n";
const char* kNotAvailable = "# Tablebase info not available\n\n";

std::string Found(const char* verdict) {
    return std::string("# Gaviota Tablebases found, sample position shows ") + verdict + "\n";
}

struct SelfTestCase {
    const char* name;
    std::string folders;
    int scheme;
    std::string threeMan, fourMan;  // the line after each test line; the 5-man test never finds a file
};

void ExpectSelfTest(const SelfTestCase& c) {
    bEgtbAvailable = 1;
    int status = -1;
    std::string out = StartTablebases(c.folders, c.scheme, &status);
    EXPECT_EQ(out, kThreeManLine + c.threeMan + kFourManLine + c.fourMan + kFiveManLine + kNotAvailable) << c.name;
    EXPECT_EQ(bEgtbAvailable, 0) << c.name;
    EXPECT_EQ(status, 1) << c.name;
}

TEST(SelfTest, ReportsEachTestAndEndsUnavailableWithoutFiveManFiles) {
    const SelfTestCase cases[] = {
        {"no folder", "", 4, kNotAvailable, kNotAvailable},
        {"wrong folder", "/nonexistent/tablebases", 4, kNotAvailable, kNotAvailable},
        {"3-man only", ThreeManFolder(), 4, Found("White mates, plies=43\n"), kNotAvailable},
        {"empty pieces of the list", ";;" + ThreeManFolder() + ";", 4, Found("White mates, plies=43\n"), kNotAvailable},
        {"scheme 1 files", "/usr/share/gaviotatb/gtb1", 1, Found("White mates, plies=43\n"), kNotAvailable},
        {"plain files asked for, none there", BothFolders(), 0, kNotAvailable, kNotAvailable},
        {"scheme the library finds no files for", BothFolders(), 5, kNotAvailable, kNotAvailable},
        // The library would index past its suffix table with these; they name no files at all.
        {"scheme above 9", BothFolders(), 42, kNotAvailable, kNotAvailable},
        {"negative scheme", BothFolders(), -100000, kNotAvailable, kNotAvailable},
    };
    for (const SelfTestCase& c : cases) ExpectSelfTest(c);
    ReleaseTablebases();
}

TEST(SelfTest, FindsTheFourManFilesOfTheList) {
    if (!HasFourManFiles()) GTEST_SKIP() << MissingFourManFiles();
    ExpectSelfTest(
        {"3- and 4-man", BothFolders(), 4, Found("White mates, plies=43\n"), Found("Black mates, plies=31\n")});
    ReleaseTablebases();
}

// With logging on, every console line has its twin in the log, without the "# " prefix.
const std::string kFoundText = "Gaviota Tablebases found, sample position shows ";
const std::string kMissingText = "Tablebase info not available\n\n";
const std::string kHeader3 = "\n3-man test -- 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n";
const std::string kHeader4 = "4-man test -- 8/8/8/p7/1k6/8/4P3/4K3 b - - 0 1\n";
const std::string kHeader5 = "5-man test -- 8/3p4/3k4/8/8/8/2P1P3/4K3 b - - 0 1\n";

// Runs the set-up over `folders` with logging on; returns what the log received.
std::string LoggedSelfTest(const std::string& folders) {
    LogFile = std::tmpfile();
    EXPECT_NE(LogFile, nullptr);
    if (LogFile == nullptr) return "";
    bLogging = 1;
    StartTablebases(folders, 4);
    bLogging = 0;
    std::rewind(LogFile);
    char text[1024] = {0};
    size_t length = std::fread(text, 1, sizeof text - 1, LogFile);
    std::fclose(LogFile);
    LogFile = nullptr;
    ReleaseTablebases();
    return std::string(text, length);
}

TEST(SelfTest, LogsTheTwinOfEveryLine) {
    EXPECT_EQ(LoggedSelfTest(""), kHeader3 + kMissingText + kHeader4 + kMissingText + kHeader5 + kMissingText);
    EXPECT_EQ(LoggedSelfTest(ThreeManFolder()),
              kHeader3 + kFoundText + "White mates, plies=43\n\n" + kHeader4 + kMissingText + kHeader5 + kMissingText);
}

TEST(SelfTest, LogsTheTwinOfEveryFourManLine) {
    if (!HasFourManFiles()) GTEST_SKIP() << MissingFourManFiles();
    EXPECT_EQ(LoggedSelfTest(BothFolders()), kHeader3 + kFoundText + "White mates, plies=43\n\n" + kHeader4 +
                                                 kFoundText + "Black mates, plies=31\n\n" + kHeader5 + kMissingText);
}

// Runs one self-test report and returns what it printed and what it left in bEgtbAvailable.
std::string Report(int found, unsigned result, unsigned plies, int side) {
    testing::internal::CaptureStdout();
    ReportSelfTestProbe(found, result, plies, side);
    return testing::internal::GetCapturedStdout();
}

TEST(SelfTest, VerdictTextsFollowResultAndSideToMove) {
    struct {
        int found;
        unsigned result, plies;
        int side;
        std::string line;
        int available;
    } cases[] = {
        {0, 1, 5, WHITE, kNotAvailable, 0},
        {1, 0, 0, BLACK, Found("Draw\n"), 1},
        {1, 1, 43, WHITE, Found("White mates, plies=43\n"), 1},
        {1, 1, 8, BLACK, Found("Black is mated, plies=8\n"), 1},
        {1, 2, 31, BLACK, Found("Black mates, plies=31\n"), 1},
        {1, 2, 4000000000u, WHITE, Found("White is mated, plies=4000000000\n"), 1},
    };
    for (const auto& c : cases) {
        bEgtbAvailable = 1 - c.available;
        EXPECT_EQ(Report(c.found, c.result, c.plies, c.side), c.line);
        EXPECT_EQ(bEgtbAvailable, c.available);
    }
    bEgtbAvailable = 0;
}

// The child sends its standard output to a file, so that the parent can read the fatal line.
void ReportImpossibleInto(const char* path, unsigned result) {
    std::fflush(stdout);
    if (!std::freopen(path, "w", stdout)) std::_Exit(2);
    ReportSelfTestProbe(1, result, 0, WHITE);
    std::_Exit(0);
}

TEST(SelfTestDeathTest, ImpossibleResultEndsTheProgramWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = std::string(HALDORN_BINARY_DIR) + "/egtb-fatal-line.txt";
    for (unsigned result : {3u, 7u}) {
        EXPECT_EXIT(ReportImpossibleInto(path.c_str(), result), testing::ExitedWithCode(1), "");
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), "FATAL ERROR, This should never be reached\n") << result;
        std::remove(path.c_str());
    }
}

}  // namespace
