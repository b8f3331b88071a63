#pragma once
// The name generator's own chance: a splitmix64 stream seeded from the sweep's seed and a
// record's key, so naming never draws from the generation dice and a sector without names
// keeps its exact bytes.
#include <cstdint>

namespace names {

inline uint64_t Mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// One seed from several values; the order of the values matters.
inline uint64_t Seed(uint64_t a, uint64_t b, uint64_t c = 0) {
    return Mix64(a ^ Mix64(b + 0x9e3779b97f4a7c15ull) ^ Mix64(c * 0xd1b54a32d192ed03ull + 0x632be59bd9b4e019ull));
}

class NameRng {
public:
    explicit NameRng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        state_ += 0x9e3779b97f4a7c15ull;
        return Mix64(state_);
    }
    // Uniform 0..n-1 (0 when n is 0): the same multiply-shift mapping everywhere.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * uint64_t{n}) >> 32); }
    // True with the given chance in percent.
    bool percent(uint32_t p) { return below(100) < p; }

private:
    uint64_t state_;
};

}  // namespace names
