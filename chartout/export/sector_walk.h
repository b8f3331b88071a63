#pragma once
// Walks a sector one system at a time, with its planets and moons, in .sun order, reading
// each file forward in blocks so memory stays flat whatever the sector's size.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sector/block_reader.h"
#include "chartout/export/options.h"
#include "sector/records.h"

struct MoonUnit {
    int64_t id;
    MoonRecord rec;
};

struct PlanetUnit {
    int64_t id;
    int star;   // 1..3
    int orbit;  // 1..18, counted over the star's planets and belts
    PlanetRecord rec;
    std::vector<MoonUnit> moons;
};

struct SystemUnit {
    int64_t id;
    SystemRecord rec;
    std::vector<PlanetUnit> planets;
    int stars() const;  // star_count cut to 1..3
};

// Types 15..18 are belts, 19 a ring.
inline bool IsBelt(int type) { return type >= 15 && type <= 18; }
inline bool IsRing(int type) { return type == 19; }

class SectorWalk {
public:
    SectorWalk(const std::string& base, const Region& region, bool planets, bool moons);
    int64_t systemCount() const { return sun_.count(); }
    int64_t position() const { return next_; }  // systems looked at so far
    // The next system inside the region; false at the end.
    bool next(SystemUnit& out);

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
