#pragma once
// The wars of a year of the sector's chronicle, as trade feels them: their sides stop trading,
// and the systems fought over in them (colonies captured since the war began) are closed to
// trade.
#include <cstdint>
#include <utility>
#include <vector>

#include "polisium/trade/flows.h"
#include "sector/chronicle.h"

namespace polisium::trade {

struct WarsAt {
    std::vector<std::pair<uint16_t, uint16_t>> sides;  // the two races of each war, lower first
    std::vector<int32_t> contested;                   // .sun records, ascending
};

WarsAt WarsOfYear(const Chronicle& chronicle, int32_t year);

// The inputs and parameters as they are during those wars.
void ApplyWars(const WarsAt& wars, TradeInputs& in, TradeParameters& p);

}  // namespace polisium::trade
