#pragma once
// The only source of chance in generation. Every step takes a Dice&.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class Dice {
public:
    virtual ~Dice() = default;
    // RollDice: the sum of count draws, each uniform in 1..sides; 0 when count is 0.
    virtual uint16_t roll(uint16_t sides, uint16_t count) = 0;
    // A uniform integer 0..n-1 (0 when n is 0).
    virtual uint32_t uniform(uint32_t n) = 0;
};

// Production dice: xoshiro256** with our own mapping to a range, so a seed means the same
// sector with every compiler and standard library.
class RandomDice final : public Dice {
public:
    explicit RandomDice(uint64_t seed);
    static uint64_t ClockSeed();
    uint16_t roll(uint16_t sides, uint16_t count) override {
        if (count == 1) return sides == 0 ? 0 : static_cast<uint16_t>(draw(sides) + 1);
        return rollMany(sides, count);
    }
    uint32_t uniform(uint32_t n) override { return draw(n); }

private:
    // Lemire's multiply-shift over the high 32 bits: fast, and the same on every platform.
    uint32_t draw(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * static_cast<uint64_t>(n)) >> 32); }
    uint64_t next() {
        const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint16_t rollMany(uint16_t sides, uint16_t count);
    uint64_t state_[4];
};

// Test dice: every die face is scripted in order. A roll with other sides than scripted, a
// roll past the end of the script, or a uniform draw where a die was expected (and the
// reverse) throws std::logic_error naming the position.
class ScriptedDice final : public Dice {
public:
    struct Face {
        uint32_t sides;     // sides of the die, or n of uniform(n)
        uint32_t value;     // face 1..sides, or 0..n-1 for a uniform draw
        bool uniform = false;
    };
    ScriptedDice() = default;
    ScriptedDice(std::initializer_list<Face> faces) : faces_(faces) {}
    // A uniform(n) draw yielding value.
    static Face Uniform(uint32_t n, uint32_t value) { return Face{n, value, true}; }

    void add(Face face) { faces_.push_back(face); }
    void add(uint32_t sides, uint32_t value) { faces_.push_back(Face{sides, value, false}); }
    size_t remaining() const { return faces_.size() - next_; }
    size_t used() const { return next_; }

    uint16_t roll(uint16_t sides, uint16_t count) override;
    uint32_t uniform(uint32_t n) override;

private:
    const Face& take(uint32_t sides, bool uniform);
    std::vector<Face> faces_;
    size_t next_ = 0;
};
