// tests/egtb/SyzygyFathomLinuxTest.cpp — the facts file against Debian's fathom program itself, where it runs.
#include <cstdio>
#include <filesystem>
#include <string>

#include "SyzygyFixture.h"

namespace {

class SyzygyFathom : public SyzygySuite {};

// The facts file is fathom's own word: a sample of it is asked again when the program is installed.
TEST_F(SyzygyFathom, FactsAreWhatFathomSays) {
    const char* fathom = "/usr/games/fathom";
    if (!std::filesystem::exists(fathom)) GTEST_SKIP() << "Debian's fathom program is not installed";
    std::vector<FathomFact> facts = ReadFathomFacts();
    for (size_t i = 0; i < facts.size(); i += 13) {
        std::string command = std::string(fathom) + " --path=" + SyzygyFolder() + " \"" + facts[i].fen + "\"";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
        EXPECT_NE(out.find("[WDL \"" + facts[i].wdl + "\"]"), std::string::npos) << facts[i].fen << "\n" << out;
        EXPECT_NE(out.find("[DTZ \"" + std::to_string(facts[i].dtz) + "\"]"), std::string::npos) << facts[i].fen;
    }
}

}  // namespace
