#pragma once
// Walks a sector one system at a time, with its planets and moons, in .sun order, reading
// each file forward in blocks so memory stays flat whatever the sector's size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chartout/export/options.h"
#include "sector/block_reader.h"
#include "sector/codes.h"
#include "sector/records.h"

namespace chartout {

// A system as the exporters see it: its records with their record numbers, each planet with the
// star it circles, its orbit number and its moons. (sector/system_unit.h's unit is the other
// shape: records for an append, linked within the unit.)
struct WalkedMoon {
    int64_t id;
    MoonRecord rec;
};

struct WalkedPlanet {
    int64_t id;
    int star;   // 1..3
    int orbit;  // 1..18, counted over the star's planets and belts
    PlanetRecord rec;
    std::vector<WalkedMoon> moons;
};

struct WalkedSystem {
    int64_t id;
    SystemRecord rec;
    std::vector<WalkedPlanet> planets;
    int stars() const;  // star_count cut to 1..3
};

class SectorWalk {
public:
    SectorWalk(const std::string& base, const Region& region, bool planets, bool moons);
    int64_t systemCount() const { return sun_.count(); }
    int64_t position() const { return next_; }  // systems looked at so far
    // The next system inside the region; false at the end.
    bool next(WalkedSystem& out);

private:
    Region region_;
    bool planets_, moons_;
    BlockReader<SystemRecord> sun_;
    BlockReader<PlanetRecord> pln_;
    BlockReader<MoonRecord> mon_;
    int64_t next_ = 0;
};

// Scattered lookups (a race's home world, a colony's world) through small windows.
class SectorLookup {
public:
    explicit SectorLookup(const std::string& base);
    std::optional<PlanetRecord> planet(int64_t id) { return pln_.at(id); }
    std::optional<MoonRecord> moon(int64_t id) { return mon_.at(id); }
    std::optional<SystemRecord> system(int64_t id) { return sun_.at(id); }
    // The system a planet belongs to, when the planet and its system exist.
    std::optional<int64_t> systemOfPlanet(int64_t planetId);
    std::optional<int64_t> systemOfMoon(int64_t moonId);
    // True when the system exists and lies in the region.
    bool inRegion(int64_t systemId, const Region& region);

private:
    BlockReader<SystemRecord> sun_;
    BlockReader<PlanetRecord> pln_;
    BlockReader<MoonRecord> mon_;
};

}  // namespace chartout
