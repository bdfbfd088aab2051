// tests/book/BookSessionTest.cpp — the books through the engine's pipes: book moves at once, varied first moves,
// searching out of book, and a ponder hit on a book position.

#include <fstream>
#include <set>
#include <sstream>

#include "BookTestUtil.h"
#include "EngineSession.h"

namespace {

// A thinking line: four numbers first.
bool HasThinkingLine(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long long n;
        int numbers = 0;
        while (numbers < 4 && words >> n) numbers++;
        if (numbers == 4) return true;
    }
    return false;
}

// An engine run in a scratch folder with logging on and the book's random tables in place.
class BookSession : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        ASSERT_TRUE(folder.WriteFile("Haldorn.ini", "hashsize=16\nlogfile=1\n"));
        ASSERT_TRUE(WriteRandomTables(folder.Path().c_str()));
    }
    std::string FilePath(const char* name) const { return folder.Path() + "/" + name; }
    void Start() {
        ASSERT_TRUE(engine.Start(folder.Path(), HALDORN_ENGINE));
        engine.Send("xboard");
        engine.Send("protover 2");
        ASSERT_TRUE(engine.ReadUntil("feature done=1\n", 30000)) << engine.Output();
        engine.Consume();
    }
    // The move of the next "move ..." line; "" at time-out. `before` gets what was printed ahead of it.
    std::string ReadMove(std::string* before = nullptr, int timeoutMs = 15000) {
        size_t from = engine.Output().size() - engine.Unconsumed().size();
        if (!engine.ReadUntil("\nmove ", timeoutMs)) return "";
        size_t at = engine.Output().size() - engine.Unconsumed().size();
        if (before) *before = engine.Output().substr(from, at - from);
        if (!engine.ReadUntil("\n", timeoutMs)) return "";
        size_t end = engine.Output().size() - engine.Unconsumed().size();
        return engine.Output().substr(at, end - at - 1);
    }
    // Reads until a thinking line has come; false at time-out.
    bool WaitForThinkingLine() {
        for (int lines = 0; lines < 1000; lines++) {
            size_t from = engine.Output().size() - engine.Unconsumed().size();
            if (!engine.ReadUntil("\n", 15000)) return false;
            if (HasThinkingLine(engine.Output().substr(from))) return true;
        }
        return false;
    }
    // Ends the run and returns its log.
    std::string FinishWithLog() {
        engine.Send("quit");
        EXPECT_EQ(engine.Finish(), 0);
        std::string log;
        for (const auto& entry : std::filesystem::directory_iterator(FilePath("logs"))) {
            std::ifstream in(entry.path());
            log += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return log;
    }

    ScratchFolder folder{HALDORN_BINARY_DIR "/book-sessions"};
    EngineSession engine;
};

TEST_F(BookSession, FirstMovesComeFromTheBookAtOnce) {
    WriteBookRecords(FilePath("tourbook.bin").c_str(),
                     Joined({BookLineOf({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}, LAST), {BookRecord{0xFF, 0xFF}}}));
    WriteBytes(FilePath("mainbook.bin").c_str(), {});
    Start();
    engine.Send("new");
    engine.Send("post");
    engine.Send("go");
    std::string before;
    EXPECT_EQ(ReadMove(&before), "e2e4");
    EXPECT_FALSE(HasThinkingLine(before)) << before;  // no search ran for it
    engine.Send("e7e5");
    EXPECT_EQ(ReadMove(&before), "g1f3");
    EXPECT_FALSE(HasThinkingLine(before)) << before;
    engine.Send("b8c6");
    EXPECT_EQ(ReadMove(&before), "f1b5");
    std::string log = FinishWithLog();
    EXPECT_NE(log.find("< book move e2e4\n"), std::string::npos) << log;
    EXPECT_NE(log.find("< book move g1f3\n"), std::string::npos) << log;
    EXPECT_NE(log.find("< book move f1b5\n"), std::string::npos) << log;
}

// The shipped books offer several first moves; runs seed their choice from the clock.
TEST_F(BookSession, DifferentRunsPlayDifferentFirstMoves) {
    for (const char* name : {"random1.bin", "random2.bin", "tourbook.bin", "mainbook.bin"}) {
        std::error_code error;
        std::filesystem::remove(FilePath(name), error);  // rather than overwriting, which MinGW's library refuses
        std::filesystem::copy_file(std::string(HALDORN_RUN_DIR) + "/" + name, FilePath(name), error);
        ASSERT_FALSE(error) << name << " is missing from the run folder: " << error.message();
    }
    std::set<std::string> firstMoves;
    for (int run = 0; run < 20 && firstMoves.size() < 2; run++) {
        EngineSession one;
        ASSERT_TRUE(one.Start(folder.Path(), HALDORN_ENGINE));
        one.Send("xboard");
        one.Send("new");
        one.Send("go");
        ASSERT_TRUE(one.ReadUntil("\nmove ", 15000)) << one.Output();
        ASSERT_TRUE(one.ReadUntil("\n", 5000));
        std::string out = one.Output();
        size_t at = out.rfind("\nmove ", out.size() - 2);
        std::string move = out.substr(at + 6, out.size() - at - 7);
        EXPECT_TRUE(move == "e2e4" || move == "d2d4" || move == "c2c4") << move;
        firstMoves.insert(move);
        one.Send("quit");
        EXPECT_EQ(one.Finish(), 0);
    }
    EXPECT_GE(firstMoves.size(), 2u);
}

// Out of book, and where the book's move is no legal move, the engine searches and plays what it found.
TEST_F(BookSession, PositionOutOfBookIsSearched) {
    struct Case {
        std::vector<BookRecord> book;
        const char* white;  // the opponent's first move; the engine plays Black
    } cases[] = {
        {BookLineOf({"e2e4", "e7e5"}, LAST), "h2h4"},
        {BookLineOf({"d2d4", "e2e5"}, LAST), "d2d4"},  // the book names a White man's move for Black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.white);
        WriteBookRecords(FilePath("mainbook.bin").c_str(), c.book);
        Start();
        engine.Send("new");
        engine.Send("post");
        engine.Send(c.white);
        ASSERT_TRUE(WaitForThinkingLine()) << engine.Output();
        engine.Send("?");
        std::string move = ReadMove();
        Position pos;
        SetStartPosition(pos);
        Move mv;
        ASSERT_TRUE(FindMoveByText(pos, WHITE, c.white, mv));
        MakeMove(mv, pos);
        EXPECT_TRUE(FindMoveByText(pos, BLACK, move.c_str(), mv) && move.size() == 4) << move;
        std::string log = FinishWithLog();
        EXPECT_EQ(log.find("< book"), std::string::npos) << log;
        std::filesystem::remove_all(FilePath("logs"));
    }
}

// The engine ponders on its predicted reply; when that reply comes and the book knows the position,
// the book move is played instead of the search's.
TEST_F(BookSession, PonderHitOnABookPositionPlaysTheBookMove) {
    Start();  // no book yet: the first move is searched
    engine.Send("new");
    engine.Send("hard");
    engine.Send("post");
    engine.Send("go");
    ASSERT_TRUE(WaitForThinkingLine()) << engine.Output();
    engine.Send("?");
    std::string first = ReadMove();
    ASSERT_EQ(first.size(), 4u) << engine.Output();
    // A ponder search's thinking lines name the predicted reply in brackets.
    std::string predicted;
    for (int lines = 0; lines < 1000 && predicted.empty(); lines++) {
        size_t from = engine.Output().size() - engine.Unconsumed().size();
        ASSERT_TRUE(engine.ReadUntil("\n", 15000)) << engine.Output();
        std::string line = engine.Output().substr(from);
        size_t open = line.find(" ("), close = line.find(") ");
        if (HasThinkingLine(line) && open != std::string::npos && close == open + 6)
            predicted = line.substr(open + 2, 4);
    }
    ASSERT_FALSE(predicted.empty()) << engine.Output();
    // Now the main book (read on every probe) gets a line through the predicted position.
    Position pos;
    SetStartPosition(pos);
    Move mv;
    ASSERT_TRUE(FindMoveByText(pos, WHITE, first.c_str(), mv));
    MakeMove(mv, pos);
    ASSERT_TRUE(FindMoveByText(pos, BLACK, predicted.c_str(), mv)) << predicted;
    MakeMove(mv, pos);
    MoveList list;
    GenerateMoves(pos, list, WHITE, false);
    char bookMove[8];
    MoveToText(bookMove, list.moves[list.count - 1], false);
    WriteBookRecords(FilePath("mainbook.bin").c_str(), BookLineOf({first.c_str(), predicted.c_str(), bookMove}, LAST));
    engine.Consume();
    engine.Send(predicted);
    std::string before;
    EXPECT_EQ(ReadMove(&before), bookMove) << engine.Output();
    std::string log = FinishWithLog();
    EXPECT_NE(log.find("Ponder hit!"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("< book move ") + bookMove + "\n"), std::string::npos) << log;
}

}  // namespace
