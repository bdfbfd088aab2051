// tests/book/ProbeBookTest.cpp — probing hand-made books: which source answers, the walk, the choice.

#include <algorithm>
#include <cstdio>

#include "BookTestUtil.h"

typedef BookFolder ProbeBookTest;

static const std::string kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// The tournament book's last record is lost to its end marker, so fixtures end with a spare one.
static void WriteTournamentBook(const std::vector<BookRecord>& records) {
    WriteBookRecords("tourbook.bin", Joined({records, {BookRecord{0xFF, 0xFF}}}));
}

TEST_F(ProbeBookTest, TournamentBookAnswersAloneAndTheMainBookOnlyWhenItHasNothing) {
    WriteTournamentBook(BookLineOf({"e2e4"}, LAST));
    WriteBookRecords("mainbook.bin", Joined({BookLineOf({"d2d4"}, 0), BookLineOf({"e2e4", "e7e5"}, LAST)}));
    LoadBookTables();
    for (int i = 0; i < 20; i++) EXPECT_EQ(ProbeFen(kStartFen), "E2E4");
    EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"E2E4"}));
    EXPECT_EQ(ProbeFen(FenAfter("e2e4")), "E7E5");
    EXPECT_EQ(ProbeFen(FenAfter("d2d4")), "");

    remove("mainbook.bin");  // without the main book nothing answers, not even the tournament book
    EXPECT_EQ(ProbeFen(kStartFen), "");
    WriteBytes("mainbook.bin", {});
    remove("tourbook.bin");  // without the tournament book the main book still answers
    WriteBookRecords("mainbook.bin", BookLineOf({"c2c4"}, LAST));
    LoadBookTables();
    EXPECT_EQ(ProbeFen(kStartFen), "C2C4");
}

TEST_F(ProbeBookTest, SameMoveInSeveralLinesIsOneCandidate) {
    // Two trees, each from the initial position, both starting with e2e4.
    WriteBookRecords("mainbook.bin", Joined({BookLineOf({"e2e4", "e7e5"}, LAST), BookLineOf({"e2e4", "c7c5"}, LAST)}));
    LoadBookTables();
    EXPECT_EQ(ProbeFen(kStartFen), "E2E4");
    EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"E2E4"}));
    ProbeFen(FenAfter("e2e4"));
    EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"E7E5", "C7C5"}));
}

TEST(BookChoiceTest, WeightsFavourTheFirstCandidates) {
    nBookCandidates = 0;
    EXPECT_EQ(ChooseBookCandidate(5), -1);
    nBookCandidates = 1;
    for (int r = 0; r < 64; r++) EXPECT_EQ(ChooseBookCandidate(r), 0) << r;

    // Weights 8 and 4: the first for r = 0-8, 13-20, 25-32, 37-44, 49-56 and 61-63, 44 values in all.
    nBookCandidates = 2;
    const int firstRanges[][2] = {{0, 8}, {13, 20}, {25, 32}, {37, 44}, {49, 56}, {61, 63}};
    int firsts = 0;
    for (int r = 0; r < 64; r++) {
        bool inRange = false;
        for (const auto& range : firstRanges) inRange |= r >= range[0] && r <= range[1];
        EXPECT_EQ(ChooseBookCandidate(r), inRange ? 0 : 1) << r;
        firsts += ChooseBookCandidate(r) == 0;
    }
    EXPECT_EQ(firsts, 44);

    // Sixteen candidates: each of the first thirteen can be chosen, the last three have no weight.
    nBookCandidates = 16;
    int chosen[16] = {0};
    for (int r = 0; r < 64; r++) chosen[ChooseBookCandidate(r)]++;
    for (int i = 0; i < 16; i++) EXPECT_EQ(chosen[i] > 0, i < 13) << i;
}

TEST_F(ProbeBookTest, UnplayableMoveEndsTheExaminationOfItsLine) {
    // The initial position comes back after four knight moves, there with a playable move; but the line's
    // first move is not playable, and the line is given up there. The second tree is still examined.
    std::vector<BookRecord> dance = BookLineOf({"g1f3", "g8f6", "f3g1", "f6g8", "e2e4"}, LAST);
    dance[0] = BookRecordOf("g1f3", LAST);
    WriteBookRecords("mainbook.bin", Joined({dance, BookLineOf({"d2d4"}, LAST)}));
    LoadBookTables();
    EXPECT_EQ(ProbeFen(kStartFen), "D2D4");
    EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"D2D4"}));
    EXPECT_EQ(ProbeFen(FenAfter("g1f3")), "G8F6");
}

TEST_F(ProbeBookTest, TranspositionMatchesAtAnotherDepthOnlyWithTheRightSide) {
    WriteBookRecords("mainbook.bin",
                     Joined({BookLineOf({"e2e4", "e7e5", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "b8c6", "f1c4"}, 0),
                             // White loses a tempo with the rook: the placement after 1.a4 a5 comes back
                             // with Black to move, where the line plays h7h6.
                             BookLineOf({"a2a4", "a7a5", "a1a2", "b8c6", "a2a3", "c6b8", "a3a1", "h7h6"}, LAST)}));
    LoadBookTables();
    EXPECT_EQ(ProbeFen(FenAfter("e2e4 e7e5 g1f3 b8c6")), "F1C4");  // found at the line's ninth move
    EXPECT_EQ(ProbeFen(FenAfter("a2a4 a7a5")), "A1A2");
    // Same placement, Black to move: the line first meets it at White's move, which ends its examination.
    EXPECT_EQ(ProbeFen(FenAfter("a2a4 a7a5 a1a2 b8c6 a2a3 c6b8 a3a1")), "");
}

TEST_F(ProbeBookTest, InitialPositionListsEveryPlayableFirstMove) {
    WriteBookRecords("mainbook.bin", Joined({BookLineOf({"e2e4", "e7e5"}, 0),
                                             {BookRecordOf("d2d4", PLAY), BookRecordOf("d7d5", END | LAST)},
                                             {BookRecordOf("c2c4", END)},
                                             {BookRecordOf("g1f3", END | LAST | PLAY)}}));
    LoadBookTables();
    ProbeFen(kStartFen);
    EXPECT_EQ(CandidateTexts(), std::vector<std::string>({"E2E4", "D2D4", "G1F3"}));
    EXPECT_EQ(ProbeFen(FenAfter("d2d4")), "");  // d7d5 is there but not playable
}

TEST_F(ProbeBookTest, CastlingIsTheKingsMoveAndTakesTheRookAlong) {
    WriteBookRecords(
        "mainbook.bin",
        Joined({BookLineOf({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "e1g1", "g8f6"}, 0),
                BookLineOf({"d2d4", "d7d5", "c1f4", "c8f5", "b1c3", "b8c6", "d1d2", "d8d7", "e1c1", "e8c8", "g1f3"},
                           LAST)}));
    LoadBookTables();
    const std::string italian = "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5";
    EXPECT_EQ(ProbeFen(FenAfter(italian)), "E1G1");
    EXPECT_EQ(ProbeFen(FenAfter(italian + " e1g1")), "G8F6");  // found only with the rook on f1
    const std::string queensSide = "d2d4 d7d5 c1f4 c8f5 b1c3 b8c6 d1d2 d8d7";
    EXPECT_EQ(ProbeFen(FenAfter(queensSide)), "E1C1");
    EXPECT_EQ(ProbeFen(FenAfter(queensSide + " e1c1")), "E8C8");
    EXPECT_EQ(ProbeFen(FenAfter(queensSide + " e1c1 e8c8")), "G1F3");
}

TEST_F(ProbeBookTest, EnPassantTakesThePassedPawnOff) {
    WriteBookRecords("mainbook.bin",
                     Joined({BookLineOf({"e2e4", "g8f6", "e4e5", "d7d5", "e5d6", "e7d6"}, 0),
                             BookLineOf({"a2a3", "e7e5", "a3a4", "e5e4", "d2d4", "e4d3", "c2d3"}, LAST)}));
    LoadBookTables();
    EXPECT_EQ(ProbeFen(FenAfter("e2e4 g8f6 e4e5 d7d5 e5d6")), "E7D6");
    EXPECT_EQ(ProbeFen(FenAfter("a2a3 e7e5 a3a4 e5e4 d2d4 e4d3")), "C2D3");
}

TEST_F(ProbeBookTest, IncompleteRandomTablesSwitchTheBookOff) {
    WriteBookRecords("mainbook.bin", BookLineOf({"e2e4"}, LAST));
    LoadBookTables();
    ASSERT_EQ(ProbeFen(kStartFen), "E2E4");
    struct Case {
        const char* file;
        long bytes;  // -1: no file at all
        bool disabled;
    } cases[] = {{"random1.bin", -1, true},
                 {"random2.bin", -1, true},
                 {"random1.bin", 4479, true},
                 {"random2.bin", 0, true},
                 {"random1.bin", 4480 + 100, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteRandomTables(""));
        if (c.bytes < 0) remove(c.file);
        else if (c.bytes <= 4480) std::filesystem::resize_file(c.file, c.bytes);
        else {
            FILE* f = fopen(c.file, "ab");
            for (long i = 4480; i < c.bytes; i++) fputc(0x5A, f);
            fclose(f);
        }
        LoadBookTables();
        EXPECT_EQ(bBookDisabled != 0, c.disabled) << c.file << " " << c.bytes;
        EXPECT_EQ(ProbeFen(kStartFen), c.disabled ? "" : "E2E4") << c.file << " " << c.bytes;
    }
}
