// tests/book/BookMakerTest.cpp — the book maker: random tables, trees from PGN, files the engine reads.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "BookTestUtil.h"

typedef BookFolder BookMakerTest;

TEST_F(BookMakerTest, RandomTablesGiveTheInitialKey) {
    // The same tables on every run.
    static uint32_t again1[BOOK_RANDOM_COUNT], again2[BOOK_RANDOM_COUNT];
    MakeBookRandomTables(again1, again2);
    EXPECT_EQ(std::filesystem::file_size("random1.bin"), 4480u);
    EXPECT_EQ(std::filesystem::file_size("random2.bin"), 4480u);
    LoadBookTables();
    ASSERT_FALSE(bBookDisabled);
    EXPECT_EQ(memcmp(again1, BookRandom1, sizeof again1), 0);
    EXPECT_EQ(memcmp(again2, BookRandom2, sizeof again2), 0);
    SetInitialBookBoard();
    ComputeBookKey();
    EXPECT_EQ(BookKey1, 0x05035C45u);
    EXPECT_EQ(BookKey2, 0xF1B92B1Fu);
    // No value repeats within or across the tables.
    std::vector<uint32_t> all(again1, again1 + BOOK_RANDOM_COUNT);
    all.insert(all.end(), again2, again2 + BOOK_RANDOM_COUNT);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
}

// Six games that use what PGN allows around the moves, and a seventh set up from a FEN, which is left out.
static const char kGames[] =
    "[Event \"brackets [!] and \\\"quotes\\\" in a tag\"]\n"
    "[White \"A\"]\n\n"
    "1. e4 e5 2. Nf3 {a comment (with a bracket} Nc6 (2... d6 3. d4 (3. Bc4)) 3. Bb5 $1 a6 1-0\n\n"
    "[Event \"b\"]\n"
    "1.e4 e5 2.Nf3 Nc6 3.Bc4!? Bc5 4.O-O Nf6 *\n\n"
    "[Event \"c\"]\n"
    "1. e4 c5 ; the rest of this line is a comment 2. d4\n"
    "2. Nf3 d6 1/2-1/2\n\n"
    "[Event \"d\"]\n[SetUp \"1\"]\n[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n\n1. Ka2 *\n\n"
    "[Event \"e\"]\n"
    "1. d4 d5 2. c4 dxc4 3. e3 b5 4. a4!! c6 0-1\n\n"
    "[Event \"f\"]\n"
    "1. d4 Nf6 2. Nd2 d5 3. Ngf3 Nbd7 *\n\n"
    "[Event \"g\"]\n"
    "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nc6 5. bxa8=Q+ e5 *\n";

// The tree of kGames with --depth 10 --play 30: e4 leads with 4 of 6 games; c5 and d5, 1 of 4 games each
// after 1.e4, are below the 30 % share; the promotion ends game g's line.
static const char kGamesLines[] =
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6\n"
    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 g8f6\n"
    "e2e4 (c7c5) g1f3 d7d6\n"
    "e2e4 (d7d5) e4d5 c7c6 d5c6 g8f6 c6b7 b8c6\n"
    "d2d4 d7d5 c2c4 d5c4 e2e3 b7b5 a2a4 c7c6\n"
    "d2d4 g8f6 b1d2 d7d5 g1f3 b8d7\n";

static std::string TreeLines(const char* pgn, const MakerOptions& options) {
    BookTree tree;
    StartBookTree(tree);
    AddPgnText(pgn, tree, options, nullptr);
    FinishBookTree(tree, options);
    EXPECT_TRUE(WriteBookFile("tree.bin", tree, options));
    return ListedBook("tree.bin", true);
}

TEST_F(BookMakerTest, PgnGamesGiveTheExpectedTree) {
    BookTree tree;
    StartBookTree(tree);
    MakerOptions options{10, 1, 30, false};
    EXPECT_EQ(AddPgnText(kGames, tree, options, nullptr), 7);
    EXPECT_EQ(TreeLines(kGames, options), kGamesLines);
    // Shallower, and only moves of at least two games.
    EXPECT_EQ(TreeLines(kGames, MakerOptions{4, 2, 30, false}), "e2e4 e7e5 g1f3 b8c6\nd2d4\n");
    // A move that cannot be played ends its game's line; the next game is read as usual.
    EXPECT_EQ(TreeLines("1. e4 e5 2. Nf6 Nc6 * 1. d4 *", MakerOptions{10, 1, 0, false}), "e2e4 e7e5\nd2d4\n");
    // An en-passant mark is no move; a null move ends the line.
    EXPECT_EQ(TreeLines("1. e4 a6 2. e5 d5 3. exd6 e.p. c6 * 1. d4 -- 2. c4 *", MakerOptions{10, 1, 0, false}),
              "e2e4 a7a6 e4e5 d7d5 e5d6 c7c6\nd2d4\n");
}

TEST_F(BookMakerTest, SanNamesTheRightMove) {
    struct Case {
        const char* moves;  // coordinates from the initial position
        const char* san;
        const char* expected;  // coordinates, or "" when no single legal move fits
    } cases[] = {
        {"", "Nf3", "g1f3"},
        {"", "e4", "e2e4"},
        {"", "Ne4", ""},
        {"g1f3 g8f6 b1c3 b8c6 f3e5 c6e5", "Nxe5", ""},  // the knight left on c3 does not reach e5
        {"g1f3 a7a6 b1c3 a6a5 c3e4 a5a4", "Ng5", ""},   // both knights do: the text must say which
        {"g1f3 a7a6 b1c3 a6a5 c3e4 a5a4", "Nfg5", "f3g5"},
        {"g1f3 a7a6 b1c3 a6a5 c3e4 a5a4", "Nexg5!?", "e4g5"},
        {"g1f3 a7a6 b1c3 a6a5 c3e4 a5a4", "Nd6+", "e4d6"},
        {"d2d4 a7a6 g1f3 a6a5 b1d2 a5a4 f3e5 h7h6", "Ndf3", "d2f3"},
        {"d2d4 a7a6 g1f3 a6a5 b1d2 a5a4 f3e5 h7h6", "N5f3", "e5f3"},
        {"e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8c6", "bxa8=Q", "b7a8q"},
        {"e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8c6", "bxa8N", "b7a8n"},
        {"e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8c6", "bxa8", ""},
        {"e2e4 e7e5 g1f3 b8c6 f1c4 f8c5", "O-O", "e1g1"},
        {"e2e4 e7e5 g1f3 b8c6 f1c4 f8c5", "0-0", "e1g1"},
        {"e2e4 e7e5 g1f3 b8c6 f1c4 f8c5", "O-O-O", ""},
        {"e2e4 a7a6 e4e5 d7d5", "exd6", "e5d6"},
        {"", "Pe4", ""},
        {"", "e9", ""},
    };
    for (const Case& c : cases) {
        Position pos;
        int side, moveNumber;
        std::string fen = FenAfter(c.moves);
        ASSERT_EQ(FenToPosition(fen.c_str(), pos, side, moveNumber), 0) << fen;
        Move mv;
        bool found = FindSanMove(pos, side, c.san, mv);
        char text[8] = "";
        if (found) MoveToText(text, mv, false);
        for (char* p = text; *p; p++) *p = (char)tolower(*p);
        EXPECT_EQ(std::string(found ? text : ""), c.expected) << c.moves << " / " << c.san;
    }
}

TEST_F(BookMakerTest, BuiltAndListedBookReproducesItsLines) {
#ifdef _WIN32
    GTEST_SKIP() << "runs the maker through a POSIX shell; its code is tested in-process on every host";
#endif
    std::ofstream("games.pgn") << kGames;
    std::string maker = HALDORN_BOOK_MAKER;
    ASSERT_EQ(system((maker + " pgn book.bin games.pgn --depth 10 --play 30 2>/dev/null").c_str()), 0);
    ASSERT_EQ(system((maker + " list book.bin --lines > lines.txt").c_str()), 0);
    std::ifstream in("lines.txt");
    std::string listed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(listed, kGamesLines);
    // The tree listing, one move a row, indented by its depth.
    std::ofstream("small.pgn") << "1. e4 e5 * 1. e4 e5 * 1. e4 c5 * 1. d4 *";
    ASSERT_EQ(system((maker + " pgn small.bin small.pgn --play 40 2>/dev/null").c_str()), 0);
    EXPECT_EQ(ListedBook("small.bin", false), "1. e2e4\n  1... e7e5\n  1... (c7c5)\n1. (d2d4)\n");
    EXPECT_NE(system((maker + " pgn x.bin missing.pgn 2>/dev/null").c_str()), 0);
    EXPECT_NE(system((maker + " pgn x.bin games.pgn --depth 2>/dev/null").c_str()), 0);
}

// The engine reads what the maker writes, from either book file; the tournament book keeps its last record.
TEST_F(BookMakerTest, EngineAnswersFromMadeBooks) {
    for (bool tournament : {false, true}) {
        MakerOptions options{10, 1, 30, tournament};
        BookTree tree;
        StartBookTree(tree);
        AddPgnText(kGames, tree, options, nullptr);
        FinishBookTree(tree, options);
        ASSERT_TRUE(WriteBookFile(tournament ? "tourbook.bin" : "mainbook.bin", tree, options));
        if (tournament) WriteBytes("mainbook.bin", {});
        LoadBookTables();
        ProbeFen(FenAfter(""));
        EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"E2E4", "D2D4"}));
        EXPECT_EQ(ProbeFen(FenAfter("e2e4")), "E7E5");
        ProbeFen(FenAfter("e2e4 e7e5 g1f3 b8c6"));
        EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"F1B5", "F1C4"}));
        EXPECT_EQ(ProbeFen(FenAfter("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5")), "E1G1");
        EXPECT_EQ(ProbeFen(FenAfter("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1")), "G8F6");
        EXPECT_EQ(ProbeFen(FenAfter("d2d4 g8f6 b1d2 d7d5 g1f3")), "B8D7");  // the book's very last record
        EXPECT_EQ(ProbeFen(FenAfter("e2e4 c7c5 g1f3")), "D7D6");
    }
}

TEST_F(BookMakerTest, TournamentBookThatWouldNotFitIsRefused) {
    for (int records : {49999, 50000}) {
        BookTree tree;
        StartBookTree(tree);
        // Lines of 200 moves from distinct first moves.
        for (int remaining = records, line = 0; remaining > 0; remaining -= 200, line++) {
            int node = FindOrAddChild(tree, 0, line % 64, line / 64);
            for (int ply = 1; ply < std::min(remaining, 200); ply++) node = FindOrAddChild(tree, node, 6, 21);
        }
        MakerOptions options{200, 0, 0, true};
        remove("big.bin");
        bool fits = records * 2 + 2 <= TOURNAMENT_BOOK_SIZE;
        EXPECT_EQ(WriteBookFile("big.bin", tree, options) != 0, fits) << records;
        EXPECT_EQ(std::filesystem::exists("big.bin"), fits) << records;
        if (fits) {
            EXPECT_EQ(std::filesystem::file_size("big.bin"), (uintmax_t)TOURNAMENT_BOOK_SIZE);
        }
    }
}
