// tests/shell/UciSession.h — a UCI session with the engine binary through pipes: the handshake, reading
// whole lines, waiting for bestmove, and checking moves against the position they were played in.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EngineSession.h"
#include "board/Board.h"

inline long long UciNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The words of a line.
inline std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// What an info line says: its line number, depth and selective depth, score kind ("cp" or "mate"), value and bound,
// nodes, time, and the line.
struct UciInfo {
    int multipv = 0;  // the line's number when the engine shows several; 0 when the line has none
    int depth = -1;
    int selDepth = -1;  // the deepest ply of the line's search, when the engine shows it
    std::string scoreKind;
    int score = 0;
    std::string bound;  // "lowerbound" or "upperbound" for a line that failed high or low; empty otherwise
    long long nodes = -1;
    long long timeMs = -1;
    std::vector<std::string> pv;
};

inline bool ParseUciInfo(const std::string& line, UciInfo& info) {
    std::vector<std::string> words = SplitWords(line);
    if (words.size() < 2 || words[0] != "info" || words[1] == "string") return false;
    for (size_t i = 1; i < words.size(); i++) {
        const std::string& w = words[i];
        if (w == "multipv" && i + 1 < words.size()) info.multipv = std::stoi(words[++i]);
        else if (w == "lowerbound" || w == "upperbound") info.bound = w;
        else if (w == "depth" && i + 1 < words.size()) info.depth = std::stoi(words[++i]);
        else if (w == "seldepth" && i + 1 < words.size()) info.selDepth = std::stoi(words[++i]);
        else if (w == "score" && i + 2 < words.size()) {
            info.scoreKind = words[++i];
            info.score = std::stoi(words[++i]);
        } else if (w == "nodes" && i + 1 < words.size()) info.nodes = std::stoll(words[++i]);
        else if (w == "time" && i + 1 < words.size()) info.timeMs = std::stoll(words[++i]);
        else if (w == "pv") {
            info.pv.assign(words.begin() + (long)i + 1, words.end());
            break;
        }
    }
    return info.depth >= 0;
}

// Plays `text` in `pos` when it names a legal move there exactly as the engine writes moves.
inline bool PlayWrittenMove(Position& pos, int& side, const std::string& text) {
    Move mv;
    char written[8];
    if (!FindMoveByText(pos, side, text.c_str(), mv)) return false;
    std::string exact = MoveToText(written, mv, false);
    for (char& c : exact) c = (char)std::tolower((unsigned char)c);
    if (exact != text) return false;
    MakeMove(mv, pos);
    side = Opponent(side);
    return true;
}

// A position, for checking that a move the engine names is legal there.
inline bool IsLegalIn(const std::string& fen, const std::vector<std::string>& moves, const std::string& move) {
    Position pos;
    int side = WHITE;
    if (SetUpPosition(fen.c_str(), pos, side) != 0) return false;
    for (const std::string& text : moves)
        if (!PlayWrittenMove(pos, side, text)) return false;
    return PlayWrittenMove(pos, side, move);
}

inline const char* kUciStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class UciSession : public ::testing::Test {
protected:
    // Starts the engine in a fresh folder holding `ini` and completes the handshake.
    void StartUci(const std::string& ini = "hashsize=16\n") {
        ASSERT_FALSE(folder.Path().empty());
        ASSERT_TRUE(folder.WriteFile("Haldorn.ini", ini));
        ASSERT_TRUE(engine.Start(folder.Path(), HALDORN_ENGINE));
        ASSERT_TRUE(engine.ReadUntil("feature debug=0\n\n> ", 30000)) << engine.Output();
        size_t from = Cursor();
        engine.Send("uci");
        ASSERT_TRUE(engine.ReadUntil("uciok\n")) << engine.Output();
        handshake = engine.Output().substr(from, Cursor() - from);
    }
    // Starts the engine, and an infinite search from `fen` that has reached `depth`.
    void StartInfiniteSearch(const std::string& fen, int depth) {
        StartUci();
        engine.Send("position fen " + fen);
        engine.Send("go infinite");
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadUntilLine("info depth " + std::to_string(depth), lines)) << engine.Output();
    }
    void TearDown() override {
        if (!engine.Running()) return;
        engine.Send("quit");
        EXPECT_EQ(engine.Finish(), 0);
    }
    size_t Cursor() const { return engine.Output().size() - engine.Unconsumed().size(); }
    // The next whole line; "" at time-out.
    std::string ReadLine(int timeoutMs = 10000) {
        size_t from = Cursor();
        if (!engine.ReadUntil("\n", timeoutMs)) return "";
        return engine.Output().substr(from, Cursor() - from - 1);
    }
    // Lines up to and including the first that begins with `start`; false at time-out.
    bool ReadUntilLine(const std::string& start, std::vector<std::string>& lines, int timeoutMs = 10000) {
        long long deadline = UciNowMs() + timeoutMs;
        for (;;) {
            int left = (int)(deadline - UciNowMs());
            if (left <= 0) return false;
            std::string line = ReadLine(left);
            if (line.empty() && !engine.Running()) return false;
            lines.push_back(line);
            if (line.compare(0, start.size(), start) == 0) return true;
        }
    }
    // The words of the bestmove line (move, and the ponder move if any); empty at time-out.
    std::vector<std::string> ReadBestMove(int timeoutMs = 10000) {
        std::vector<std::string> lines;
        if (!ReadUntilLine("bestmove", lines, timeoutMs)) return {};
        infos.clear();
        for (const std::string& line : lines) {
            UciInfo info;
            if (ParseUciInfo(line, info)) infos.push_back(info);
        }
        std::vector<std::string> words = SplitWords(lines.back());
        words.erase(words.begin());
        return words;
    }
    // Lets the engine answer isready, so that everything it printed before is in.
    bool Sync(int timeoutMs = 10000) {
        engine.Send("isready");
        std::vector<std::string> lines;
        bool ok = ReadUntilLine("readyok", lines, timeoutMs);
        before = lines;
        return ok;
    }
    // Waits `ms`, then lets isready show that no bestmove came meanwhile (a timed-out read would end the
    // engine).
    bool NoBestMoveWithin(int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return Sync() && !HasLine(before, "bestmove");
    }
    // Whether a line of `lines` begins with `start`.
    static bool HasLine(const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& line : lines)
            if (line.compare(0, start.size(), start) == 0) return true;
        return false;
    }

    ScratchFolder folder{HALDORN_BINARY_DIR "/test-scratch"};
    EngineSession engine;
    std::string handshake;
    std::vector<UciInfo> infos;       // the info lines read with the last bestmove
    std::vector<std::string> before;  // the lines read with the last readyok
};
