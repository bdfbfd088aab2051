// tests/board/BoardTestUtil.h — setting up positions the way the set-up command does, and small helpers.
#pragma once

#include <cstring>
#include <string>

#include "board/Board.h"

// Reads `fen` into `pos` and completes it as the set-up command does: signature and in-check cell.
inline int SetUpPosition(const char* fen, Position pos, int& side) {
    int moveNumber = 0;
    int result = FenToPosition(fen, pos, side, moveNumber);
    WriteSignature(pos, ComputeSignature(pos, side));
    pos[CELL_CHECK] = InCheck(pos, side) ? 1 : 0;
    return result;
}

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
