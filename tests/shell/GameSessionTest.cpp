// The engine binary with the game: move matching, undo, set-up, draw claims, perft and the history's end.
#include "SessionHelpers.h"

namespace {

// Replaces, in every line that starts with `head`, the rest of the line after `head` by `mark`
// (with `digitsOnly`, only where the rest is a number).
std::string MaskLines(const std::string& text, const std::string& head, const std::string& mark,
                      bool digitsOnly = false) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::string rest = line.compare(0, head.size(), head) == 0 ? line.substr(head.size()) : "";
        bool masked = line.size() > head.size() && !rest.empty() &&
                      (!digitsOnly || rest.find_first_not_of("0123456789") == std::string::npos);
        out += masked ? head + mark : line;
        if (end == std::string::npos) break;
        out += '\n';
        at = end + 1;
    }
    return out;
}

const char* const kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0";

TEST(GameSession, MovesMatchTheirCoordinateText) {
    const struct {
        const char* setup;
        const char* word;
        const char* fenAfter;   // null: refused
    } cases[] = {
        {"force", "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 0"},
        {"force", "E2E4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 0"},
        {"force", "e2e4+", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 0"},
        {"force", "g1f3!?", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 0 0"},
        {"force", "e2e5", nullptr},
        {"force", "e2", nullptr},
        {"force", "e7e5", nullptr},  // not white's man
        {"setboard k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "k3Q3/8/8/8/8/8/8/4K3 b - - 0 0"},
        {"setboard k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8N", "k3N3/8/8/8/8/8/8/4K3 b - - 0 0"},
        {"setboard k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", nullptr},
        {"setboard r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", nullptr},
        {"setboard r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0-0", nullptr},
        {"setboard r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " / " + c.word);
        SessionResult r = RunSession({"xboard", "force", c.setup, c.word, "eval"});
        if (c.fenAfter == nullptr) {
            EXPECT_EQ(r.output.rfind(std::string("< Illegal move/command:") + c.word + "\n", 0), 0u) << r.output;
        } else {
            std::vector<std::string> fens = EvalFens(r.output);
            ASSERT_EQ(fens.size(), 1u) << r.output;
            EXPECT_EQ(fens[0], c.fenAfter);
            EXPECT_EQ(r.output.rfind("static evaluation of ", 0), 0u) << r.output;  // nothing before it
        }
    }
}

TEST(GameSession, AnswersWhenIdle) {
    SessionResult r = RunSession({"force", "st 10", "sd 4", "hint", "?", "undo", "e2e4", "e7e5", "undo", "undo",
                                  "undo", ".", "result 1-0 {White mates}", "xyzzy", "ping 7"});
    EXPECT_EQ(r.output,
              "> "
              "st command not handled while engine is thinking\n> "
              "sd command not handled while engine is thinking\n> "
              "> "          // hint
              "> "          // ?
              "No moves to undo!\n> "
              "> > "        // the two moves
              "> > "        // two undos
              "No moves to undo!\n> "
              ""            // . prints nothing
              "> "          // result
              "< Illegal move/command:xyzzy\n> "
              "> ");
    EXPECT_EQ(r.status, 0);
}

TEST(GameSession, UndoRestoresThePosition) {
    SessionResult r = RunSession({"xboard", "force", "e2e4", "e7e5", "g1f3", "undo", "undo", "eval", "undo", "eval"});
    std::vector<std::string> fens = EvalFens(r.output);
    ASSERT_EQ(fens.size(), 2u) << r.output;
    EXPECT_EQ(fens[0], "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 0");
    EXPECT_EQ(fens[1], kStartFen);
}

TEST(GameSession, SetboardRefusesUnplayablePositions) {
    const char* refused[] = {
        "setboard 8/8/8/8/8/8/8/8 w - - 0 1",                      // no kings
        "setboard k7/8/8/8/8/8/8/8 w - - 0 1",                     // no white king
        "setboard kk6/8/8/8/8/8/8/7K w - - 0 1",                   // two black kings
        "setboard k7/8/8/8/8/8/8/KK6 b - - 0 1",                   // two white kings
        "setboard k7/R7/8/8/8/8/8/7K w - - 0 1",                   // black, not to move, in check
        "setboard kP6/8/8/8/8/8/8/7K b - - 0 1",                   // a pawn on the last rank
        "setboard k7/8/8/8/8/8/8/p6K w - - 0 1",                   // and on the first
        "setboard k7/8/8/8/8/8/8/7K x - - 0 1",                    // bad side
        "setboard k7/8/8/8/8/8/8/7K w KQ - 0 1",                   // rights the men do not allow
        "setboard k7/8/8/8/8/8/8/7K w - e3 0 1",                   // no pawn for the en-passant square
        "setboard k7/8/8/8/8/8/8/7Z w - - 0 1",                    // not a man
        "setboard 9k/8/8/8/8/8/8/7K w - - 0 1",                    // off the board
        "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPPP/RNBQKBNR w",  // nine men on a rank
        "loadfen ///////////////////////////////////////////",
        "setboard                                    ",
    };
    for (const char* line : refused) {
        SCOPED_TRACE(line);
        SessionResult r = RunSession({"xboard", "force", "e2e4", line, "eval", "undo", "eval"});
        EXPECT_EQ(r.output.rfind("tellusererror Illegal position\n", 0), 0u) << r.output;
        std::vector<std::string> fens = EvalFens(r.output);
        ASSERT_EQ(fens.size(), 2u) << r.output;
        EXPECT_EQ(fens[0], "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 0");
        EXPECT_EQ(fens[1], kStartFen);  // the game and its history are untouched
    }
}

TEST(GameSession, SetboardAndLoadfenSetUpANewGame) {
    const struct {
        const char* line;
        const char* fen;
    } cases[] = {
        {"setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", kStartFen},  // castling field last
        {"setboard 4k3/8/8/8/8/8/4P3/4K3 b - - 12 40", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 0"},
        {"loadfen 4k3/8/16/8/8/8/4K3", "4k3/8/8/8/8/8/8/4K3 w - - 0 0"},
        {"setboard   8/8/8/8/4p3/8/3P4/k3K3 w - - 0 1  ", "8/8/8/8/4p3/8/3P4/k3K3 w - - 0 0"},
        {"setboard 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 0"},
        {"setboard 4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", "4k3/8/8/8/8/8/4q3/4K3 w - - 0 0"},  // we may be in check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SessionResult r = RunSession({"xboard", "force", "e2e4", c.line, "eval", "undo"});
        std::vector<std::string> fens = EvalFens(r.output);
        ASSERT_EQ(fens.size(), 1u) << r.output;
        EXPECT_EQ(fens[0], c.fen);
        EXPECT_NE(r.output.find("No moves to undo!\n"), std::string::npos) << r.output;  // history starts afresh
    }
    // Ten characters or fewer, the line end included, cannot hold a position.
    EXPECT_EQ(RunSession({"setboard", "loadfen", "loadfen 1"}).output,
              "Invalid command: setboard\n> Invalid command: loadfen\n> Invalid command: loadfen\n> ");
}

const char* const kRepetition = "1/2-1/2 {Draw by Repetition}\n";

TEST(GameSession, RepetitionIsClaimedOnTheThirdOccurrence) {
    // The position after g1f3 comes back every four plies; the one after e7e5 never does, because
    // the double step's en-passant square is part of it.
    SessionResult r = RunSession({"xboard", "force", "e2e4", "e7e5", "g1f3", "b8c6", "f3g1", "c6b8",
                                  "g1f3", "b8c6", "f3g1", "c6b8",  // the second time round
                                  "eval", "g1f3",                  // the third time
                                  "eval"});
    const std::string fenAfterE5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 0";
    std::string claims = MaskLines(r.output, "static evaluation of ", "...");
    EXPECT_EQ(claims, "static evaluation of ...\n" + std::string(kRepetition) + "static evaluation of ...\n");
    ASSERT_FALSE(EvalFens(r.output).empty());
    EXPECT_EQ(EvalFens(r.output)[0], fenAfterE5);
}

TEST(GameSession, TheStartingPositionCountsAsAnOccurrence) {
    SessionResult second = RunSession({"xboard", "force", "g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_EQ(second.output, "");
    SessionResult third = RunSession({"xboard", "force", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_EQ(third.output, kRepetition);
}

TEST(GameSession, NoRepetitionAcrossASetup) {
    SessionResult r = RunSession({"xboard", "force", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1",
                                  "setboard rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
                                  "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"});
    EXPECT_EQ(r.output, "");
    SessionResult undone = RunSession({"xboard", "force", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1",
                                       "undo", "f3g1", "f6g8"});
    EXPECT_EQ(undone.output, kRepetition);
}

TEST(GameSession, FiftyMoveRuleIsClaimed) {
    SessionResult r = RunSession({"xboard", "force", "setboard 4k3/8/8/8/8/8/4P3/R3K3 w - - 98 80", "a1a2", "e8d8",
                                  "a2a3", "d8e8"});
    EXPECT_EQ(r.output, "1/2-1/2 {Draw by 50-move rule}\n1/2-1/2 {Draw by 50-move rule}\n1/2-1/2 {Draw by 50-move rule}\n");
    SessionResult reset = RunSession({"xboard", "force", "setboard 4k3/8/8/8/8/8/4P3/R3K3 w - - 99 80", "e2e4", "e8d8"});
    EXPECT_EQ(reset.output, "");
}

TEST(GameSession, Perft) {
    SessionResult r = RunSession({"xboard", "perft 3", "e2e4", "perft 1", "perft", "perft 0", "perft -3", "perft x",
                                  "perft 99"});
    EXPECT_EQ(MaskLines(MaskLines(r.output, "perft 3 = 8902 in time ", "T", true), "perft 1 = 20 in time ", "T", true),
              "perft 3 = 8902 in time T\n"
              "perft 1 = 20 in time T\n"
              "perft command not handled while engine is thinking\n"
              "perft command not handled while engine is thinking\n"
              "perft command not handled while engine is thinking\n"
              "perft command not handled while engine is thinking\n"
              "perft command not handled while engine is thinking\n");
}

TEST(GameSession, FullHistoryRefusesTheNextMove) {
    std::vector<std::string> lines = {"xboard", "force"};
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int ply = 0; ply < 1024; ply++) lines.push_back(shuffle[ply % 4]);
    lines.push_back("g1f3");  // the 1025th ply has no room
    lines.push_back("undo");
    lines.push_back("f6g8");  // after an undo there is room again
    SessionResult r = RunSession(lines);
    std::string claims;
    for (int ply = 8; ply <= 1024; ply++) claims += kRepetition;  // from the eighth ply on, every ply repeats
    ASSERT_GE(r.output.size(), claims.size());
    EXPECT_EQ(r.output.substr(0, claims.size()), claims);
    EXPECT_EQ(r.output.substr(claims.size()), "< Illegal move/command:g1f3\n" + std::string(kRepetition));
    EXPECT_EQ(r.status, 0);
}

}  // namespace
