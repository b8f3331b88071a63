#pragma once
// Trade between worlds: for every pair in reach, what each sells the other, and the lanes
// those sales travel. One bounded search per system over the jump network finds every world
// in reach by the fewest jumps (then the fewest parsecs); the pairs are valued there and their
// volumes summed up the search's tree of shortest paths into the links.
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "polisium/trade/economy.h"
#include "sector/trade_file.h"

namespace polisium::trade {

inline constexpr uint16_t kIndependent = 65535;

struct TradeWorld {
    int32_t system = 0;  // .sun record
    int16_t x = 0, y = 0, z = 0;
    uint16_t race = 0;               // the people
    uint16_t owner = kIndependent;   // the empire it belongs to
    int32_t colony = -1;             // .col record; -1 for a native world without one
    uint8_t world_kind = 1;          // 1 planet, 2 moon
    int32_t world_id = 0;            // .pln or .mon record
    Economy economy;
};

struct TradeInputs {
    std::vector<TradeWorld> worlds;
    std::unordered_map<uint32_t, uint8_t> relations;  // RelationKey(a, b) -> relation
};
inline uint32_t RelationKey(uint16_t a, uint16_t b) {
    return a < b ? (uint32_t{a} << 16) | b : (uint32_t{b} << 16) | a;
}

struct TradeParameters {
    double jump = 6.0;     // parsecs a ship covers in one jump
    int max_jumps = 6;     // the farthest any trade goes; a people's ships go tech - 3 jumps
    double decay = 0.5;    // share of a pair's trade left for every jump
    double scale = 0.1;    // MCr a year of a full match between two worlds of 1 MCr gnp
    double minor = 10, major = 50, main = 250;  // MCr a year on a link: the lane classes
    int threads = 2;
    // Systems trade neither leaves nor passes through (the contested systems of a war).
    std::vector<int32_t> closed;
    // The wars of this year of the sector's chronicle apply (wars.h); none when unset.
    std::optional<int32_t> war_year;
};

using Partner = TradePartnerRecord;  // world: index into the inputs' worlds
inline constexpr int kPartners = kTradePartners;

struct WorldTrade {
    int64_t exports = 0, imports = 0;  // kCr a year
    std::array<Partner, kPartners> partners{};
    int32_t partner_count = 0;  // all worlds it trades with
};

using Lane = TradeLaneRecord;

struct TradeProfile {
    double network_s = 0, search_s = 0, lanes_s = 0;  // wall seconds per phase
    int64_t nodes = 0, links = 0, pairs = 0, visits = 0, scans = 0;
};

struct TradeResult {
    std::vector<WorldTrade> worlds;  // per input world
    std::vector<Lane> lanes;         // links that carry trade, in (from, to) order
    TradeProfile profile;
};

// One direction of a pair's trade before the distance: what `from` sells `to`, MCr a year.
double SalesValue(const Economy& from, const Economy& to, const TradeParameters& p);
// How the two peoples' relation weighs their trade (0: none).
double RelationFactor(const TradeWorld& a, const TradeWorld& b, const TradeInputs& in);
// The jumps a pair's trade goes at most.
int PairReach(const Economy& a, const Economy& b, const TradeParameters& p);

TradeResult ComputeTrade(const TradeInputs& in, const TradeParameters& p);

// The lane class of a link's volume.
uint8_t LaneKind(int64_t volume_kcr, const TradeParameters& p);

}  // namespace polisium::trade
