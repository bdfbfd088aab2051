// tests/eval/EvalCommandTest.cpp — the engine's eval command line, byte for byte, through the real program.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "EngineSession.h"
#include "board/Board.h"

namespace {

// The signature the command must show: the full computation for the side to move.
std::string SignatureText(const char* fen) {
    Position pos;
    int side = WHITE, moveNumber = 0;
    FenToPosition(fen, pos, side, moveNumber);
    char text[16];
    std::snprintf(text, sizeof text, "%08X", ComputeSignature(pos, side));
    return text;
}

TEST(EvalCommand, PrintsTheFenTheValueAndTheSignature) {
    ScratchFolder folder(std::string(HALDORN_BINARY_DIR) + "/test-scratch");
    ASSERT_FALSE(folder.Path().empty());
    // No tablebases, so the small endings below are scored by the evaluation itself.
    ASSERT_TRUE(folder.WriteFile("Haldorn.ini", "logfile=0\nhashsize=1\negtbfolder=no-such-folder\n"));
    EngineSession engine;
    ASSERT_TRUE(engine.Start(folder.Path(), HALDORN_ENGINE));

    struct {
        const char* fen;
        const char* written;
        int value;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 0", -15},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq - 5 9",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq - 0 0", -40},
        {"8/1k6/8/8/P7/8/8/3BK3 w - - 0 1", "8/1k6/8/8/P7/8/8/3BK3 w - - 0 0", 510},
        {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", "4k3/8/4K3/4P3/8/8/8/8 b - - 0 0", -665},
        {"8/8/3k4/8/4K3/4P3/8/8 b - - 0 1", "8/8/3k4/8/4K3/4P3/8/8 b - - 0 0", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(engine.Send(std::string("setboard ") + c.fen));
        ASSERT_TRUE(engine.Send("eval"));
        std::string line = "static evaluation of " + std::string(c.written) + " = " + std::to_string(c.value) +
                           ", sig = " + SignatureText(c.fen) + "\n";
        EXPECT_TRUE(engine.ReadUntil(line)) << "expected: " << line << "got: " << engine.Unconsumed();
    }
    engine.Send("quit");
    EXPECT_EQ(engine.Finish(), 0);
}

}  // namespace
