// tests/book/BookBadInputTest.cpp — books and tables that do not fit or make no sense stay inside the arrays.

#include <cstring>
#include <random>

#include "BookTestUtil.h"

typedef BookFolder BookBadInputTest;

static const std::string kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

TEST_F(BookBadInputTest, TournamentBookLongerThanTheBufferIsCut) {
    // 60000 alternatives to one another at the first move: 120000 bytes.
    std::vector<BookRecord> records = BookLineOf({"e2e4"}, 0);
    for (int i = 0; i < 60000; i++) records.push_back(BookRecordOf(i % 2 ? "d2d4" : "c2c4", END | PLAY));
    WriteBookRecords("tourbook.bin", records);
    WriteBytes("mainbook.bin", {});
    LoadBookTables();
    EXPECT_EQ(nTournamentLength, TOURNAMENT_BOOK_SIZE);
    EXPECT_EQ(TournamentBook[TOURNAMENT_BOOK_SIZE - 2], 0xFF);
    EXPECT_EQ(TournamentBook[TOURNAMENT_BOOK_SIZE - 1], 0xFF);
    EXPECT_NE(ProbeFen(kStartFen), "");
    EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"E2E4", "C2C4", "D2D4"}));
}

TEST_F(BookBadInputTest, LineDeeperThanTheStackLeavesTheRestOfTheBookReadable) {
    std::vector<const char*> dance;
    for (int i = 0; i < 75; i++) dance.insert(dance.end(), {"g1f3", "g8f6", "f3g1", "f6g8"});
    std::vector<BookRecord> deep = BookLineOf(dance, 0);
    for (const char* book : {"mainbook.bin", "tourbook.bin"}) {
        WriteBytes("mainbook.bin", {});
        remove("tourbook.bin");
        std::vector<BookRecord> records = Joined({deep, BookLineOf({"d2d4", "d7d5"}, LAST)});
        if (std::string(book) == "tourbook.bin") records.push_back(BookRecord{0xFF, 0xFF});
        WriteBookRecords(book, records);
        LoadBookTables();
        ProbeFen(kStartFen);
        EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"G1F3", "D2D4"})) << book;
        EXPECT_EQ(ProbeFen(FenAfter("g1f3")), "G8F6") << book;
        EXPECT_EQ(ProbeFen(FenAfter("d2d4")), "D7D5") << book;
        EXPECT_EQ(ProbeFen("8/8/4k3/8/8/4K3/8/8 w - -"), "") << book;
    }
}

TEST_F(BookBadInputTest, CandidatesBeyondSixteenAreLeftOut) {
    const char* firstMoves[] = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                                "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    std::vector<BookRecord> records;
    for (const char* move : firstMoves) records.push_back(BookRecordOf(move, END | PLAY));
    records.back().from |= LAST;
    WriteBookRecords("mainbook.bin", records);
    LoadBookTables();
    for (int i = 0; i < 10; i++) {
        std::string answer = ProbeFen(kStartFen);
        ASSERT_EQ(nBookCandidates, 16);
        EXPECT_EQ(CandidateTexts().back(), "H2H4");
        EXPECT_NE(answer, "B1A3");
    }
}

// Corrupt records may "castle" or "take en passant" next to the edge: the rook or the pawn would be off the board.
TEST(BookBoardTest, MovesNearTheEdgeNeverTouchTheBorder) {
    static uint32_t random1[BOOK_RANDOM_COUNT], random2[BOOK_RANDOM_COUNT];
    MakeBookRandomTables(random1, random2);
    memcpy(BookRandom1, random1, sizeof BookRandom1);
    memcpy(BookRandom2, random2, sizeof BookRandom2);
    struct Case {
        const char* fen;
        int from, to;  // BookBoard indices
    } cases[] = {
        {"8/8/8/8/8/8/8/5K2 w", 51, 71},  // king f1 to h1: its rook would come from beyond the h-file
        {"8/8/8/8/8/8/8/3K4 w", 31, 11},  // king d1 to b1: its rook would come from before the a-file
        {"5k2/8/8/8/8/8/8/8 b", 58, 78},
        {"8/8/8/8/8/8/1P6/8 w", 12, 1},   // pawn b2 to a1, "en passant" below the first rank
        {"8/6p1/8/8/8/8/8/8 b", 67, 78},  // pawn g7 to h8, "en passant" above the last rank
        {"8/8/8/8/8/8/8/4K3 w", 41, 90},  // indices off the board altogether
        {"8/8/8/8/8/8/8/4K3 w", -5, 41},
        {"8/8/8/8/8/8/8/4K2R w", 41, 61},  // a real castling, for comparison
    };
    for (const Case& c : cases) {
        int side;
        ASSERT_TRUE(SetBookBoardFromFen(c.fen, side)) << c.fen;
        ComputeBookKey();
        PlayBookMove(c.from, c.to);
        uint32_t key1 = BookKey1, key2 = BookKey2;
        for (int index = 0; index < 80; index++) {
            if (!IsBookBoardCell(index)) {
                EXPECT_EQ(BookBoard[index], BOOK_BORDER) << c.fen << " " << index;
            }
            EXPECT_LE(BookBoard[index], 13);
        }
        ComputeBookKey();
        EXPECT_EQ(BookKey1, key1) << c.fen;
        EXPECT_EQ(BookKey2, key2) << c.fen;
    }
    EXPECT_EQ(BookBoard[51], BOOK_WHITE_ROOK);  // the real castling moved its rook
    EXPECT_EQ(BookBoard[71], BOOK_EMPTY);
}

TEST_F(BookBadInputTest, CorruptCastlingLinesReplayWithoutHarm) {
    WriteBookRecords("mainbook.bin", Joined({BookLineOf({"e1f1", "e8f8", "f1h1", "f8h8", "a2a3"}, 0),
                                             BookLineOf({"e1d1", "e8d8", "d1b1", "d8b8", "b2c3", "g7h8"}, LAST)}));
    LoadBookTables();
    EXPECT_EQ(ProbeFen("8/8/4k3/8/8/4K3/8/8 w - -"), "");
    ProbeFen(kStartFen);
    EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"E1F1", "E1D1"}));
}

TEST_F(BookBadInputTest, FenThatDoesNotParseGivesNoMove) {
    WriteBookRecords("mainbook.bin", BookLineOf({"e2e4"}, LAST));
    LoadBookTables();
    ASSERT_EQ(ProbeFen(kStartFen), "E2E4");
    const char* fens[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq -",
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN8 w KQkq -",
        "rnbqkbnr/ppppXppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq -",
    };
    for (const char* fen : fens) EXPECT_EQ(ProbeFen(fen), "") << '"' << fen << '"';
    memset(szFenBuffer, 'P', sizeof szFenBuffer);  // no end at all
    ProbeBook();
    EXPECT_EQ(szBookFrom[0], 0);
}

// Nothing, or two square names such as "E2E4".
static bool IsBookAnswer(const std::string& move) {
    if (move.empty()) return true;
    if (move.size() != 4) return false;
    for (int i = 0; i < 4; i += 2)
        if (move[i] < 'A' || move[i] > 'H' || move[i + 1] < '1' || move[i + 1] > '8') return false;
    return true;
}

// Random bytes of many lengths, odd ones included, as either book: the answers are squares or nothing.
TEST_F(BookBadInputTest, GarbageBooksNeverReachOutsideTheirArrays) {
    std::mt19937 random(20261220);
    const std::string fens[] = {kStartFen, FenAfter("e2e4"), FenAfter("d2d4 g8f6 c2c4"), "8/8/4k3/8/8/4K3/8/8 b - -"};
    for (int round = 0; round < 40; round++) {
        for (const char* name : {"tourbook.bin", "mainbook.bin"}) {
            std::vector<uint8_t> bytes(random() % (round < 20 ? 40 : 3000));
            for (uint8_t& b : bytes) b = (uint8_t)random();
            WriteBytes(name, bytes);
        }
        LoadBookTables();
        for (const std::string& fen : fens) {
            std::string move = ProbeFen(fen);
            EXPECT_TRUE(IsBookAnswer(move)) << move;
            EXPECT_LE(nBookCandidates, 16);
        }
    }
}
