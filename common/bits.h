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

// Flag c (1-based) of a set of count bytes; a flag outside the set reads false and is never
// written. Out of line on purpose: g++ 12 split the per-size template bodies, merged the
// identical halves and kept one size's value ranges, so flags past 16 of a 12-byte set were
// misread at -O2.
bool TestFlagIn(const uint8_t* bytes, size_t count, int c);
void SetFlagIn(uint8_t* bytes, size_t count, int c);
void ClearFlagIn(uint8_t* bytes, size_t count, int c);

template <size_t N>
bool TestFlag(const std::array<uint8_t, N>& set, int c) {
    return TestFlagIn(set.data(), N, c);
}
template <size_t N>
void SetFlag(std::array<uint8_t, N>& set, int c) {
    SetFlagIn(set.data(), N, c);
}
template <size_t N>
void ClearFlag(std::array<uint8_t, N>& set, int c) {
    ClearFlagIn(set.data(), N, c);
}
