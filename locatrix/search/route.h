#pragma once
// The shortest route between two systems in jumps of at most J parsecs, optionally only
// through systems that pass a query.
#include <cstdint>
#include <string>
#include <vector>

#include "locatrix/search/index.h"
#include "locatrix/search/query.h"

namespace locatrix {

struct Hop {
    int32_t system = 0;
    double jump = 0;   // parsecs from the previous hop (0 for the start)
    double total = 0;  // parsecs from the start
};

struct Route {
    std::vector<Hop> hops;  // start first; empty when there is no route
    std::string error;      // why there is none
    int64_t visited = 0;    // systems the search settled, for the benchmark
};

// Shortest by total distance. `through`, when given, must pass every system between the two
// ends (the ends themselves are the user's choice and always allowed).
Route FindRoute(const SectorIndex& ix, int32_t from, int32_t to, double jump, const Query* through = nullptr);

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
