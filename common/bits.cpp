/*
 * Splits a flag number into a byte and a bit, then tests, sets or clears it with a mask from
 * BitValue; a mask of 0 makes an invalid bit read false and change nothing.
 */
#include "common/bits.h"

#include <cstdio>

uint8_t BitValue(int bv) {
    if (bv < 1 || bv > 8) {
        std::printf("Error in bit value  bv=%d\n", bv);
        return 0;
    }
    return static_cast<uint8_t>(1u << (bv - 1));
}

bool TestBit(uint8_t value, int bit) { return (value & BitValue(bit)) != 0; }

void SetBit(uint8_t& value, int bit) { value = static_cast<uint8_t>(value | BitValue(bit)); }

void ClearBit(uint8_t& value, int bit) {
    value = static_cast<uint8_t>(value & static_cast<uint8_t>(~BitValue(bit)));
}

namespace {
bool InSet(size_t count, int c) { return c >= 1 && static_cast<size_t>(c) <= count * 8; }
}  // namespace

bool TestFlagIn(const uint8_t* bytes, size_t count, int c) {
    // Flag 12 of a 2-byte set: 11 / 8 gives byte 1, 11 % 8 + 1 gives bit 4.
    return InSet(count, c) && TestBit(bytes[(c - 1) / 8], (c - 1) % 8 + 1);
}

void SetFlagIn(uint8_t* bytes, size_t count, int c) {
    if (InSet(count, c)) SetBit(bytes[(c - 1) / 8], (c - 1) % 8 + 1);
}

void ClearFlagIn(uint8_t* bytes, size_t count, int c) {
    if (InSet(count, c)) ClearBit(bytes[(c - 1) / 8], (c - 1) % 8 + 1);
}
