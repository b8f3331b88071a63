#pragma once
// The lines a page shows about a world's trade (the sector's stored trade): what it makes and
// needs, what it earns, its partners and the lanes through its system.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sector/trade_file.h"

namespace display {

// The world of a colony (its .col record) or of a native people's home planet without one.
std::optional<size_t> TradeWorldOfColony(const TradeFile& t, int32_t colony);
std::optional<size_t> TradeWorldOfPlanet(const TradeFile& t, int32_t planet);

// "Makes: Food 100 %, Metals 45 %", "Needs: ...", "Production 1,234 MCr a year", "Exports ...",
// "Partners: 23", "  planet 12 (system 4): 235.5 MCr", "Lanes through system 4: 2 main, ..."
std::vector<std::string> TradeLines(const TradeFile& t, size_t world);
// What a page shows when the sector has no trade file, or one of another state of the sector.
std::vector<std::string> NoTradeLines(bool outdated);

// "planet 12 (system 4)" / "moon 7 (system 4)"
std::string TradeWorldLabel(const TradeWorldRecord& w);

}  // namespace display
