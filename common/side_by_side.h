#pragma once
// Two pieces of work at once: one on a thread of its own, the other on the caller's.
#include <future>
#include <utility>

// Runs `side` on another thread while `main` runs on this one; the first failure is thrown
// once both are done, so neither outlives what it refers to.
template <typename Side, typename Main>
void SideBySide(Side&& side, Main&& main) {
    auto job = std::async(std::launch::async, std::forward<Side>(side));
    try {
        main();
    } catch (...) {
        job.wait();
        throw;
    }
    job.get();
}
