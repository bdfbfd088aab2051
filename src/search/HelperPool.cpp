// search/HelperPool.cpp — the helper threads: made when the thread count changes between searches, parked
// between searches, and woken together to run one search job each.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Platform.h"
#include "search/SearchThreads.h"

namespace {

// The pool's threads and the word they wait on. `generation` counts the jobs handed out: a helper runs
// the job once for each new generation, so a wake-up that finds no new one (or the end) sleeps again.
struct HelperPool {
    std::mutex lock;
    std::condition_variable wake;  // a new job, or the end of the helpers
    std::condition_variable done;  // the last helper has finished the job
    std::thread threads[MAX_SEARCH_THREADS - 1];
    int count = 0;            // helper threads that exist
    int running = 0;          // helpers still inside the job of this generation
    unsigned generation = 0;  // jobs handed out so far
    bool ending = false;      // the helpers are told to end
    HelperJob job = nullptr;  // what a helper runs: called with its number, 0 .. count - 1
};

// Never destroyed: a program may end while its helpers wait for work, and a thread object destroyed then
// would end the program abnormally.
HelperPool& Pool = *new HelperPool;

// `seen` starts at the generation of the thread's making: a job handed out before it is none of its own.
HOST_ENTRY void RunHelper(int helper, unsigned seen) {
    std::unique_lock<std::mutex> guard(Pool.lock);
    for (;;) {
        Pool.wake.wait(guard, [&] { return Pool.ending || Pool.generation != seen; });
        if (Pool.ending) return;
        seen = Pool.generation;
        HelperJob job = Pool.job;
        guard.unlock();
        job(helper);
        guard.lock();
        if (--Pool.running == 0) Pool.done.notify_all();
    }
}

}  // namespace

void SetHelperThreads(int helpers) {
    if (helpers < 0) helpers = 0;
    if (helpers > MAX_SEARCH_THREADS - 1) helpers = MAX_SEARCH_THREADS - 1;
    if (helpers == Pool.count) return;
    EndHelperThreads();
    for (int i = 0; i < helpers; i++) Pool.threads[i] = std::thread(RunHelper, i, Pool.generation);
    Pool.count = helpers;
}

int HelperThreadCount() { return Pool.count; }

void StartHelperJob(HelperJob job) {
    std::lock_guard<std::mutex> guard(Pool.lock);
    if (Pool.count == 0) return;
    Pool.job = job;
    Pool.running = Pool.count;
    Pool.generation++;
    Pool.wake.notify_all();
}

void WaitForHelperJob() {
    std::unique_lock<std::mutex> guard(Pool.lock);
    Pool.done.wait(guard, [] { return Pool.running == 0; });
}

void EndHelperThreads() {
    WaitForHelperJob();
    {
        std::lock_guard<std::mutex> guard(Pool.lock);
        Pool.ending = true;
        Pool.wake.notify_all();
    }
    for (int i = 0; i < Pool.count; i++) Pool.threads[i].join();
    std::lock_guard<std::mutex> guard(Pool.lock);
    Pool.count = 0;
    Pool.ending = false;
}
