// The engine's turn through pipes: thinking and playing, moving at once, single replies, mates and lost or
// stalemated positions, pondering with a hit and a miss, commands during a search, and analysis.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "EngineSession.h"
#include "board/Board.h"

namespace {

const char* kMiddlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
const char* kLongClock[] = {"level 0 60 0", "time 360000", "otim 360000"};

// The game as the front end sees it, for checking that the engine's moves are legal.
class Referee {
public:
    explicit Referee(const char* fen) { SetUpPosition(fen, pos_, side_); }
    // Plays the move named by `text` when it is legal here, exactly as written.
    bool Play(const std::string& text) {
        Move mv;
        if (!FindMoveByText(pos_, side_, text.c_str(), mv)) return false;
        char written[8];
        if (text != MoveToText(written, mv, false)) return false;
        MakeMove(mv, pos_);
        side_ = Opponent(side_);
        return true;
    }
    // Some legal move other than `avoid`.
    std::string OtherMove(const std::string& avoid) {
        MoveList list;
        GenerateMoves(pos_, list, side_, false);
        char text[8];
        for (int i = 0; i < list.count; i++)
            if (avoid != MoveToText(text, list.moves[i], false)) return text;
        return "";
    }

private:
    Position pos_;
    int side_ = WHITE;
};

// The parts of a thinking line: its depth, the ponder move in brackets if any, and the line's first move.
struct Thinking {
    int depth = 0;
    std::string ponder;
    std::string firstMove;
};

bool ParseThinking(const std::string& text, Thinking& out) {
    std::istringstream in(text);
    long long numbers[4];
    for (long long& n : numbers)
        if (!(in >> n)) return false;
    out.depth = (int)numbers[0];
    std::string word;
    in >> word;
    if (word.size() > 2 && word.front() == '(' && word.back() == ')') {
        out.ponder = word.substr(1, word.size() - 2);
        in >> word;
    }
    out.firstMove = word;
    return true;
}

class EnginePipe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        ASSERT_TRUE(folder.WriteFile("Haldorn.ini", "hashsize=16\n"));
        ASSERT_TRUE(engine.Start(folder.Path(), HALDORN_ENGINE));
        engine.Send("xboard");
        engine.Send("protover 2");
        ASSERT_TRUE(engine.ReadUntil("feature done=1\n"));
    }
    void TearDown() override {
        engine.Send("quit");
        EXPECT_EQ(engine.Finish(), 0);
    }
    void SetBoard(const char* fen, bool longClock) {
        engine.Send(std::string("setboard ") + fen);
        if (longClock)
            for (const char* line : kLongClock) engine.Send(line);
    }
    // With pondering on, the engine plays its move at once from the middlegame; the referee follows it.
    void PlayMoveWithPonderingOn(Referee& referee) {
        engine.Send("hard");
        SetBoard(kMiddlegame, true);
        engine.Send("go");
        ASSERT_GT(ReadThinking(3, false).depth, 0);
        engine.Send("?");
        std::string ours = ReadMove(3000);
        ASSERT_TRUE(referee.Play(ours)) << engine.Output();
    }
    // Offset of the first output not yet consumed.
    size_t Cursor() const { return engine.Output().size() - engine.Unconsumed().size(); }
    // Reads the rest of the line that begins with `start`; "" at time-out.
    std::string ReadLineStarting(const std::string& start, int timeoutMs) {
        if (!engine.ReadUntil(start, timeoutMs)) return "";
        size_t from = Cursor();
        if (!engine.ReadUntil("\n", timeoutMs)) return "";
        return engine.Output().substr(from, Cursor() - from - 1);
    }
    // Reads the next whole line; "" at time-out.
    std::string ReadLine(int timeoutMs) {
        size_t from = Cursor();
        if (!engine.ReadUntil("\n", timeoutMs)) return "";
        return engine.Output().substr(from, Cursor() - from - 1);
    }
    std::string ReadMove(int timeoutMs = 15000) { return ReadLineStarting("\nmove ", timeoutMs); }
    // Waits for a thinking line of a depth from `depth` to `maxDepth` (of a ponder search when `pondering`).
    Thinking ReadThinking(int depth, bool pondering, int maxDepth = 99, int timeoutMs = 15000) {
        for (;;) {
            std::string text = ReadLine(timeoutMs);
            Thinking line;
            if (text.empty() && !engine.Running()) return line;
            if (ParseThinking(text, line) && line.depth >= depth && line.depth <= maxDepth &&
                line.ponder.empty() != pondering)
                return line;
        }
    }
    // Lets the engine answer a harmless command, so that everything it printed before is in.
    void Sync() {
        engine.Send("protover 2");
        ASSERT_TRUE(engine.ReadUntil("feature done=1\n"));
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
        return n;
    }

    ScratchFolder folder{HALDORN_BINARY_DIR "/pipe-sessions"};
    EngineSession engine;
};

TEST_F(EnginePipe, GoPlaysALegalMoveAfterItsFinalThinkingLine) {
    SetBoard(kMiddlegame, false);
    engine.Send("go");
    std::string move = ReadMove();
    ASSERT_FALSE(move.empty()) << engine.Output();
    Referee referee(kMiddlegame);
    EXPECT_TRUE(referee.Play(move)) << move;
    // The line shown with the move: the four numbers, then the line starting with the move played.
    std::string out = engine.Output();
    size_t moveAt = out.rfind("\nmove ");
    size_t lineStart = out.rfind('\n', moveAt - 2);  // the move line starts with an empty line
    std::string finalLine = out.substr(lineStart + 1, moveAt - lineStart - 1);
    Thinking parsed;
    EXPECT_TRUE(ParseThinking(finalLine, parsed)) << finalLine;
    EXPECT_EQ(parsed.firstMove, move) << finalLine;
}

TEST_F(EnginePipe, QuestionMarkMovesAtOnce) {
    SetBoard(kMiddlegame, true);
    engine.Send("go");
    ASSERT_GT(ReadThinking(3, false).depth, 0) << engine.Output();
    engine.Send("?");
    std::string move = ReadMove(3000);
    Referee referee(kMiddlegame);
    EXPECT_TRUE(referee.Play(move)) << engine.Output();
}

TEST_F(EnginePipe, SingleLegalMoveIsPlayedAfterDepthOne) {
    const char* only = "k7/8/8/8/8/8/1r6/K7 w - - 0 1";
    SetBoard(only, true);
    engine.Send("go");
    EXPECT_EQ(ReadMove(), "a1b2");
    EXPECT_EQ(engine.Output().find("\n 2 "), std::string::npos) << engine.Output();
}

TEST_F(EnginePipe, SingleLegalMoveWithPonderingIsPlayedAfterDepthFive) {
    const char* only = "k7/8/8/8/8/8/1r6/K7 w - - 0 1";
    engine.Send("hard");
    SetBoard(only, true);
    engine.Send("go");
    EXPECT_EQ(ReadMove(), "a1b2");
    // Only what came before the move: the ponder search that follows it prints deeper lines of its own.
    std::string out = engine.Output();
    out = out.substr(0, out.find("\nmove "));
    EXPECT_NE(out.find("\n 5 "), std::string::npos) << out;
    EXPECT_EQ(out.find("\n 6 "), std::string::npos) << out;
}

TEST_F(EnginePipe, MateIsPlayedAndClaimed) {
    SetBoard("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", true);
    engine.Send("go");
    EXPECT_EQ(ReadMove(), "d1d8");
    EXPECT_TRUE(engine.ReadUntil("1-0 {Checkmate}\n", 5000)) << engine.Output();
    SetBoard("3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", true);
    engine.Send("go");
    EXPECT_EQ(ReadMove(), "d8d1");
    EXPECT_TRUE(engine.ReadUntil("0-1 {Checkmate}\n", 5000)) << engine.Output();
}

TEST_F(EnginePipe, MatedEngineSaysItLostAndStalematedEngineClaimsTheDraw) {
    SetBoard("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", false);
    engine.Send("go");
    EXPECT_TRUE(engine.ReadUntil("I lost\n")) << engine.Output();
    SetBoard("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false);
    engine.Send("go");
    EXPECT_TRUE(engine.ReadUntil("1/2-1/2 {Stalemate}\n")) << engine.Output();
    Sync();
    // The engine now plays neither side: it neither repeats the claim nor moves.
    EXPECT_EQ(Count(engine.Output(), "Stalemate"), 1);
    EXPECT_EQ(Count(engine.Output(), "I lost"), 1);
    EXPECT_EQ(engine.Output().find("\nmove "), std::string::npos);
}

TEST_F(EnginePipe, PonderHitContinuesTheSearch) {
    Referee referee(kMiddlegame);
    ASSERT_NO_FATAL_FAILURE(PlayMoveWithPonderingOn(referee));
    Thinking ponderLine = ReadThinking(4, true);
    ASSERT_GT(ponderLine.depth, 0) << engine.Output();
    std::string predicted = ponderLine.ponder;
    ASSERT_TRUE(referee.Play(predicted)) << predicted;
    engine.Send("time 360000");
    engine.Send(predicted);
    // The ponder search goes on as the real one: no fresh start at depth 1.
    Thinking next = ReadThinking(1, false);
    EXPECT_GE(next.depth, 4) << engine.Output();
    engine.Send("?");
    std::string reply = ReadMove(3000);
    EXPECT_TRUE(referee.Play(reply)) << reply << "\n" << engine.Output();
}

TEST_F(EnginePipe, PonderMissSearchesTheNewPosition) {
    Referee referee(kMiddlegame);
    ASSERT_NO_FATAL_FAILURE(PlayMoveWithPonderingOn(referee));
    Thinking ponderLine = ReadThinking(3, true);
    ASSERT_GT(ponderLine.depth, 0) << engine.Output();
    std::string other = referee.OtherMove(ponderLine.ponder);
    ASSERT_TRUE(referee.Play(other));
    engine.Send("time 360000");
    engine.Send(other);
    EXPECT_EQ(ReadThinking(1, false, 1).depth, 1) << engine.Output();
    engine.Send("?");
    std::string reply = ReadMove(3000);
    EXPECT_TRUE(referee.Play(reply)) << reply << "\n" << engine.Output();
}

TEST_F(EnginePipe, ForceDuringASearchPlaysNothing) {
    SetBoard(kMiddlegame, true);
    engine.Send("go");
    ASSERT_GT(ReadThinking(2, false).depth, 0);
    engine.Send("force");
    Sync();
    EXPECT_EQ(engine.Output().find("\nmove "), std::string::npos) << engine.Output();
    // Still the same game: the engine moves from it when told to.
    engine.Send("go");
    engine.Send("?");
    std::string move = ReadMove();
    Referee referee(kMiddlegame);
    EXPECT_TRUE(referee.Play(move)) << move;
}

TEST_F(EnginePipe, NewDuringASearchStartsAGameWithTheEngineBlack) {
    SetBoard(kMiddlegame, true);
    engine.Send("go");
    ASSERT_GT(ReadThinking(2, false).depth, 0);
    engine.Send("new");
    Sync();
    EXPECT_EQ(engine.Output().find("\nmove "), std::string::npos) << engine.Output();
    for (const char* line : kLongClock) engine.Send(line);
    engine.Send("e2e4");
    ASSERT_GT(ReadThinking(2, false).depth, 0) << engine.Output();
    engine.Send("?");
    std::string reply = ReadMove();
    Referee referee("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_TRUE(referee.Play("e2e4"));
    EXPECT_TRUE(referee.Play(reply)) << reply;
}

TEST_F(EnginePipe, UndoDuringASearchTakesBackTheMoveItPlays) {
    SetBoard(kMiddlegame, true);
    engine.Send("go");
    ASSERT_GT(ReadThinking(2, false).depth, 0);
    engine.Send("undo");
    std::string first = ReadMove(3000);
    Referee before(kMiddlegame);
    ASSERT_TRUE(before.Play(first)) << engine.Output();
    Sync();
    // The undo took the engine's move back, so it is the same side's turn in the same position again.
    engine.Send("go");
    engine.Send("?");
    std::string again = ReadMove();
    Referee same(kMiddlegame);
    EXPECT_TRUE(same.Play(again)) << again;
}

TEST_F(EnginePipe, UndoWhileThinkingWithPonderingOnStartsNoPonderSearch) {
    engine.Send("hard");
    SetBoard(kMiddlegame, true);
    engine.Send("go");
    ASSERT_GT(ReadThinking(2, false).depth, 0);
    engine.Send("undo");
    ASSERT_FALSE(ReadMove(3000).empty()) << engine.Output();
    Sync();
    // The undo took back the engine's own move, not a predicted reply, and the engine waits idle.
    engine.Send("eval");
    EXPECT_TRUE(
        engine.ReadUntil("static evaluation of r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w "
                         "KQkq - 0 0 = "))
        << engine.Output();
    // No ponder search ran: no thinking line with a predicted move in brackets came after the move.
    EXPECT_EQ(engine.Output().find(") ", engine.Output().find("\nmove ")), std::string::npos) << engine.Output();
}

TEST_F(EnginePipe, AnalysisFollowsMovesRefusesIllegalOnesAndExits) {
    SetBoard(kMiddlegame, false);
    engine.Send("analyze");
    ASSERT_GT(ReadThinking(3, false).depth, 0) << engine.Output();
    engine.Send("e1g1");
    EXPECT_EQ(ReadThinking(1, false, 1).depth, 1) << engine.Output();
    ASSERT_GT(ReadThinking(3, false).depth, 0);
    engine.Send("e1g1");  // the king has castled already
    EXPECT_TRUE(engine.ReadUntil("Illegal move/command:e1g1")) << engine.Output();
    ASSERT_GT(ReadThinking(2, false).depth, 0) << engine.Output();
    engine.Send("exit");
    Sync();
    size_t end = engine.Output().size();
    Sync();
    // Analysis is over: nothing but the answer to the last command came after it.
    EXPECT_EQ(engine.Output().substr(end).find("\n 1 "), std::string::npos);
    EXPECT_EQ(engine.Output().find("\nmove "), std::string::npos);
}

TEST_F(EnginePipe, AnalysisWaitsAtTheDepthLimitAndWithoutMoves) {
    SetBoard("8/8/8/8/8/8/8/K1k5 w - - 0 1", false);
    engine.Send("analyze");
    EXPECT_TRUE(engine.ReadUntil("<max search depth reached ... waiting for command>\n")) << engine.Output();
    engine.Send("post");  // refused in analysis: the search is not stopped, the wait goes on
    EXPECT_TRUE(engine.ReadUntil("<max search depth reached ... waiting for command>\n")) << engine.Output();
    engine.Send("exit");
    Sync();
    SetBoard("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", false);
    engine.Send("analyze");
    EXPECT_TRUE(engine.ReadUntil("<no legal moves ... waiting for command>\n")) << engine.Output();
    engine.Send("post");
    EXPECT_TRUE(engine.ReadUntil("<no legal moves ... waiting for command>\n")) << engine.Output();
    engine.Send("exit");
    Sync();
    EXPECT_EQ(Count(engine.Output(), "I lost"), 0);
}

// A main book of one line, 1. e4 e5 2. <last>, where `last` is given as (from, to) record squares.
std::string OneLineBook(int lastFrom, int lastTo) {
    const unsigned char records[] = {
        12, 28 | 0x40, 52, 36 | 0x40, (unsigned char)(lastFrom | 0x80), (unsigned char)(lastTo | 0x40)};
    return std::string((const char*)records, sizeof records);
}

// Starts the engine on a folder holding Haldorn's random tables and `book` as its main book, and plays
// 1. e4 e5 for it to answer as White.
void PlayAfterOneLineBook(EngineSession& engine, const ScratchFolder& folder, const std::string& book) {
    ASSERT_TRUE(folder.WriteFile("Haldorn.ini", "hashsize=16\n"));
    for (const char* table : {"random1.bin", "random2.bin"}) {
        std::string bytes = ReadFileBytes(std::string(HALDORN_RUN_DIR) + "/" + table);
        ASSERT_EQ(bytes.size(), 4480u) << table;
        ASSERT_TRUE(folder.WriteFile(table, bytes));
    }
    ASSERT_TRUE(folder.WriteFile("mainbook.bin", book));
    ASSERT_TRUE(engine.Start(folder.Path(), HALDORN_ENGINE));
    for (const char* line : {"xboard", "new", "force", "e2e4", "e7e5", "go"}) engine.Send(line);
}

TEST(EngineBook, BookMoveIsPlayedAtOnce) {
    ScratchFolder folder(HALDORN_BINARY_DIR "/pipe-sessions");
    EngineSession engine;
    PlayAfterOneLineBook(engine, folder, OneLineBook(6, 21));  // 2. Nf3
    EXPECT_TRUE(engine.ReadUntil("\nmove g1f3\n")) << engine.Output();
    EXPECT_EQ(engine.Output().find("\n 1 "), std::string::npos) << "searched instead: " << engine.Output();
    engine.Send("quit");
    EXPECT_EQ(engine.Finish(), 0);
}

TEST(EngineBook, BookMoveThatIsNotLegalIsSearchedInstead) {
    ScratchFolder folder(HALDORN_BINARY_DIR "/pipe-sessions");
    EngineSession engine;
    PlayAfterOneLineBook(engine, folder, OneLineBook(4, 20));  // 2. Ke1-e3, no king move
    ASSERT_TRUE(engine.ReadUntil("\nmove ", 15000)) << engine.Output();
    ASSERT_TRUE(engine.ReadUntil("\n"));
    std::string out = engine.Output();
    size_t at = out.rfind("\nmove ");
    std::string move = out.substr(at + 6, out.find('\n', at + 1) - at - 6);
    Referee referee("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    EXPECT_TRUE(referee.Play(move)) << move;
    EXPECT_NE(out.find("\n 1 "), std::string::npos) << "no search: " << out;
    engine.Send("quit");
    EXPECT_EQ(engine.Finish(), 0);
}

// A front end that goes away while the engine analyses or ponders ends the engine: nothing else would.
TEST(EngineEndOfInput, EndsAnAnalysisAndAPonderSearch) {
    for (const char* mode : {"analyze", "hard"}) {
        ScratchFolder folder(HALDORN_BINARY_DIR "/pipe-sessions");
        ASSERT_TRUE(folder.WriteFile("Haldorn.ini", "hashsize=16\n"));
        EngineSession engine;
        ASSERT_TRUE(engine.Start(folder.Path(), HALDORN_ENGINE));
        engine.Send("xboard");
        engine.Send(std::string("setboard ") + kMiddlegame);
        for (const char* line : kLongClock) engine.Send(line);
        engine.Send(mode);
        if (std::string(mode) == "hard") {
            engine.Send("go");
            engine.Send("?");
            ASSERT_TRUE(engine.ReadUntil("\nmove ")) << engine.Output();
        }
        ASSERT_TRUE(engine.ReadUntil("\n 3 ")) << engine.Output();
        EXPECT_EQ(engine.Finish(5000), 0) << mode;
    }
}

}  // namespace
