/*
 * Finds a world in the stored trade and writes its lines for a page. The two lookups return an
 * index into the worlds table, which TradeLines takes to print shares, yearly money, partners and
 * lanes. Exports, imports and partner volumes pass through Mcr1 for one common format. Partner and
 * lane values are range-checked before they index anything.
 */
#include "display/trade_text.h"

#include <algorithm>

#include "display/texts.h"

namespace display {
namespace {

std::string Mcr1(int64_t kcr) { return Fixed(Mcr(kcr), 1) + " MCr"; }

// The goods of a share list worth naming, largest first.
std::string SharesText(const std::array<uint8_t, trade_goods::kCount>& shares) {
    std::vector<std::pair<int, int>> named;  // percent, good
    for (int g = 0; g < trade_goods::kCount; ++g) {
        // Rounded half up before the threshold, so a share of 9.6 % counts as 10 and is named,
        // while 9.4 % is dropped.
        const int pct = static_cast<int>(Share(shares[static_cast<size_t>(g)]) * 100 + 0.5);
        if (pct >= 10) named.emplace_back(pct, g);
    }
    // The sort is stable, so goods with equal percentages stay in code order.
    std::stable_sort(named.begin(), named.end(), [](auto a, auto b) { return a.first > b.first; });
    if (named.empty()) return "nothing to speak of";
    std::string out;
    for (const auto& [pct, g] : named)
        out += (out.empty() ? "" : ", ") + std::string(trade_goods::kGoods[static_cast<size_t>(g)].name) + " " +
               std::to_string(pct) + " %";
    return out;
}

}  // namespace

std::optional<size_t> TradeWorldOfColony(const TradeFile& t, int32_t colony) {
    for (size_t i = 0; i < t.worlds.size(); ++i)
        if (t.worlds[i].colony == colony) return i;
    return std::nullopt;
}

std::optional<size_t> TradeWorldOfPlanet(const TradeFile& t, int32_t planet) {
    // The kind is compared too, since a moon may carry the same record number as a planet.
    for (size_t i = 0; i < t.worlds.size(); ++i)
        if (t.worlds[i].world_kind == world_kind::kPlanet && t.worlds[i].world_id == planet) return i;
    return std::nullopt;
}

std::string TradeWorldLabel(const TradeWorldRecord& w) {
    return std::string(w.world_kind == world_kind::kMoon ? "moon " : "planet ") + std::to_string(w.world_id) + " (system " +
           std::to_string(w.system) + ")";
}

std::vector<std::string> TradeLines(const TradeFile& t, size_t world) {
    std::vector<std::string> out;
    // An index outside the table yields no lines at all rather than an error.
    if (world >= t.worlds.size()) return out;
    const TradeWorldRecord& w = t.worlds[world];
    out.push_back("Makes: " + SharesText(w.makes));
    out.push_back("Needs: " + SharesText(w.needs));
    out.push_back("Production: " + Grouped(static_cast<int64_t>(w.production + 0.5f)) + " MCr a year");
    out.push_back("Exports: " + Mcr1(w.exports) + ", imports: " + Mcr1(w.imports) + " a year");
    // This is the stored count; the loop below skips entries whose world is negative or past the
    // table, so fewer rows may follow.
    out.push_back("Partners: " + std::to_string(w.partner_count));
    for (const TradePartnerRecord& p : w.partners)
        if (p.world >= 0 && static_cast<size_t>(p.world) < t.worlds.size())
            out.push_back("  " + TradeWorldLabel(t.worlds[static_cast<size_t>(p.world)]) + ": " + Mcr1(p.volume));
    std::array<int, lane_kind::kCount> lanes{};
    // A lane with both ends in this system counts once. The check on kind keeps the index inside
    // lanes.
    for (const TradeLaneRecord& l : t.lanes)
        if ((l.from == w.system || l.to == w.system) && l.kind < lane_kind::kCount) ++lanes[l.kind];
    out.push_back("Lanes through system " + std::to_string(w.system) + ": " + std::to_string(lanes[lane_kind::kMain]) +
                  " main, " + std::to_string(lanes[lane_kind::kMajor]) + " major, " +
                  std::to_string(lanes[lane_kind::kMinor]) + " minor");
    return out;
}

std::vector<std::string> NoTradeLines(bool outdated) {
    if (outdated)
        return {"The trade was computed before the sector last changed.",
                "Polisium's \"Compute trade\" (or polisium --trade) renews it."};
    return {"No trade computed for this sector.", "Polisium's \"Compute trade\" (or polisium --trade) computes it."};
}

}  // namespace display
