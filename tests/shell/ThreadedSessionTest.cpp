// Sessions with four search threads: a legal move within the clock when thinking, after a ponder hit and a ponder
// miss, and in analysis under xboard; the same searches and limits under UCI; stop and quit end every thread at
// once.
#include <chrono>
#include <cstdio>
#include <string>

#include "SessionHelpers.h"
#include "UciSession.h"

namespace {

const char* kMiddlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
const std::string kFourThreads = "hashsize=16\nthreads=4\n";

class ThreadedSessionXboard : public ::testing::Test {
protected:
    void Start(const std::string& ini = kFourThreads) {
        ASSERT_TRUE(folder.WriteFile("Haldorn.ini", ini));
        ASSERT_TRUE(engine.Start(folder.Path(), HALDORN_ENGINE));
        engine.Send("xboard");
        engine.Send("protover 2");
        ASSERT_TRUE(engine.ReadUntil("feature done=1\n", 30000));
    }
    void TearDown() override {
        if (!engine.Running()) return;
        engine.Send("quit");
        EXPECT_EQ(engine.Finish(), 0);
    }
    // The engine's move after `go` or the opponent's move, with the milliseconds it took; "" at time-out.
    std::string ReadMove(long long& ms, int timeoutMs = 15000) {
        long long from = UciNowMs();
        std::string move = ReadLineStarting(engine, "\nmove ", timeoutMs);
        ms = UciNowMs() - from;
        return move;
    }
    // The move a ponder search assumes, from its first thinking line: "depth score time nodes (move) ...".
    std::string ReadPonderedMove() {
        std::string line = ReadLineStarting(engine, ") ");  // the line's head has already been passed
        size_t open = engine.Output().rfind('(', OutputCursor(engine));
        size_t close = engine.Output().find(')', open);
        if (open == std::string::npos || close == std::string::npos) return "";
        return engine.Output().substr(open + 1, close - open - 1);
    }
    void SetUpClock(const char* fen, int centiseconds) {
        engine.Send("new");
        engine.Send("force");
        engine.Send(std::string("setboard ") + fen);
        engine.Send("time " + std::to_string(centiseconds));
        engine.Send("otim " + std::to_string(centiseconds));
    }

    ScratchFolder folder{HALDORN_BINARY_DIR "/test-scratch"};
    EngineSession engine;
};

TEST_F(ThreadedSessionXboard, ThinksWithinTheClockAndPlaysALegalMove) {
    // Four threads from the ini, and from xboard's cores over an ini of one.
    for (const std::string& ini : {kFourThreads, std::string("hashsize=16\nthreads=1\n")}) {
        SCOPED_TRACE(ini);
        Start(ini);
        if (ini != kFourThreads) engine.Send("cores 4");
        for (int clock : {300, 60}) {
            SetUpClock(kMiddlegame, clock);
            engine.Send("go");
            long long ms = 0;
            std::string move = ReadMove(ms);
            EXPECT_TRUE(IsLegalIn(kMiddlegame, {}, move)) << move << engine.Output();
            EXPECT_LT(ms, clock * 10) << move;
        }
        engine.Send("quit");
        EXPECT_EQ(engine.Finish(), 0);
    }
}

// After its move the engine ponders on the reply it expects; the reply comes (a hit: the ponder search goes on as
// the think) or another one does (a miss: the engine searches the new position), and a legal answer follows in time.
TEST_F(ThreadedSessionXboard, PonderHitAndMissEndInALegalMoveWithinTheClock) {
    Start();
    for (bool hit : {true, false}) {
        SCOPED_TRACE(hit ? "ponder hit" : "ponder miss");
        SetUpClock(kMiddlegame, 400);
        engine.Send("hard");
        engine.Send("go");
        long long ms = 0;
        std::string ours = ReadMove(ms);
        ASSERT_TRUE(IsLegalIn(kMiddlegame, {}, ours)) << ours << engine.Output();
        std::string expected = ReadPonderedMove();
        ASSERT_TRUE(IsLegalIn(kMiddlegame, {ours}, expected)) << expected << engine.Output();
        std::string reply = expected;
        if (!hit) {
            for (const char* other : {"a7a6", "h7h6", "a7a5", "h7h5"})
                if (other != expected && IsLegalIn(kMiddlegame, {ours}, other)) reply = other;
        }
        ASSERT_NE(reply == expected, !hit);
        engine.Send("time 400");
        engine.Send(reply);
        std::string answer = ReadMove(ms);
        EXPECT_TRUE(IsLegalIn(kMiddlegame, {ours, reply}, answer)) << answer << engine.Output();
        EXPECT_LT(ms, 4000) << answer;
        engine.Send("easy");
        engine.Send("force");
    }
}

// analyze ends a ponder search and clears the table that its helpers were still searching with; result ends a
// think at once; quit ends every thread of a think.
TEST_F(ThreadedSessionXboard, AnalyzeAfterPonderingResultDuringAThinkAndQuit) {
    Start();
    SetUpClock(kMiddlegame, 400);
    engine.Send("post");
    engine.Send("hard");
    engine.Send("go");
    long long ms = 0;
    ASSERT_FALSE(ReadMove(ms).empty()) << engine.Output();
    ASSERT_FALSE(ReadPonderedMove().empty()) << engine.Output();
    engine.Send("analyze");
    ASSERT_FALSE(ReadLineStarting(engine, "\n 7 ").empty()) << engine.Output();
    engine.Send("exit");
    // A game ended by the front end in the middle of a think: the engine plays nothing and the next game goes on.
    SetUpClock(kMiddlegame, 100000);
    engine.Send("go");
    ASSERT_FALSE(ReadLineStarting(engine, "\n 6 ").empty()) << engine.Output();
    engine.Send("result 1/2-1/2 {adjourned}");
    SetUpClock(kMiddlegame, 300);
    engine.Send("go");
    std::string move = ReadMove(ms);
    EXPECT_TRUE(IsLegalIn(kMiddlegame, {}, move)) << move << engine.Output();
    EXPECT_LT(ms, 3000);
    SetUpClock(kMiddlegame, 100000);
    engine.Send("go");
    ASSERT_FALSE(ReadLineStarting(engine, "\n 6 ").empty()) << engine.Output();
    long long sent = UciNowMs();
    engine.Send("quit");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_LT(UciNowMs() - sent, 2000);
}

class ThreadedSessionUci : public UciSession {
protected:
    void StartWithThreads() {
        StartUci();
        engine.Send("setoption name Threads value 4");
    }
};

TEST_F(ThreadedSessionUci, InfiniteSearchAnswersIsReadyAndStopEndsItAtOnce) {
    StartWithThreads();
    for (int round = 0; round < 3; round++) {
        engine.Send("position fen " + std::string(kMiddlegame));
        engine.Send("go infinite");
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadUntilLine("info depth 5", lines)) << engine.Output();
        long long asked = UciNowMs();
        ASSERT_TRUE(Sync(2000));
        EXPECT_LT(UciNowMs() - asked, 1500);
        EXPECT_FALSE(HasLine(before, "bestmove"));
        long long sent = UciNowMs();
        engine.Send("stop");
        std::vector<std::string> best = ReadBestMove(3000);
        ASSERT_FALSE(best.empty()) << engine.Output();
        // The bestmove comes only once every helper has returned from its search.
        EXPECT_LT(UciNowMs() - sent, 1000);
        EXPECT_TRUE(IsLegalIn(kMiddlegame, {}, best[0])) << best[0];
    }
}

TEST_F(ThreadedSessionUci, ClockLimitsAndPonderEndInALegalMove) {
    StartWithThreads();
    struct Case {
        const char* go;
        const char* after;  // what the front end sends once the search runs, or ""
        int maxMs;
    };
    const Case cases[] = {
        {"go wtime 3000 btime 3000", "", 3000},
        {"go movetime 500", "", 1500},
        {"go depth 6", "", 10000},
        {"go nodes 300000", "", 10000},
        {"go ponder wtime 3000 btime 3000", "ponderhit", 3000},
        {"go ponder wtime 3000 btime 3000", "stop", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go);
        engine.Send("position fen " + std::string(kMiddlegame));
        engine.Send(c.go);
        if (c.after[0] != '\0') {
            ASSERT_TRUE(NoBestMoveWithin(500));
            engine.Send(c.after);
        }
        long long sent = UciNowMs();
        std::vector<std::string> best = ReadBestMove(c.maxMs + 5000);
        ASSERT_FALSE(best.empty()) << engine.Output();
        EXPECT_LE(UciNowMs() - sent, c.maxMs);
        EXPECT_TRUE(IsLegalIn(kMiddlegame, {}, best[0])) << best[0];
        ASSERT_FALSE(infos.empty());
        if (std::string(c.go) == "go depth 6") {
            EXPECT_EQ(infos.back().depth, 6);
        }
        // The limit counts the nodes of every thread, as the info lines do.
        if (std::string(c.go) == "go nodes 300000") {
            EXPECT_GE(infos.back().nodes, 300000);
        }
    }
}

TEST_F(ThreadedSessionUci, MateSearchmovesAndQuitDuringASearch) {
    StartWithThreads();
    engine.Send("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    engine.Send("go mate 1");
    std::vector<std::string> best = ReadBestMove();
    ASSERT_FALSE(best.empty()) << engine.Output();
    EXPECT_EQ(best[0], "d1d8");
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back().scoreKind, "mate");
    engine.Send("position startpos");
    engine.Send("go depth 7 searchmoves a2a3 h2h3");
    best = ReadBestMove();
    ASSERT_FALSE(best.empty()) << engine.Output();
    EXPECT_TRUE(best[0] == "a2a3" || best[0] == "h2h3") << best[0];
    engine.Send("position fen " + std::string(kMiddlegame));
    engine.Send("go infinite");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadUntilLine("info depth 6", lines)) << engine.Output();
    long long sent = UciNowMs();
    engine.Send("quit");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_LT(UciNowMs() - sent, 2000);
}

}  // namespace
