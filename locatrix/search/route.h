#pragma once
// The shortest route between two systems in jumps of at most J parsecs, optionally only
// through systems that pass a query.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "locatrix/search/index.h"
#include "locatrix/search/query.h"

namespace locatrix {

struct Hop {
    int32_t system = 0;
    double jump = 0;   // parsecs from the previous hop (0 for the start)
    double total = 0;  // parsecs from the start
    uint8_t lane = 0;  // lane_kind of the jump here, when the route was asked to prefer lanes
};

struct Route {
    std::vector<Hop> hops;  // start first; empty when there is no route
    std::string error;      // why there is none
    int64_t visited = 0;    // systems the search settled, for the benchmark
};

// The trade lanes a route may prefer. A jump along a lane counts as its length times the
// weight of the lane's class, so a route takes a lane that is not much longer than the shortest
// way: up to twice as long along a main lane.
inline constexpr std::array<double, lane_kind::kCount> kLaneWeight = {1.0, 0.8, 0.65, 0.5};  // trace .. main
struct Lanes {
    std::unordered_map<int64_t, uint8_t> kind;  // LaneKey(from, to) -> lane_kind
    uint8_t between(int32_t a, int32_t b) const;  // lane_kind::kTrace when none
};
Lanes LanesOf(const std::vector<TradeLaneRecord>& lanes);

// Shortest by total distance, or with `lanes` by distance weighted along them. `through`, when given, must pass every system between the two
// ends (the ends themselves are the user's choice and always allowed).
Route FindRoute(const SectorIndex& ix, int32_t from, int32_t to, double jump, const Query* through = nullptr,
                const Lanes* lanes = nullptr);

// A route's end as the user wrote it: a record number, or a system's name whatever its case and
// accents, a unique start of a name being enough. error says why no system was chosen.
struct SystemChoice {
    int32_t system = -1;
    std::string error;
};
SystemChoice ChooseSystem(const SectorIndex& ix, const std::string& text);

// "3" for whole numbers, "2.50" otherwise.
std::string Parsecs(double value);

}  // namespace locatrix
