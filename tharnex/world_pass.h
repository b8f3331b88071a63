#pragma once
// The history's reading of a sector: the races' home planets, the systems within each race's
// reach and one pass over .pln and .mon on two threads that keeps every race's best worlds.
// The turn-by-turn run (history_run.cpp) settles from what it gathers.
#include <cstdint>
#include <string>
#include <vector>

#include "sector/records.h"
#include "tharnex/colony_score.h"
#include "tharnex/history.h"
#include "tharnex/spatial_index.h"

namespace tharnex {

inline constexpr int kSystemGridCell = 4;  // parsecs: the systems are dense, so are their cells
inline constexpr size_t kRaceLimit = ColonyRecord::kIndependent;  // race numbers a colony can name

struct RaceInfo {
    bool placed = false;       // home planet and system found
    int64_t homePlanet = -1;
    int32_t homeSystem = -1;
    Point home;
    WorldFacts homeFacts;
    double reach = 0;   // full reach, parsecs
    int wanted = 0;     // at the history's pace
};

struct Option {  // laid out small: both threads of the pass keep every race's best
    double score = 0;
    int64_t world = 0;
    uint32_t system = 0;
    float distance = 0;  // parsecs, as the candidates hold it
    // What settling asks of the world's facts.
    uint16_t resources = 0;
    uint8_t type = 0;
    uint8_t kind = world_kind::kPlanet;  // world_kind, or kTaken once another race settled it
    static constexpr uint8_t kTaken = 0;
    bool habitable = false, curiosity = false, semi_intelligent = false;
    WorldFacts facts() const {
        WorldFacts w;
        w.type = type;
        w.resources = resources;
        w.curiosity = curiosity;
        w.semi_intelligent = semi_intelligent;
        return w;
    }
};
// Best first: higher score, then planets before moons, then lower world numbers. A strict
// order, so a race's best options are the same whatever order they were offered in.
struct WorseFirst {
    bool operator()(const Option& a, const Option& b) const {
        if (a.score != b.score) return a.score > b.score;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.world < b.world;
    }
};
// A race's best options so far, the worst of them on top (a heap under WorseFirst).
using OptionHeap = std::vector<Option>;

// The races' home planets, as far as they can be read: numbers ascending, records beside them.
struct HomePlanets {
    std::vector<int64_t> numbers;
    struct Home {  // what placing a race needs of its home planet
        bool read = false, taken = false;
        int32_t system = -1;
        WorldFacts facts;
    };
    std::vector<Home> found;
    Home& of(int64_t planet) {
        return found[static_cast<size_t>(std::lower_bound(numbers.begin(), numbers.end(), planet) - numbers.begin())];
    }
};

// The races' home planets, numbers ascending, before they are read.
HomePlanets ListHomePlanets(const std::vector<AlienRecord>& races);
// Reads the home planets numbered h.numbers[first, last), in file order, together: a read per
// race would cost a system call each.
void ReadHomePlanets(HomePlanets& h, size_t first, size_t last, const std::string& base);

// The systems' coordinates, in record order.
std::vector<Point> ReadSystemPositions(const std::string& base);

// Candidate systems of every race, grouped by system: candStart[s] .. candStart[s+1] index
// candRace (the races) and candDistance.
struct Candidates {
    std::vector<uint32_t> start;
    std::vector<uint32_t> race;
    std::vector<float> distance;
    std::pair<uint32_t, uint32_t> of(int64_t system) const {
        if (system < 0 || static_cast<size_t>(system) + 1 >= start.size()) return {0, 0};
        return {start[static_cast<size_t>(system)], start[static_cast<size_t>(system) + 1]};
    }
};

Candidates FindCandidates(const std::vector<RaceInfo>& info, const std::vector<Point>& systems, const SpatialGrid& grid);

struct MarkedPlanet {
    int64_t planet;
    History::PlanetMarks marks;
};

struct GatherResult {
    std::vector<MarkedPlanet> markedPlanets;
    std::vector<int64_t> markedMoons;
    int64_t planets = 0, moons = 0;
};

// Reads .pln and .mon once on two threads: each race's best worlds within its full reach, best
// first, and the worlds that carry a colony mark now. The threads' best are merged (see
// WorseFirst: the result does not depend on which thread saw which world).
GatherResult GatherOptions(const std::string& base, const std::vector<RaceInfo>& info, const Candidates& cand,
                           std::vector<std::vector<Option>>& best);

}  // namespace tharnex
