#pragma once
// Trade for a sector on disk, from its files to its stored trade file.
#include <string>

#include "polisium/trade/trade_file.h"

namespace polisium::trade {

struct TradeSummary {
    int64_t worlds = 0, trading = 0, lanes[4] = {0, 0, 0, 0};  // lanes by lane_kind
    double total_mcr = 0;  // exports of every world, MCr a year
    double seconds = 0;
    TradeProfile profile;
    double read_s = 0, write_s = 0;
};

// Reads the sector, computes its trade and writes base.trd under the sector's writer lock.
TradeSummary ComputeAndStoreTrade(const std::string& base, const TradeParameters& p);
// Reads the sector and computes its trade without writing.
StoredTrade ComputeSectorTrade(const std::string& base, const TradeParameters& p, TradeSummary* summary = nullptr);

// "215 worlds trade, 268 links (4 main, 27 major, 58 minor lanes), 4,015 MCr a year, 0.01 s"
std::string SummaryLine(const TradeSummary& s);

}  // namespace polisium::trade
