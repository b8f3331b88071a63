/*
 * Holds the out-of-line parts of both dice: seed expansion, the clock seed and many-dice rolls for
 * the random one, and strict script playback for the test one. Sums build up in 32 bits and are
 * narrowed through checked_cast, so a total above 65535 throws RangeError instead of wrapping.
 */
#include "common/dice.h"

#include <chrono>
#include <stdexcept>
#include <string>

#include "common/checked.h"

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

RandomDice::RandomDice(uint64_t seed) {
    // SplitMix advances the local seed on each call, so the four words differ even for seed 0, and
    // the generator cannot start in the all-zero state it would never leave.
    for (auto& s : state_) s = SplitMix(seed);
}

uint64_t RandomDice::ClockSeed() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

uint16_t RandomDice::rollMany(uint16_t sides, uint16_t count) {
    // draw(0) gives 0, so without this test each die with no sides would still add 1.
    if (sides == 0) return 0;
    uint32_t sum = 0;
    for (uint16_t i = 0; i < count; ++i) sum += draw(sides) + 1;
    return checked_cast<uint16_t>(sum);
}

const ScriptedDice::Face& ScriptedDice::take(uint32_t sides, bool uniform) {
    const std::string what = (uniform ? "uniform(" : "d") + std::to_string(sides) + (uniform ? ")" : "");
    if (next_ >= faces_.size()) {
        throw std::logic_error("ScriptedDice: script exhausted at draw " + std::to_string(next_ + 1) +
                               " asking for " + what);
    }
    const Face& f = faces_[next_];
    if (f.sides != sides || f.uniform != uniform) {
        throw std::logic_error("ScriptedDice: draw " + std::to_string(next_ + 1) + " asked for " + what +
                               " but the script has " + (f.uniform ? "uniform(" : "d") +
                               std::to_string(f.sides) + (f.uniform ? ")" : ""));
    }
    // Moves on only after a match; a mismatch leaves the face unused.
    ++next_;
    return f;
}

uint16_t ScriptedDice::roll(uint16_t sides, uint16_t count) {
    uint32_t sum = 0;
    for (uint16_t i = 0; i < count; ++i) sum += take(sides, false).value;
    return checked_cast<uint16_t>(sum);
}

uint32_t ScriptedDice::uniform(uint32_t n) { return take(n, true).value; }
