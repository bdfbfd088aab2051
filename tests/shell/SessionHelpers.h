// tests/shell/SessionHelpers.h — short scripted sessions with the engine binary for the shell's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineSession.h"

// What every start-up prints last: the end of the banner block and the first prompt.
inline const std::string kStartupTail = "feature debug=0\n\n> ";

// A small table keeps each run cheap; the tests that are about the table's size say otherwise.
inline const std::string kSmallHashIni = "hashsize=1\n";

// How far the test has read the engine's output: everything before this has been consumed.
inline size_t OutputCursor(const EngineSession& engine) { return engine.Output().size() - engine.Unconsumed().size(); }

// The rest of the line that begins with `start`; "" at time-out.
inline std::string ReadLineStarting(EngineSession& engine, const std::string& start, int timeoutMs = 15000) {
    if (!engine.ReadUntil(start, timeoutMs)) return "";
    size_t from = OutputCursor(engine);
    if (!engine.ReadUntil("\n", timeoutMs)) return "";
    return engine.Output().substr(from, OutputCursor(engine) - from - 1);
}

struct SessionResult {
    std::string startup;  // everything up to and including the first prompt
    std::string output;   // everything after it
    int status = -1;
};

// Runs the engine in a fresh folder holding `ini` (none when empty), feeds it `lines`, closes its input
// and waits for it to end.
inline SessionResult RunSession(const std::vector<std::string>& lines, const std::string& ini = kSmallHashIni,
                                ScratchFolder* keep = nullptr) {
    ScratchFolder own(HALDORN_BINARY_DIR "/test-scratch");
    ScratchFolder& folder = keep != nullptr ? *keep : own;
    if (!ini.empty()) {
        EXPECT_TRUE(folder.WriteFile("Haldorn.ini", ini));
    }
    SessionResult result;
    EngineSession engine;
    if (!engine.Start(folder.Path(), HALDORN_ENGINE)) {
        ADD_FAILURE() << "cannot start " << HALDORN_ENGINE;
        return result;
    }
    // EngineSession reads a Windows build's CR LF as LF, so one tail serves every host.
    bool started = engine.ReadUntil(kStartupTail, 30000);
    EXPECT_TRUE(started) << "start-up did not finish: " << engine.Output();
    size_t startupSize = engine.Output().size() - engine.Unconsumed().size();
    for (const std::string& line : lines)
        if (!engine.Send(line)) break;
    result.status = engine.Finish(60000);
    result.startup = engine.Output().substr(0, startupSize);
    result.output = engine.Output().substr(startupSize);
    return result;
}

// The FEN part of an eval answer ("static evaluation of FEN = value, sig = ...").
inline std::vector<std::string> EvalFens(const std::string& output) {
    std::vector<std::string> fens;
    const std::string head = "static evaluation of ";
    for (size_t at = output.find(head); at != std::string::npos; at = output.find(head, at + 1)) {
        size_t from = at + head.size();
        size_t to = output.find(" = ", from);
        if (to == std::string::npos) break;
        fens.push_back(output.substr(from, to - from));
    }
    return fens;
}
