// bench/tbprobe.cpp — cost of one Gaviota probe once the block is cached: tbprobe [folder [probes]].
//
// Every probe takes the probing library's cache mutex twice over; on Windows that mutex is a kernel
// object, which under Wine costs a round trip to the wineserver. Comparing the figure of the Linux
// build with those of the Windows builds under Wine shows what that costs.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <gtb-probe.h>

// Seconds of wall time: under Wine the mutex's cost is spent partly in the wineserver process.
static double SecondsNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int main(int argc, char** argv) {
    const char* folder = argc > 1 ? argv[1] : "/usr/share/gaviotatb/gtb4";
    long probes = argc > 2 ? std::atol(argv[2]) : 200000;
    const char** paths = tbpaths_init();
    paths = tbpaths_add(paths, folder);
    tb_init(0, tb_CP4, paths);
    tbcache_init(32 * 1024 * 1024, 0);
    tbstats_reset();

    // King e1 and a pawn on one of the 24 squares from a2 to h4 against king e8: all in one
    // endgame file, so after the first round every probe is answered from the cache.
    unsigned wSq[3] = {tb_E1, tb_A2, tb_NOSQUARE};
    unsigned bSq[2] = {tb_E8, tb_NOSQUARE};
    unsigned char wPc[3] = {tb_KING, tb_PAWN, tb_NOPIECE};
    unsigned char bPc[2] = {tb_KING, tb_NOPIECE};
    unsigned info = 0, plies = 0;
    long found = 0;
    double start = SecondsNow();
    for (long i = 0; i < probes; i++) {
        wSq[1] = tb_A2 + (unsigned)(i % 24);
        found += tb_probe_hard(tb_WHITE_TO_MOVE, tb_NOSQUARE, tb_NOCASTLE, wSq, bSq, wPc, bPc, &info, &plies);
    }
    double seconds = SecondsNow() - start;
    if (seconds <= 0) seconds = 1e-9;
    std::printf("folder %s\n", folder);
    std::printf("probes %ld found %ld\n", probes, found);
    std::printf("seconds %.3f\n", seconds);
    std::printf("ns per probe %.0f\n", seconds * 1e9 / (double)probes);

    tbcache_done();
    tb_done();
    tbpaths_done(paths);
    return found == probes ? 0 : 1;
}
