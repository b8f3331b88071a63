#include "polisium/trade/run.h"

#include <chrono>

#include "display/texts.h"
#include "polisium/trade/reader.h"
#include "sector/sector_lock.h"

namespace polisium::trade {
namespace {
double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

StoredTrade ComputeSectorTrade(const std::string& base, const TradeParameters& p, TradeSummary* summary) {
    const auto start = std::chrono::steady_clock::now();
    SectorTrade sector = ReadSectorTrade(base);
    const double read = Since(start);
    TradeResult result = ComputeTrade(sector.inputs, p);
    StoredTrade t;
    t.parameters = p;
    t.counts = sector.counts;
    t.worlds = std::move(sector.inputs.worlds);
    t.trade = std::move(result.worlds);
    t.lanes = std::move(result.lanes);
    if (summary) {
        *summary = {};
        summary->read_s = read;
        summary->profile = result.profile;
        summary->worlds = static_cast<int64_t>(t.worlds.size());
        for (const WorldTrade& w : t.trade) {
            summary->total_mcr += w.exports / 1000.0;
            if (w.partner_count > 0) ++summary->trading;
        }
        for (const Lane& l : t.lanes) ++summary->lanes[l.kind];
        summary->seconds = Since(start);
    }
    return t;
}

TradeSummary ComputeAndStoreTrade(const std::string& base, const TradeParameters& p) {
    const auto start = std::chrono::steady_clock::now();
    const SectorLock lock(base);  // the inputs stay as read until the result is stored
    TradeSummary s;
    const StoredTrade t = ComputeSectorTrade(base, p, &s);
    const auto write = std::chrono::steady_clock::now();
    WriteTradeFile(base, t);
    s.write_s = Since(write);
    s.seconds = Since(start);
    return s;
}

std::string SummaryLine(const TradeSummary& s) {
    return display::Grouped(s.trading) + " of " + display::Grouped(s.worlds) + " worlds trade, " +
           display::Grouped(s.lanes[1] + s.lanes[2] + s.lanes[3]) + " lanes (" + display::Grouped(s.lanes[3]) + " main, " +
           display::Grouped(s.lanes[2]) + " major, " + display::Grouped(s.lanes[1]) + " minor), " +
           display::Grouped(static_cast<int64_t>(s.total_mcr + 0.5)) + " MCr a year, " + display::Fixed(s.seconds, 2) + " s";
}

}  // namespace polisium::trade
