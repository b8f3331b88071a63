#pragma once
// Trade for a sector on disk, from its files to its trade file.
#include <string>

#include "polisium/trade/flows.h"
#include "polisium/trade/reader.h"
#include "sector/trade_file.h"

namespace polisium::trade {

struct TradeSummary {
    int64_t worlds = 0, trading = 0;
    std::array<int64_t, lane_kind::kCount> lanes{};
    double total_mcr = 0;  // exports of every world, MCr a year
    double seconds = 0, read_s = 0, write_s = 0;
    TradeProfile profile;
};

// The file's form of a computed trade.
TradeFile ToTradeFile(const SectorTrade& sector, const TradeResult& result, const TradeParameters& p);

// Reads the sector and computes its trade without writing.
TradeFile ComputeSectorTrade(const std::string& base, const TradeParameters& p, TradeSummary* summary = nullptr);
// The same, written to base.trd under the sector's writer lock.
TradeSummary ComputeAndStoreTrade(const std::string& base, const TradeParameters& p);

// "194 of 215 worlds trade, 55 lanes (2 main, 25 major, 28 minor), 4,015 MCr a year, 0.01 s"
std::string SummaryLine(const TradeSummary& s);
// "read 0.10 s, network 0.05 s (35,190 nodes, 94,904 links), search 0.08 s (...), write 0.02 s"
std::string ProfileLine(const TradeSummary& s);

}  // namespace polisium::trade
