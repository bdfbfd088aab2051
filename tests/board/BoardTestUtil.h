// tests/board/BoardTestUtil.h — small helpers: squares, move texts, perft lines, random-game starts.
#pragma once

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TestData.h"
#include "board/Board.h"

// Square from its name, e.g. "e4".
inline int Sq(const char* name) { return (8 - (name[1] - '0')) * 16 + (name[0] - 'a'); }

inline std::string TextOf(const Move& mv) {
    char text[16];
    return MoveToText(text, mv, false);
}

// The list's moves as text, separated by spaces.
inline std::string ListText(const MoveList& list) {
    std::string s;
    for (int i = 0; i < list.count; ++i) {
        if (i) s += ' ';
        s += TextOf(list.moves[i]);
    }
    return s;
}

// The legal move of `side` with text `text` (asserts nothing; the caller checks the result).
inline bool FindListed(const MoveList& list, const char* text, Move& mv) {
    for (int i = 0; i < list.count; ++i)
        if (TextOf(list.moves[i]) == text) {
            mv = list.moves[i];
            return true;
        }
    return false;
}

// One line of a perft file: the FEN and its expected counts by depth.
struct PerftLine {
    std::string fen;
    long long counts[16];
    int depths;
};

// Splits "FEN ;D1 n ;D2 n ..." into its parts; false for a line without a FEN.
inline bool ParsePerftLine(const std::string& line, PerftLine& out) {
    size_t semi = line.find(';');
    out.fen = line.substr(0, semi);
    while (!out.fen.empty() && out.fen.back() == ' ') out.fen.pop_back();
    out.depths = 0;
    while (semi != std::string::npos && out.depths < 16) {
        int depth = 0;
        long long count = 0;
        if (std::sscanf(line.c_str() + semi, ";D%d %lld", &depth, &count) == 2 && depth == out.depths + 1)
            out.counts[out.depths++] = count;
        semi = line.find(';', semi + 1);
    }
    return !out.fen.empty();
}

// A small deterministic random source for the random-game tests.
struct TestRandom {
    uint64_t state;
    explicit TestRandom(uint64_t seed) : state(seed) {}
    uint32_t Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (uint32_t)(state >> 33);
    }
    int Below(int n) { return (int)(Next() % (uint32_t)n); }
};

// Positions that exercise castling, en passant, promotions and checks.
static const char* const kRandomGameStarts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "4k3/1P6/8/2pP4/8/8/6p1/4K3 w - c6 0 1",
};

// The FENs of the perft file followed by a few extra positions: starts for the random-game tests.
inline std::vector<std::string> RandomGameStarts() {
    std::vector<std::string> fens;
    std::ifstream in(TestDataFile("perft-fast.epd"));
    std::string line;
    PerftLine p;
    while (std::getline(in, line))
        if (ParsePerftLine(line, p)) fens.push_back(p.fen);
    for (const char* fen : kRandomGameStarts) fens.push_back(fen);
    return fens;
}
