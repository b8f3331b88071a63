/*
 * Finds the shortest chain of jumps between two systems and turns what the user typed into a
 * system number. FindRoute runs an A* search over the index's grid. It can limit the systems in
 * between to those that pass a query, and it can make jumps along trade lanes count for less.
 * LanesOf has to build the lane table before such a search, which then looks up each jump in it.
 * Failures come back as error text in the result, beside an empty hop list or system -1.
 */
#include "locatrix/search/route.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>

#include "display/name_fold.h"
#include "display/texts.h"
#include "locatrix/search/search.h"

namespace locatrix {
namespace {
std::string SystemNotFound(int32_t s) { return "System " + std::to_string(s) + " is not in the sector."; }
}  // namespace

std::string Parsecs(double value) {
    // The bound keeps the cast within int64_t; larger values and infinity go to the two-decimal
    // form.
    if (value == std::floor(value) && std::abs(value) < 1e15) return std::to_string(static_cast<int64_t>(value));
    return display::Fixed(value, 2);
}

namespace {
int64_t LaneKey(int32_t a, int32_t b) {
    // Ordering the pair gives a lane one key in both directions: (7, 3) and (3, 7) both become 3
    // in the high half and 7 in the low.
    if (a > b) std::swap(a, b);
    // Going through uint32_t stops a negative b from sign-extending over the high half.
    return (static_cast<int64_t>(a) << 32) | static_cast<uint32_t>(b);
}
}  // namespace

uint8_t Lanes::between(int32_t a, int32_t b) const {
    const auto it = kind.find(LaneKey(a, b));
    return it == kind.end() ? lane_kind::kTrace : it->second;
}

// Trace lanes are left out because between() already answers kTrace for a missing pair. If a pair
// occurs twice, the later record wins.
Lanes LanesOf(const std::vector<TradeLaneRecord>& lanes) {
    Lanes out;
    for (const TradeLaneRecord& l : lanes)
        if (l.kind > lane_kind::kTrace && l.kind < lane_kind::kCount) out.kind[LaneKey(l.from, l.to)] = l.kind;
    return out;
}

Route FindRoute(const SectorIndex& ix, int32_t from, int32_t to, double jump, const Query* through,
                const Lanes* lanes) {
    if (through) CheckHolds(ix, PartsFor(*through, true));
    Route route;
    const int64_t n = ix.systemCount();
    if (from < 0 || from >= n) return route.error = SystemNotFound(from), route;
    if (to < 0 || to >= n) return route.error = SystemNotFound(to), route;
    // Written as !(jump > 0) so that NaN is refused too.
    if (!(jump > 0) || !std::isfinite(jump)) return route.error = "The jump must be more than 0 parsecs.", route;

    const auto at = [&](int32_t s) { return static_cast<size_t>(s); };
    auto distance = [&](int32_t a, int32_t b) {
        const double dx = ix.x[at(a)] - ix.x[at(b)], dy = ix.y[at(a)] - ix.y[at(b)], dz = ix.z[at(a)] - ix.z[at(b)];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    // A*: the straight line to the goal, at the cheapest lane's weight, never overestimates what
    // is left.
    const double cheapest = lanes ? kLaneWeight[lane_kind::kMain] : 1.0;
    auto estimate = [&](int32_t s) { return distance(s, to) * cheapest; };
    auto weight = [&](int32_t a, int32_t b) { return lanes ? kLaneWeight[lanes->between(a, b)] : 1.0; };
    constexpr double kUnseen = std::numeric_limits<double>::infinity();
    std::vector<double> best(static_cast<size_t>(n), kUnseen);
    std::vector<double> travelled(lanes ? static_cast<size_t>(n) : 0, 0);  // parsecs, when best is weighted
    std::vector<int32_t> parent(static_cast<size_t>(n), -1);
    // Query results are kept per system, so each is tested at most once, and only when a cheaper
    // way into it turns up.
    std::vector<int8_t> allowed(through ? static_cast<size_t>(n) : 0, -1);  // -1 not yet tested
    const std::optional<Plan> plan = through ? std::optional<Plan>(*through) : std::nullopt;
    auto passable = [&](int32_t s) {
        if (!through || s == to) return true;
        int8_t& a = allowed[at(s)];
        if (a < 0) a = SystemPasses(ix, *plan, s) ? 1 : 0;
        return a == 1;
    };
    using Entry = std::pair<double, int32_t>;  // estimated total, system
    // std::greater puts the lowest estimated total on top.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    best[at(from)] = 0;
    open.emplace(estimate(from), from);
    while (!open.empty()) {
        const auto [guess, s] = open.top();
        open.pop();
        // The queue cannot lower an entry, so an improved system is pushed again and its older,
        // dearer entry is dropped here. The tolerance absorbs rounding from adding and subtracting
        // the estimate.
        if (guess - estimate(s) > best[at(s)] + 1e-9) continue;  // a stale entry
        ++route.visited;
        // Stopping when the goal is taken out, not when it is first reached, leaves time for a
        // cheaper way to replace the first one found.
        if (s == to) break;
        ix.grid.forEachWithin(ix.x.data(), ix.y.data(), ix.z.data(), ix.x[at(s)], ix.y[at(s)], ix.z[at(s)], jump,
                              [&](int32_t next, double d2) {
                                  // With lanes, 6 parsecs along a main lane cost 6 * 0.5 = 3 and
                                  // beat a 4-parsec jump without a lane.
                                  const double g = best[at(s)] + std::sqrt(d2) * weight(s, next);
                                  if (next == s || g >= best[at(next)] || !passable(next)) return;
                                  best[at(next)] = g;
                                  parent[at(next)] = s;
                                  if (lanes) travelled[at(next)] = travelled[at(s)] + std::sqrt(d2);
                                  open.emplace(g + estimate(next), next);
                              });
    }
    if (best[at(to)] == kUnseen) {
        route.error = "No route from system " + std::to_string(from) + " to system " + std::to_string(to) +
                      " with jumps of at most " + Parsecs(jump) + " parsecs" +
                      (through ? " through systems that match the query." : ".");
        return route;
    }
    // The walk ends at the start, whose parent stays -1 because no cost is below its 0. Totals are
    // real parsecs even when the search compared weighted ones.
    for (int32_t s = to; s != -1; s = parent[at(s)]) route.hops.push_back(Hop{s, 0, lanes ? travelled[at(s)] : best[at(s)]});
    std::reverse(route.hops.begin(), route.hops.end());
    for (size_t i = 1; i < route.hops.size(); ++i) {
        route.hops[i].jump = route.hops[i].total - route.hops[i - 1].total;
        if (lanes) route.hops[i].lane = lanes->between(route.hops[i - 1].system, route.hops[i].system);
    }
    return route;
}

SystemChoice ChooseSystem(const SectorIndex& ix, const std::string& text) {
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be a number: "12a" is looked up as a name, while "-1" is refused as a
    // record number.
    if (ec == std::errc() && end == text.data() + text.size()) {
        if (n >= 0 && n < ix.systemCount()) return {static_cast<int32_t>(n), ""};
        return {-1, fmt::format("there is no system {} in the sector", text)};
    }
    display::NamePick pick(text);
    for (const auto& [s, name] : ix.systemNames) pick.offer(s, name);
    if (const auto chosen = pick.chosen()) return {static_cast<int32_t>(*chosen), ""};
    std::vector<int64_t> best = pick.best();
    if (best.empty()) return {-1, fmt::format("there is no system \"{}\" in the sector", text)};
    // Record order decides which five candidates the message lists.
    std::sort(best.begin(), best.end());
    std::string some;
    for (size_t i = 0; i < best.size() && i < 5; ++i) some += fmt::format("{}{} {}", i ? ", " : "", best[i], ix.systemName(static_cast<int32_t>(best[i])));
    if (best.size() > 5) some += ", ...";
    return {-1, fmt::format("\"{}\" names {} systems ({}): give more of the name or a record number", text,
                            best.size(), some)};
}

}  // namespace locatrix
