#pragma once
// Flag bits numbered 1..8 (bit n is the mask 2^(n-1)); flag sets spread over several bytes
// hold flag c in bit ((c-1) mod 8)+1 of byte (c-1) div 8.
#include <array>
#include <cstddef>
#include <cstdint>

// Mask of bit bv; outside 1..8 it reports on standard output and yields 0.
uint8_t BitValue(int bv);
bool TestBit(uint8_t value, int bit);
void SetBit(uint8_t& value, int bit);
void ClearBit(uint8_t& value, int bit);

// Flag c (1-based) of a set of N bytes; a flag outside the set reads false and is never written.
template <size_t N>
bool TestFlag(const std::array<uint8_t, N>& set, int c) {
    if (c < 1 || c > static_cast<int>(N * 8)) return false;
    return TestBit(set[(c - 1) / 8], (c - 1) % 8 + 1);
}
template <size_t N>
void SetFlag(std::array<uint8_t, N>& set, int c) {
    if (c < 1 || c > static_cast<int>(N * 8)) return;
    SetBit(set[(c - 1) / 8], (c - 1) % 8 + 1);
}
template <size_t N>
void ClearFlag(std::array<uint8_t, N>& set, int c) {
    if (c < 1 || c > static_cast<int>(N * 8)) return;
    ClearBit(set[(c - 1) / 8], (c - 1) % 8 + 1);
}
