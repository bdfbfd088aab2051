// Sessions as a front end drives them: a person retracting a move, easy while the engine ponders, clocks with
// an increment that the front end adds only after the move, and the kibitz line of a book move.
#include <chrono>
#include <cstdio>
#include <string>

#include "SessionHelpers.h"
#include "board/Board.h"

namespace {

const char* kMiddlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

// The FEN that the engine's eval shows after `moves` (coordinate texts) from `fen`; "" when one is illegal.
std::string FenAfter(const char* fen, const std::vector<std::string>& moves) {
    Position pos;
    int side = WHITE;
    if (SetUpPosition(fen, pos, side) != 0) return "";
    for (const std::string& text : moves) {
        Move mv;
        if (!FindMoveByText(pos, side, text.c_str(), mv)) return "";
        MakeMove(mv, pos);
        side = Opponent(side);
    }
    char out[128];
    PositionToFen(pos, side, 0, out);
    return out;
}

class FrontEndSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.WriteFile("Haldorn.ini", "hashsize=16\n")); }
    void Start() {
        ASSERT_TRUE(engine.Start(folder.Path(), HALDORN_ENGINE));
        engine.Send("xboard");
        engine.Send("protover 2");
        ASSERT_TRUE(engine.ReadUntil("feature done=1\n", 30000));
    }
    void TearDown() override {
        engine.Send("quit");
        EXPECT_EQ(engine.Finish(), 0);
    }
    std::string ReadMove() { return ReadLineStarting(engine, "\nmove "); }
    // The FEN of the engine's eval answer, which it gives only when it is not searching.
    std::string EvalFen() {
        engine.Send("eval");
        std::string line = ReadLineStarting(engine, "static evaluation of ");
        return line.substr(0, line.find(" = "));
    }

    ScratchFolder folder{HALDORN_BINARY_DIR "/test-scratch"};
    EngineSession engine;
};

// xboard sends remove when the person takes back a move in a game against the engine: both the person's
// move and the engine's answer go, and the engine answers the move that replaces them.
TEST_F(FrontEndSession, RemoveTakesBackTheLastTwoPliesAndTheEngineKeepsItsSide) {
    Start();
    for (const char* line : {"new", "level 40 1 0", "time 600", "otim 600", "e2e4"}) engine.Send(line);
    std::string answer = ReadMove();
    ASSERT_FALSE(FenAfter("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {"e2e4", answer}).empty());
    engine.Send("remove");
    EXPECT_EQ(EvalFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0");
    engine.Send("time 600");
    engine.Send("d2d4");
    std::string reply = ReadMove();
    EXPECT_FALSE(FenAfter("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {"d2d4", reply}).empty())
        << reply << " is no answer to d2d4";
    // With fewer than two plies in the game, remove takes back what there is.
    for (const char* line : {"force", "new", "force", "e2e4", "remove"}) engine.Send(line);
    EXPECT_EQ(EvalFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0");
    engine.Send("remove");
    EXPECT_TRUE(engine.ReadUntil("No moves to undo!\n")) << engine.Output();
}

// A remove that arrives while the engine ponders takes back the predicted move first, then the two plies.
TEST_F(FrontEndSession, RemoveWhilePonderingTakesBackThePredictedMoveToo) {
    Start();
    for (const char* line : {"hard", "level 0 60 0", "time 360000", "otim 360000"}) engine.Send(line);
    engine.Send(std::string("setboard ") + kMiddlegame);
    engine.Send("e1g1");  // the person's move; the engine then plays black
    engine.Send("go");
    ASSERT_TRUE(engine.ReadUntil("\n 3 ")) << engine.Output();
    engine.Send("?");
    std::string ours = ReadMove();
    ASSERT_FALSE(ReadLineStarting(engine, ") ").empty()) << "no ponder search: " << engine.Output();
    engine.Send("remove");
    EXPECT_EQ(EvalFen(), FenAfter(kMiddlegame, {}));
}

// easy means no thinking on the opponent's time: a ponder search that runs stops, and the predicted move goes.
TEST_F(FrontEndSession, EasyStopsTheRunningPonderSearch) {
    Start();
    for (const char* line : {"hard", "level 0 60 0", "time 360000", "otim 360000"}) engine.Send(line);
    engine.Send(std::string("setboard ") + kMiddlegame);
    engine.Send("go");
    ASSERT_TRUE(engine.ReadUntil("\n 3 ")) << engine.Output();
    engine.Send("?");
    std::string ours = ReadMove();
    ASSERT_FALSE(ReadLineStarting(engine, ") ").empty()) << "no ponder search: " << engine.Output();
    engine.Send("easy");
    EXPECT_EQ(EvalFen(), FenAfter(kMiddlegame, {ours})) << engine.Output();
}

// With an increment the front end adds the increment after the move: the move must come within the clock
// as it stands. With almost nothing left it comes at once. The engine's own count, in the final thinking
// line, must stay inside the clock; the time the test sees adds the scheduling of a busy host, so it
// gets half a second of slack, still far below what a think that counts on the increment takes.
TEST_F(FrontEndSession, MovesWithinTheClockWhateverTheIncrement) {
    Start();
    const struct {
        const char* level;
        const char* time;
        int clockMs;
    } cases[] = {
        {"level 0 1 2", "time 10", 100},
        {"level 0 0 5", "time 50", 500},
        {"level 0 5 30", "time 200", 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " / " + c.time);
        engine.Send(std::string("setboard ") + kMiddlegame);
        engine.Send(c.level);
        engine.Send(c.time);
        engine.Send("otim 6000");
        engine.Send("protover 2");  // everything before the go has been read once this is answered
        ASSERT_TRUE(engine.ReadUntil("feature done=1\n"));
        size_t from = OutputCursor(engine);
        auto start = std::chrono::steady_clock::now();
        engine.Send("go");
        std::string move = ReadMove();
        long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(FenAfter(kMiddlegame, {move}).empty()) << move;
        EXPECT_LT(ms, c.clockMs + 500);
        // The final thinking line ends right before the move's "\nmove ": depth, score, centiseconds, ...
        std::string turn = "\n" + engine.Output().substr(from);
        size_t moveAt = turn.rfind("\nmove ");
        size_t lineAt = moveAt == std::string::npos || moveAt < 2 ? std::string::npos : turn.rfind('\n', moveAt - 2);
        int depth = 0, score = 0, centiseconds = -1;
        ASSERT_NE(lineAt, std::string::npos) << turn;
        ASSERT_EQ(std::sscanf(turn.c_str() + lineAt + 1, "%d %d %d", &depth, &score, &centiseconds), 3) << turn;
        EXPECT_LT(centiseconds * 10, c.clockMs) << turn;
        // Almost nothing left: the search stops at its first poll once the first iteration is done.
        if (c.clockMs <= 100) {
            EXPECT_LE(depth, 2) << turn;
        }
        engine.Send("force");
    }
}

// xboard sends computer in every engine match, which turns the kibitz lines on: the book move's line must
// end, or the next output is glued to it.
TEST_F(FrontEndSession, BookMoveKibitzEndsItsLine) {
    for (const char* table : {"random1.bin", "random2.bin"}) {
        std::string bytes = ReadFileBytes(std::string(HALDORN_RUN_DIR) + "/" + table);
        ASSERT_EQ(bytes.size(), 4480u) << table;
        ASSERT_TRUE(folder.WriteFile(table, bytes));
    }
    // A main book of one line, 1. e4 e5 2. Nf3, as (from, to) record squares.
    const unsigned char records[] = {12, 28 | 0x40, 52, 36 | 0x40, 6 | 0x80, 21 | 0x40};
    ASSERT_TRUE(folder.WriteFile("mainbook.bin", std::string((const char*)records, sizeof records)));
    Start();
    for (const char* line : {"new", "computer", "force", "e2e4", "e7e5", "go"}) engine.Send(line);
    ASSERT_TRUE(engine.ReadUntil("\nmove g1f3\n")) << engine.Output();
    engine.Send("e2e5");
    ASSERT_TRUE(engine.ReadUntil("< Illegal move/command:e2e5\n")) << engine.Output();
    std::string out = engine.Output();
    EXPECT_NE(out.find("\nmove g1f3\ntellics kibitz book move:move g1f3\n< Illegal move/command:e2e5\n"),
              std::string::npos)
        << out;
}

}  // namespace
