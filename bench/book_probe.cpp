// bench/book_probe.cpp — how long one book probe takes with the books of a run folder.
// Usage: book_probe [RUN_FOLDER]   (default: the run folder next to this program)

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "book/Book.h"

// Positions from the initial one (answered at the first record of every line) to one in no book,
// which replays every line of both books to its end.
static const char* const kProbeFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq -",
    "rnbqkbnr/pppppppp/8/8/8/P7/1PPPPPPP/RNBQKBNR b KQkq -",
    "8/8/4k3/8/8/4K3/8/8 w - -",
};

int main(int argc, char** argv) {
    std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(argv[0]).parent_path() / ".." / "run";
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error) {
        fprintf(stderr, "cannot enter %s\n", folder.string().c_str());
        return 1;
    }
    LoadBookTables();
    if (bBookDisabled) {
        fprintf(stderr, "no random tables in %s\n", folder.string().c_str());
        return 1;
    }
    double worst = 0;
    for (const char* fen : kProbeFens) {
        const int rounds = 20;
        snprintf(szFenBuffer, sizeof szFenBuffer, "%s", fen);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; i++) ProbeBook();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
        if (ms > worst) worst = ms;
        printf("%8.3f ms  %-4s %-4s %s\n", ms, szBookFrom[0] ? szBookFrom : "-", szBookFrom[0] ? szBookTo : "", fen);
    }
    printf("worst probe: %.3f ms\n", worst);
    return 0;
}
