// tests/egtb/StartupTranscriptTest.cpp — the engine's start-up through pipes: the self-test lines for each
// tablebase folder set-up, and their twins in the log.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EngineSession.h"
#include "TablebaseFixture.h"

namespace {

const std::string kHeader3 = "3-man test -- 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n";
const std::string kHeader4 = "4-man test -- 8/8/8/p7/1k6/8/4P3/4K3 b - - 0 1\n";
const std::string kHeader5 = "5-man test -- 8/3p4/3k4/8/8/8/2P1P3/4K3 b - - 0 1\n";
const std::string kLine3 = "# 3-man (KPK) test -- 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n";
const std::string kLine4 = "# 4-man (KPKP) test -- 8/8/8/p7/1k6/8/4P3/4K3 b - - 0 1\n";
const std::string kLine5 = "# 5-man (KPPKP) test -- 8/3p4/3k4/8/8/8/2P1P3/4K3 b - - 0 1\n";
const std::string kMissing = "Tablebase info not available\n\n";
const std::string kFound = "Gaviota Tablebases found, sample position shows ";

// The self-test block as the log has it; the console's outcome lines have "# " in front, its test lines
// also name the ending.
struct Verdicts {
    std::string threeMan, fourMan;  // empty: not available
};

std::string Outcome(const std::string& verdict) { return verdict.empty() ? kMissing : kFound + verdict + "\n"; }

std::string LogBlock(const Verdicts& v) {
    return "\n" + kHeader3 + Outcome(v.threeMan) + kHeader4 + Outcome(v.fourMan) + kHeader5 + kMissing;
}

std::string ConsoleBlock(const Verdicts& v) {
    return "\n" + kLine3 + "# " + Outcome(v.threeMan) + kLine4 + "# " + Outcome(v.fourMan) + kLine5 + "# " + kMissing;
}

// Starts the engine in `folder`, reads its start-up up to the end of the banner and quits it.
std::string StartAndQuit(const std::string& folder) {
    EngineSession engine;
    EXPECT_TRUE(engine.Start(folder, HALDORN_ENGINE));
    EXPECT_TRUE(engine.ReadUntil("feature debug=0\n", 20000)) << engine.Output();
    engine.Send("quit");
    EXPECT_EQ(engine.Finish(), 0);
    return engine.Output();
}

std::string ReadOnlyLog(const std::string& folder) {
    std::string text;
    int logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/logs")) {
        std::ifstream in(entry.path());
        std::stringstream content;
        content << in.rdbuf();
        text = content.str();
        logs++;
    }
    EXPECT_EQ(logs, 1);
    return text;
}

// Starts the engine in a fresh folder with the given ini lines and checks its self-test block on the
// console and in the log.
void ExpectStartupBlock(const char* name, const std::string& iniLines, const Verdicts& verdicts) {
    ScratchFolder run(std::string(HALDORN_BINARY_DIR) + "/egtb-sessions");
    ASSERT_FALSE(run.Path().empty());
    ASSERT_TRUE(run.WriteFile("Haldorn.ini", "logfile=1\negtbcompressiontype=4\n" + iniLines));
    std::string out = StartAndQuit(run.Path());
    // The block stands whole just before the end of the banner, and nowhere else.
    EXPECT_NE(out.find(ConsoleBlock(verdicts) + "feature debug=0\n"), std::string::npos) << name << "\n" << out;
    EXPECT_EQ(out.find("# 3-man"), out.rfind("# 3-man")) << name;
    std::string log = ReadOnlyLog(run.Path());
    EXPECT_NE(log.find(LogBlock(verdicts)), std::string::npos) << name << "\n" << log;
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << name;
}

TEST(StartupTranscript, SelfTestLinesAndTheirLogTwins) {
    ExpectStartupBlock("no folder", "", {"", ""});
    ExpectStartupBlock("wrong folder", "egtbfolder=/nonexistent/tablebases\n", {"", ""});
    ExpectStartupBlock("3-man only", "egtbfolder=" + ThreeManFolder() + "\n", {"White mates, plies=43\n", ""});
}

TEST(StartupTranscript, FourManSelfTestLinesAndTheirLogTwins) {
    if (!HasFourManFiles()) GTEST_SKIP() << MissingFourManFiles();
    ExpectStartupBlock("3- and 4-man", "egtbfolder=" + BothFolders() + "\n",
                       {"White mates, plies=43\n", "Black mates, plies=31\n"});
}

// The run folder's own ini points at Debian's 3-man files, so a new user sees them found.
TEST(StartupTranscript, RunFolderFindsDebiansThreeManFiles) {
    std::string out = StartAndQuit(HALDORN_RUN_DIR);
    EXPECT_NE(out.find(ConsoleBlock({"White mates, plies=43\n", ""}) + "feature debug=0\n"), std::string::npos) << out;
}

}  // namespace
