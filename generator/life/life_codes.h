#pragma once
// The band lookup every roll table of the race steps uses; the race codes live in sector/codes.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "sector/codes.h"

// One row of a roll table: rolls up to up_to (and above the previous row) give value.
template <typename T>
struct Band {
    int up_to;
    T value;
};

// The bands cover their die completely; a roll past the last one is a bug in a table.
template <typename T, size_t N>
constexpr const T& LookupBand(const std::array<Band<T>, N>& bands, int roll) {
    for (const Band<T>& band : bands) {
        if (roll <= band.up_to) return band.value;
    }
    throw std::logic_error("roll past the last band of a race table");
}

// A die added to a constant: the value of many table rows.
struct DieRoll {
    uint16_t sides;
    int add;
};
