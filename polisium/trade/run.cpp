/*
 * Takes a sector's files through to its trade: the sector is read, the wars of a year are laid
 * over the inputs when the parameters name one, the trade is computed, and the result is packed
 * into a TradeFile with the record counts of the inputs. The storing path wraps the same steps in
 * the sector lock and a write. A TradeSummary gathers totals and timings on the way, and the two
 * text lines are made from it.
 */
#include "polisium/trade/run.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "display/texts.h"
#include "polisium/trade/reader.h"
#include "polisium/trade/wars.h"
#include "sector/sector_lock.h"

namespace polisium::trade {
namespace {
double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

uint8_t ShareByte(float s) { return static_cast<uint8_t>(std::lround(std::clamp(s, 0.0f, 1.0f) * 255.0f)); }

// World i of the result is taken as world i of the inputs, so the result must come from these same
// inputs in the same order.
TradeFile ToTradeFile(const SectorTrade& sector, const TradeResult& result, const TradeParameters& p) {
    TradeFile t;
    t.jump = p.jump, t.decay = p.decay, t.scale = p.scale, t.minor = p.minor, t.major = p.major, t.main = p.main;
    t.max_jumps = p.max_jumps;
    t.systems = sector.counts.systems, t.races = sector.counts.aliens, t.colonies = sector.counts.colonies;
    t.contacts = sector.counts.contacts;
    t.worlds.resize(sector.inputs.worlds.size());
    for (size_t i = 0; i < t.worlds.size(); ++i) {
        const TradeWorld& w = sector.inputs.worlds[i];
        const WorldTrade& r = result.worlds[i];
        TradeWorldRecord& o = t.worlds[i];
        o.colony = w.colony, o.race = w.race, o.owner = w.owner, o.world_kind = w.world_kind;
        o.starport = w.economy.starport, o.tech = w.economy.tech, o.world_id = w.world_id, o.system = w.system;
        o.x = w.x, o.y = w.y, o.z = w.z;
        o.production = static_cast<float>(w.economy.production);
        o.wealth = static_cast<float>(w.economy.wealth);
        for (size_t g = 0; g < kGoodCount; ++g) {
            o.makes[g] = ShareByte(w.economy.makes[g]);
            o.needs[g] = ShareByte(w.economy.needs[g]);
        }
        o.exports = r.exports, o.imports = r.imports, o.partner_count = r.partner_count, o.partners = r.partners;
    }
    t.lanes = result.lanes;
    return t;
}

TradeFile ComputeSectorTrade(const std::string& base, const TradeParameters& p, TradeSummary* summary) {
    const auto start = std::chrono::steady_clock::now();
    SectorTrade sector = ReadSectorTrade(base);
    // The wars go into a copy, as they add closed systems to the parameters; the file is later
    // made from p, the parameters as asked for.
    TradeParameters at = p;
    if (p.war_year) ApplyWars(WarsOfYear(ReadChronicle(base), *p.war_year), sector.inputs, at);
    const double read = Since(start);
    const TradeResult result = ComputeTrade(sector.inputs, at);
    TradeFile t = ToTradeFile(sector, result, p);
    if (summary) {
        *summary = {};
        summary->read_s = read;
        summary->profile = result.profile;
        summary->worlds = static_cast<int64_t>(t.worlds.size());
        for (const TradeWorldRecord& w : t.worlds) {
            summary->total_mcr += Mcr(w.exports);
            if (w.partner_count > 0) ++summary->trading;
        }
        // The kind is the index here, so it must be below lane_kind::kCount.
        for (const Lane& l : t.lanes) ++summary->lanes[l.kind];
        summary->seconds = Since(start);
    }
    return t;
}

TradeSummary ComputeAndStoreTrade(const std::string& base, const TradeParameters& p) {
    const auto start = std::chrono::steady_clock::now();
    const SectorLock lock(base);  // the inputs stay as read until the result is stored
    TradeSummary s;
    const TradeFile t = ComputeSectorTrade(base, p, &s);
    const auto write = std::chrono::steady_clock::now();
    WriteTradeFile(base, t);
    s.write_s = Since(write);
    // Replaces the time ComputeSectorTrade set, so that the wait for the lock and the write count
    // too.
    s.seconds = Since(start);
    return s;
}

// The cast cuts off decimals, so 0.5 is added first: 4014.6 MCr becomes 4,015. The lane total
// takes in kinds 1 to 3.
std::string SummaryLine(const TradeSummary& s) {
    return display::Grouped(s.trading) + " of " + display::Grouped(s.worlds) + " worlds trade, " +
           display::Grouped(s.lanes[1] + s.lanes[2] + s.lanes[3]) + " lanes (" + display::Grouped(s.lanes[3]) + " main, " +
           display::Grouped(s.lanes[2]) + " major, " + display::Grouped(s.lanes[1]) + " minor), " +
           display::Grouped(static_cast<int64_t>(s.total_mcr + 0.5)) + " MCr a year, " + display::Fixed(s.seconds, 2) + " s";
}

std::string ProfileLine(const TradeSummary& s) {
    const TradeProfile& p = s.profile;
    return "read " + display::Fixed(s.read_s, 3) + " s, network " + display::Fixed(p.network_s, 3) + " s (" +
           display::Grouped(p.nodes) + " nodes, " + display::Grouped(p.links) + " links), search " +
           display::Fixed(p.search_s, 3) + " s (" + display::Grouped(p.visits) + " nodes expanded, " +
           display::Grouped(p.scans) + " links scanned, " + display::Grouped(p.pairs) + " pairs valued), lanes " +
           display::Fixed(p.lanes_s, 3) + " s, write " + display::Fixed(s.write_s, 3) + " s";
}

}  // namespace polisium::trade
