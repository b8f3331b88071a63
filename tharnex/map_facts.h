#pragma once
// What the sector report learns about a sector before it streams the systems: bounds, counts,
// the races with their home systems and the systems colonies hold. Lookups by system number
// are sorted lists walked in step with the stream, so a system costs no hash lookup.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sector/codes.h"
#include "sector/records.h"
#include "sector/star_legend.h"

namespace tharnex {

// What the report shows of a race besides its name and home.
struct RaceFacts {
    uint8_t appearance = 0, tech_level = 0, spatial_age = 0, government = 0;
};

struct RaceHome {
    int64_t planet = -1;
    int64_t system = -1;
};

// (system, race) pairs sorted by system, then race.
using SystemRaces = std::vector<std::pair<int64_t, uint32_t>>;

struct SectorFacts {
    std::vector<RaceFacts> races;
    std::vector<std::string> names;   // of every race, UTF-8
    std::vector<std::string> labels;  // of every race, as RaceLabel gives them
    std::vector<RaceHome> homes;
    SystemRaces homeSystems;    // native races by home system
    SystemRaces heldSystems;    // owners of the colonies in each system (independent ones left out)
    int16_t minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    int64_t systems = 0, stars = 0;
    std::array<int64_t, kChartStarTypes + 1> primaries{};
    std::array<int64_t, planet::kTypeCount + 1> planetTypes{};  // 0: unknown codes
    int64_t planets = 0, moons = 0, belts = 0, rings = 0, colonies = 0;
    std::vector<int16_t> layers;                      // Z values holding systems, ascending
    std::vector<std::array<int16_t, 3>> positions;    // x, y, z of every system of a small sector
};

// Walks a SystemRaces list in step with systems streamed in ascending order.
class SystemRacesCursor {
public:
    explicit SystemRacesCursor(const SystemRaces& list) : list_(list) {}
    // The races listed for `system`; systems must come in ascending order.
    std::pair<const std::pair<int64_t, uint32_t>*, const std::pair<int64_t, uint32_t>*> at(int64_t system) {
        while (at_ < list_.size() && list_[at_].first < system) ++at_;
        size_t end = at_;
        while (end < list_.size() && list_[end].first == system) ++end;
        return {list_.data() + at_, list_.data() + end};
    }

private:
    const SystemRaces& list_;
    size_t at_ = 0;
};

// "Name [12]", or "[12]" for a race without a name.
std::string RaceLabel(const SectorFacts& f, size_t race);
void AppendRaceLabel(std::string& out, const SectorFacts& f, size_t race);

}  // namespace tharnex
