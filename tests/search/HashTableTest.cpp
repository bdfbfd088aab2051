// The transposition table: its size rule, its replacement rule and the mate-distance bookkeeping.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "search/Search.h"

namespace {

struct SizeCase {
    int megabytes;
    uint32_t entries;
};

TEST(HashTableSize, FollowsThePowerOfTwoRule) {
    const SizeCase cases[] = {
        {64, 4194304},
        {1, 65536},
        {2048, 134217728},
        {100, 64u << 16},
        {3, 1u << 16},
        {9, 4u << 16},
        {6, 4u << 16},
        {7, 4u << 16},
        {10, 8u << 16},
        {1000, 512u << 16},
        {2049, 1024u << 16},
        {5, 2u << 16},
        {17, 8u << 16},
        {2, 2u << 16},
        {4097, 2048u << 16},
        // Sizes that give no table at all.
        {0, 0},
        {-1, 0},
        {-64, 0},
        {4096, 0},
        {4098, 0},
        {65536, 0},
        {2147483647, 0},
    };
    for (const SizeCase& c : cases) EXPECT_EQ(HashEntriesForSize(c.megabytes), c.entries) << "hashsize=" << c.megabytes;
}

class HashTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        shared.nHashEntries = 1024;
        testing::internal::CaptureStdout();
        ASSERT_NE(AllocHashTable(shared), nullptr);
        announcement = testing::internal::GetCapturedStdout();
        shared.nHashAge = 0;
    }
    void TearDown() override { FreeHashTable(shared); }
    // Two signatures that share a slot but are different positions.
    static const uint32_t SIG = 0x12345678;
    static const uint32_t OTHER_SIG = 0xABCD0000 | (SIG & 0x3FF);

    SearchShared shared;  // the table under test, with its age
    std::string announcement;
    HashEntry found;  // what the last probe read
};

Move MoveOf(int from, int to, int flags) {
    Move mv = {};
    mv.from = (uint8_t)from;
    mv.to = (uint8_t)to;
    mv.flags = (uint16_t)flags;
    return mv;
}

TEST_F(HashTableTest, AnnouncesByteSizeAndMegabytes) {
    EXPECT_EQ(announcement, "# allocating hash table of 16384 (0MB) size\n");
    FreeHashTable(shared);
    shared.nHashEntries = HashEntriesForSize(64);
    testing::internal::CaptureStdout();
    ASSERT_NE(AllocHashTable(shared), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "# allocating hash table of 67108864 (64MB) size\n");
}

TEST_F(HashTableTest, ProbeNeedsTheWholeSignature) {
    Move mv = MoveOf(0x64, 0x44, 0);
    StoreHash(shared, &mv, 4, 25, BOUND_EXACT, 0, SIG);
    const HashEntry* stored = ProbeHash(shared, SIG, found);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->score, 25);
    EXPECT_EQ(stored->depth, 4);
    EXPECT_EQ(stored->bound, BOUND_EXACT);
    EXPECT_EQ(stored->from, 0x64);
    EXPECT_EQ(stored->to, 0x44);
    EXPECT_EQ(ProbeHash(shared, OTHER_SIG, found), nullptr);

    ClearHashTable(shared);
    EXPECT_EQ(ProbeHash(shared, SIG, found), nullptr);
}

// Each field of a stored entry reads back whole, its highest bits and a negative score included.
TEST_F(HashTableTest, EveryFieldReadsBackAsStored) {
    struct FieldCase {
        int depth, score, bound, age, from, to, flags;
    };
    const FieldCase cases[] = {
        {MAX_PLY, -30000, BOUND_UPPER, 0xFFFF, 0x77, 0x00, MOVE_CHECK | MOVE_CAPTURE | MOVE_EP},
        {255, 30000, BOUND_LOWER, 0x8001, 0x00, 0x77, MOVE_PROMOTION | KNIGHT | MOVE_ILLEGAL},
        {1, -1, BOUND_EXACT, 1, 0x74, 0x76, MOVE_CASTLE_SHORT | NULL_MOVE | 0x8000},
    };
    for (const FieldCase& c : cases) {
        ClearHashTable(shared);
        shared.nHashAge = c.age;
        Move mv = MoveOf(c.from, c.to, c.flags);
        StoreHash(shared, &mv, c.depth, c.score, c.bound, 0, SIG);
        const HashEntry* stored = ProbeHash(shared, SIG, found);
        ASSERT_NE(stored, nullptr) << "depth " << c.depth;
        EXPECT_EQ(stored->sig, uint32_t{SIG});
        EXPECT_EQ(stored->depth, c.depth);
        EXPECT_EQ(stored->score, c.score);
        EXPECT_EQ(stored->bound, c.bound);
        EXPECT_EQ(stored->age, c.age);
        EXPECT_EQ(stored->from, c.from);
        EXPECT_EQ(stored->to, c.to);
        EXPECT_EQ(stored->moveFlags, c.flags);
    }
}

TEST_F(HashTableTest, DeeperBoundYieldsOnlyToAnExactResult) {
    StoreHash(shared, nullptr, 8, 10, BOUND_LOWER, 0, OTHER_SIG);
    StoreHash(shared, nullptr, 3, 20, BOUND_UPPER, 0, SIG);
    EXPECT_NE(ProbeHash(shared, OTHER_SIG, found), nullptr);
    EXPECT_EQ(ProbeHash(shared, SIG, found), nullptr);

    StoreHash(shared, nullptr, 3, 30, BOUND_EXACT, 0, SIG);
    EXPECT_EQ(ProbeHash(shared, OTHER_SIG, found), nullptr);
    ASSERT_NE(ProbeHash(shared, SIG, found), nullptr);
    EXPECT_EQ(ProbeHash(shared, SIG, found)->score, 30);
}

TEST_F(HashTableTest, DeeperExactEntryYieldsWhenOldEnough) {
    shared.nHashAge = 5;
    StoreHash(shared, nullptr, 8, 10, BOUND_EXACT, 0, OTHER_SIG);
    shared.nHashAge = 20;  // 5 + 8 + 10 >= 20 + 3: still fresh
    StoreHash(shared, nullptr, 3, 20, BOUND_EXACT, 0, SIG);
    EXPECT_NE(ProbeHash(shared, OTHER_SIG, found), nullptr);
    StoreHash(shared, nullptr, 3, 20, BOUND_LOWER, 0, SIG);
    EXPECT_NE(ProbeHash(shared, OTHER_SIG, found), nullptr);
    shared.nHashAge = 21;  // 23 < 24: old enough to give way
    StoreHash(shared, nullptr, 3, 20, BOUND_LOWER, 0, SIG);
    EXPECT_EQ(ProbeHash(shared, OTHER_SIG, found), nullptr);
    ASSERT_NE(ProbeHash(shared, SIG, found), nullptr);
    EXPECT_EQ(ProbeHash(shared, SIG, found)->age, 21);
}

TEST_F(HashTableTest, SamePositionAndShallowerSlotsAlwaysGiveWay) {
    StoreHash(shared, nullptr, 12, 10, BOUND_EXACT, 0, SIG);
    StoreHash(shared, nullptr, 1, -40, BOUND_UPPER, 0, SIG);
    ASSERT_NE(ProbeHash(shared, SIG, found), nullptr);
    EXPECT_EQ(ProbeHash(shared, SIG, found)->depth, 1);
    EXPECT_EQ(ProbeHash(shared, SIG, found)->score, -40);

    StoreHash(shared, nullptr, 1, 5, BOUND_UPPER, 0, OTHER_SIG);  // equal depth: not deeper, replaced
    EXPECT_NE(ProbeHash(shared, OTHER_SIG, found), nullptr);
    StoreHash(shared, nullptr, 2, 5, BOUND_UPPER, 0, SIG);
    EXPECT_NE(ProbeHash(shared, SIG, found), nullptr);
}

TEST_F(HashTableTest, MateScoresAreHeldAsDistanceFromTheNode) {
    const int kStored[][2] = {{32760, 32764},
                              {-32760, -32764},
                              {32717, 32717},
                              {-32717, -32717},
                              {32718, 32722},
                              {-32718, -32722},
                              {150, 150},
                              {-150, -150},
                              // Syzygy wins and losses are counted like mates; the scores around them are not.
                              {19990, 19994},
                              {-19990, -19994},
                              {19001, 19005},
                              {-19001, -19005},
                              {19000, 19000},
                              {-19000, -19000},
                              {20001, 20001},
                              {-20001, -20001}};
    for (const auto& c : kStored) {
        ClearHashTable(shared);
        StoreHash(shared, nullptr, 5, c[0], BOUND_EXACT, 4, SIG);
        ASSERT_NE(ProbeHash(shared, SIG, found), nullptr);
        EXPECT_EQ(ProbeHash(shared, SIG, found)->score, c[1]) << "score " << c[0] << " at ply 4";
    }
}

// A Syzygy win stored at one ply reads back at another as the same distance from its node.
TEST(HashTableScores, SyzygyWinsTravelBetweenPlies) {
    EXPECT_EQ(ScoreFromTable(ScoreToTable(SYZYGY_WIN_SCORE - 9, 4), 6), SYZYGY_WIN_SCORE - 11);
    EXPECT_EQ(ScoreFromTable(ScoreToTable(9 - SYZYGY_WIN_SCORE, 4), 6), 11 - SYZYGY_WIN_SCORE);
    EXPECT_EQ(ScoreFromTable(ScoreToTable(SYZYGY_CURSED_SCORE, 4), 6), SYZYGY_CURSED_SCORE);
}

TEST_F(HashTableTest, StoreWithoutMoveKeepsTheSlotsMove) {
    Move mv = MoveOf(0x14, 0x04, MOVE_PROMOTION | QUEEN | MOVE_CAPTURE);
    StoreHash(shared, &mv, 2, 0, BOUND_LOWER, 0, OTHER_SIG);
    StoreHash(shared, nullptr, 6, 77, BOUND_EXACT, 0, SIG);
    const HashEntry* stored = ProbeHash(shared, SIG, found);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->from, 0x14);
    EXPECT_EQ(stored->to, 0x04);
    EXPECT_EQ(stored->moveFlags, MOVE_PROMOTION | QUEEN | MOVE_CAPTURE);
    EXPECT_EQ(stored->score, 77);
}

// The score a stress-test store gives its move in its position: a reader that finds another store's move (or
// another position's) beside the score sees it at once.
int ScoreOfStore(uint32_t sig, const HashEntry& e) {
    return (int)((sig * 31u + e.from * 7u + e.to * 13u + e.moveFlags * 3u) % 20001u) - 10000;
}

// Writers store ever new moves for sixteen positions that share four slots while readers probe them: every
// slot a reader accepts is one store's whole, never one store's score beside another's move.
TEST_F(HashTableTest, ConcurrentWritersNeverShowAMixedSlot) {
    // Each writer stores at least kStores times, and goes on (up to kMaxStores) until the readers have accepted more
    // than kWantedReads slots: on a loaded or one-core machine the writers may otherwise finish before a reader runs.
    const int kWriters = 4, kReaders = 4, kStores = 200000, kMaxStores = 100 * kStores;
    const long kWantedReads = 1000;
    auto sigOf = [](unsigned k) { return 0x1000u * (k >> 2) + (k & 3) + 0x55550000u; };
    std::atomic<int> writersLeft(kWriters), readersStarted(0);
    std::atomic<long> accepted(0), mixed(0);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; w++)
        threads.emplace_back([&, w] {
            // Threads start slowly on a loaded machine: the stores begin once every reader reads.
            while (readersStarted < kReaders) std::this_thread::yield();
            uint32_t r = 12345u + (uint32_t)w * 7919u;
            for (int i = 0; i < kStores || (accepted <= kWantedReads && i < kMaxStores); i++) {
                r = r * 1664525u + 1013904223u;
                uint32_t sig = sigOf(r >> 28);
                Move mv = MoveOf((r >> 4) & 0x77, (r >> 12) & 0x77, (r >> 20) & 0x1ff);
                HashEntry e = {};
                e.from = mv.from;
                e.to = mv.to;
                e.moveFlags = mv.flags;
                StoreHash(shared, &mv, 5, ScoreOfStore(sig, e), BOUND_EXACT, 0, sig);
            }
            writersLeft--;
        });
    for (int t = 0; t < kReaders; t++)
        threads.emplace_back([&] {
            HashEntry e;
            readersStarted++;
            while (writersLeft > 0)
                for (unsigned k = 0; k < 16; k++) {
                    uint32_t sig = sigOf(k);
                    if (ProbeHash(shared, sig, e) == nullptr) continue;
                    accepted++;
                    if (e.score != ScoreOfStore(sig, e) || e.depth != 5 || e.bound != BOUND_EXACT) mixed++;
                }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_GT(accepted.load(), kWantedReads);
    EXPECT_EQ(mixed.load(), 0) << "of " << accepted.load() << " slots read";
}

TEST(HashTableAbsent, OperationsWithoutATableDoNothing) {
    SearchShared shared;  // never given a table
    ASSERT_EQ(shared.HashTable, nullptr);
    ClearHashTable(shared);
    StoreHash(shared, nullptr, 1, 1, BOUND_EXACT, 0, 42);
    HashEntry found;
    EXPECT_EQ(ProbeHash(shared, 42, found), nullptr);
}

}  // namespace
