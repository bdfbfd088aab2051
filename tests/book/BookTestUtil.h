// tests/book/BookTestUtil.h — a scratch folder for book files, hand-made records and positions by their moves.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BookMaker.h"
#include "book/BookInternal.h"

// Bits for BookRecordOf: the from-byte's line end and last alternative, and the to-byte's playable mark.
enum { END = BOOK_LINE_END, LAST = BOOK_LAST_ALTERNATIVE, PLAY = 0x100 };

// A record from coordinate text, e.g. BookRecordOf("e2e4", END | PLAY).
inline BookRecord BookRecordOf(const char* move, int bits) {
    int from = (move[0] - 'a') + 8 * (move[1] - '1');
    int to = (move[2] - 'a') + 8 * (move[3] - '1');
    return BookRecord{(uint8_t)(from | (bits & 0xC0)), (uint8_t)(to | ((bits & PLAY) ? BOOK_MAY_PLAY : 0))};
}

// A whole line as one branch of the tree: each later move is the only one at its level and the last ends
// the line; `rootBits` is LAST when no other branch follows the first move.
inline std::vector<BookRecord> BookLineOf(const std::vector<const char*>& moves, int rootBits, int play = PLAY) {
    std::vector<BookRecord> records;
    for (size_t i = 0; i < moves.size(); i++)
        records.push_back(
            BookRecordOf(moves[i], (i == 0 ? rootBits & LAST : LAST) | (i + 1 == moves.size() ? END : 0) | play));
    return records;
}

inline void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
    FILE* file = fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

inline void WriteBookRecords(const char* name, const std::vector<BookRecord>& records) {
    std::vector<uint8_t> bytes;
    for (const BookRecord& r : records) {
        bytes.push_back(r.from);
        bytes.push_back(r.to);
    }
    WriteBytes(name, bytes);
}

inline std::vector<BookRecord> Joined(std::initializer_list<std::vector<BookRecord>> parts) {
    std::vector<BookRecord> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// FEN of the position after coordinate moves from the initial position ("" for the initial one).
inline std::string FenAfter(const std::string& moves) {
    Position pos;
    SetStartPosition(pos);
    int side = WHITE;
    size_t start = 0;
    while (start < moves.size()) {
        size_t end = moves.find(' ', start);
        if (end == std::string::npos) end = moves.size();
        std::string word = moves.substr(start, end - start);
        Move mv;
        if (!word.empty()) {
            EXPECT_TRUE(FindMoveByText(pos, side, word.c_str(), mv)) << word;
            MakeMove(mv, pos);
            side = Opponent(side);
        }
        start = end + 1;
    }
    char fen[256];
    return PositionToFen(pos, side, 0, fen);
}

// Probes a FEN; the answer as "E2E4", or "" for no book move.
inline std::string ProbeFen(const std::string& fen) {
    snprintf(szFenBuffer, sizeof szFenBuffer, "%s", fen.c_str());
    ProbeBook();
    return szBookFrom[0] ? std::string(szBookFrom) + szBookTo : std::string();
}

inline std::vector<std::string> CandidateTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < nBookCandidates; i++) {
        char from[3], to[3];
        snprintf(from, 3, "%c%c", 'A' + BookCandidates[i].from / 10, '0' + BookCandidates[i].from % 10);
        snprintf(to, 3, "%c%c", 'A' + BookCandidates[i].to / 10, '0' + BookCandidates[i].to % 10);
        texts.push_back(std::string(from) + to);
    }
    return texts;
}

// Each test runs in a fresh folder of its own, since the engine reads its book files from the current one.
class BookFolder : public ::testing::Test {
protected:
    void SetUp() override {
        home = std::filesystem::current_path();
        std::random_device entropy;
        for (int attempt = 0; attempt < 100 && folder.empty(); attempt++) {
            std::filesystem::path name =
                std::filesystem::temp_directory_path() / ("haldorn-book-test-" + std::to_string(entropy()));
            if (std::filesystem::create_directory(name)) folder = name;
        }
        ASSERT_FALSE(folder.empty());
        std::filesystem::current_path(folder);
        ASSERT_TRUE(WriteRandomTables(""));
    }
    void TearDown() override {
        std::filesystem::current_path(home);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path home, folder;
};

// A book's listing as text, through a file in the current folder.
inline std::string ListedBook(const char* path, bool linesOnly) {
    FILE* out = fopen("listing.txt", "wb");
    EXPECT_NE(out, nullptr);
    if (!out) return "";
    EXPECT_TRUE(ListBook(path, out, linesOnly));
    fclose(out);
    std::ifstream in("listing.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
