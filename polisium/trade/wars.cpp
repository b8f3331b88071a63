/*
 * Finds the wars raging in a year of a chronicle and lays them over the trade inputs: the relation
 * of the sides becomes war, and systems captured in those wars are closed. WarsOfYear goes over
 * the events twice, first for the wars still open, then for the captures in them.
 */
#include "polisium/trade/wars.h"

#include <algorithm>
#include <map>

namespace polisium::trade {

WarsAt WarsOfYear(const Chronicle& chronicle, int32_t year) {
    using Sides = std::pair<uint16_t, uint16_t>;
    auto sidesOf = [](const Event& e) { return Sides{std::min(e.race, e.other), std::max(e.race, e.other)}; };
    std::map<Sides, int32_t> raging;  // sides -> the year the war began
    for (const Event& e : chronicle.events) {
        if (e.year > year) continue;
        // Events are taken in their order, so a war ended and declared anew counts from its last
        // declaration.
        if (e.kind == EventKind::kWarDeclared) raging[sidesOf(e)] = e.year;
        if (e.kind == EventKind::kWarEnded) raging.erase(sidesOf(e));
    }
    WarsAt w;
    for (const auto& [sides, since] : raging) w.sides.push_back(sides);
    for (const Event& e : chronicle.events) {
        if (e.kind != EventKind::kColonyCaptured || e.year > year || e.system < 0) continue;
        const auto war = raging.find(sidesOf(e));
        // For a war declared in 210, a capture in 210 counts and one in 205 does not.
        if (war != raging.end() && e.year >= war->second) w.contested.push_back(e.system);
    }
    std::sort(w.contested.begin(), w.contested.end());
    w.contested.erase(std::unique(w.contested.begin(), w.contested.end()), w.contested.end());
    return w;
}

void ApplyWars(const WarsAt& wars, TradeInputs& in, TradeParameters& p) {
    for (const auto& [a, b] : wars.sides) in.relations[RelationKey(a, b)] = relation::kWar;
    p.closed.insert(p.closed.end(), wars.contested.begin(), wars.contested.end());
}

}  // namespace polisium::trade
