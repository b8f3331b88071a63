#pragma once
// The economy of one inhabited world: what it makes and needs, how much it produces and how
// rich its people are, and its starport. Pure functions of the world, its people and its
// colony record, so a test states a world and reads its economy.
#include <array>
#include <cstdint>

#include "polisium/trade/goods.h"
#include "sector/codes.h"
#include "sector/records.h"

namespace polisium::trade {

// starport codes of a colony.
namespace port {
using namespace starport;
// A world trades off its surface from a primitive field up; a system is a stop on other
// worlds' routes only with a fair port or better (fuel, repairs, cargo handling).
constexpr bool Trades(uint8_t p) { return p >= kExcellent && p <= kPrimitive; }
constexpr bool Transit(uint8_t p) { return p >= kExcellent && p <= kFair; }
}  // namespace port

// The world as trade sees it.
struct WorldInputs {
    uint8_t type = 0;  // planet_type or moon_type
    uint8_t water_pct = 0;
    std::array<uint8_t, 5> resources{};
    std::array<uint8_t, 5> characteristics{};  // planets only; zero for moons
    float gravity = 0;                          // g
    bool habitable = false;                     // the people live on it without protection
};

struct Economy {
    Shares makes{};
    Shares needs{};
    double production = 0;  // MCr a year: the colony's gnp
    double wealth = 0;      // MCr a year per million people
    uint8_t starport = port::kNone;
    uint8_t tech = 1;
};

Economy EconomyOf(const WorldInputs& world, const AlienRecord& people, const ColonyRecord& colony);

}  // namespace polisium::trade
