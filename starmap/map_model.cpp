/*
 * Reads the sector's record files into a SectorMap of systems, home systems, colonies and trade
 * lanes, and also gives a line of text for a system and a colour for a race. LoadSystems() has to
 * run first: homes and colonies are checked against the number of systems loaded, and with none
 * loaded every one of them would be dropped. A system's record number is also its position in
 * map.systems, so the records are kept in file order and none is skipped.
 */
#include "starmap/map_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "sector/codes.h"
#include "sector/record_access.h"
#include "sector/sector_files.h"
#include "sector/tables.h"
#include "sector/trade_file.h"
#include "sector/text.h"

namespace {

// The first system sets the bounds outright; otherwise the box would also take in whatever values
// the fields held before.
void Extend(SectorMap& map, const MapSystem& s, bool first) {
    if (first) {
        map.minX = map.maxX = s.x;
        map.minY = map.maxY = s.y;
        map.minZ = map.maxZ = s.z;
        return;
    }
    map.minX = std::min(map.minX, s.x), map.maxX = std::max(map.maxX, s.x);
    map.minY = std::min(map.minY, s.y), map.maxY = std::max(map.maxY, s.y);
    map.minZ = std::min(map.minZ, s.z), map.maxZ = std::max(map.maxZ, s.z);
}

void LoadSystems(const std::string& base, SectorMap& map) {
    RecordStream<SystemRecord> sun(base + ext::Sun);
    map.systems.reserve(static_cast<size_t>(sun.count()));
    SystemRecord s;
    while (sun.next(s)) {
        MapSystem p;
        p.x = s.x, p.y = s.y, p.z = s.z;
        p.type = s.star_type[0];
        // Held to at least one star, whatever the record says; the type above is that of the first
        // star only.
        p.stars = static_cast<uint8_t>(std::clamp<int>(s.star_count, 1, kMaxStars));
        // Has to come before push_back(), since an empty list is what marks the first system.
        Extend(map, p, map.systems.empty());
        map.systems.push_back(p);
    }
}

// Follows a planet to its system. A planet that cannot be read, or one naming a system outside the
// map, gives -1, and the callers leave that entry out.
int32_t SystemOfPlanet(RecordReader<PlanetRecord>& pln, int64_t planet, size_t systems) {
    const auto p = pln.read(planet);
    if (!p || p->system_id < 0 || static_cast<size_t>(p->system_id) >= systems) return -1;
    return p->system_id;
}

void LoadHomes(const std::string& base, SectorMap& map) {
    RecordStream<AlienRecord> aln(base + ext::Aln);
    RecordReader<PlanetRecord> pln(base + ext::Pln);
    AlienRecord a;
    while (aln.next(a)) {
        const int32_t system = SystemOfPlanet(pln, HomePlanet(a), map.systems.size());
        if (system >= 0) map.homes.push_back(system);
    }
    // Two races may have their homes in one system, which is kept once. unique() removes only
    // equal neighbours, so the sort has to come first.
    std::sort(map.homes.begin(), map.homes.end());
    map.homes.erase(std::unique(map.homes.begin(), map.homes.end()), map.homes.end());
}

void LoadColonies(const std::string& base, SectorMap& map) {
    RecordStream<ColonyRecord> col(base + ext::Col);
    RecordReader<PlanetRecord> pln(base + ext::Pln);
    RecordReader<MoonRecord> mon(base + ext::Mon);
    ColonyRecord c;
    while (col.next(c)) {
        // A moon colony takes one step more than one on a planet: moon, planet, system. Every
        // colony found adds its own entry, so a system can appear several times, also for the same
        // race.
        int64_t planet = -1;
        if (c.world_kind == world_kind::kPlanet) {
            planet = c.world_id;
        } else if (c.world_kind == world_kind::kMoon) {
            if (const auto m = mon.read(c.world_id)) planet = m->planet_id;
        }
        const int32_t system = SystemOfPlanet(pln, planet, map.systems.size());
        if (system >= 0) map.colonies.push_back({system, c.race_id});
    }
}

}  // namespace

std::vector<MapLane> LoadMapLanes(const std::string& base) {
    std::vector<MapLane> lanes;
    try {
        const auto trade = ReadTradeFile(base);
        // Lanes of another state of the sector would lead nowhere it now has.
        if (!trade || !TradeIsCurrent(*trade, CountRecords(base))) return lanes;
        // Lanes below the minor kind are left out.
        for (const TradeLaneRecord& l : trade->lanes)
            if (l.kind >= lane_kind::kMinor) lanes.push_back({l.from, l.to, l.kind});
    } catch (const IoError&) {
        lanes.clear();  // a damaged trade file draws no lanes; the map is still the map
    }
    return lanes;
}

SectorMap LoadSectorMap(const std::string& base) {
    SectorMap map;
    LoadSystems(base, map);
    LoadHomes(base, map);
    LoadColonies(base, map);
    map.lanes = LoadMapLanes(base);
    return map;
}

// Opens the file on each call and reads one record. The planets of all the stars are added up,
// giving for example "System 12 Vega  (3, -4, 10)  G2 V + M3 V  9 planets"; a record that cannot
// be read gives an empty text.
std::string DescribeSystem(const std::string& base, int32_t system) {
    RecordReader<SystemRecord> sun(base + ext::Sun);
    const auto s = sun.read(system);
    if (!s) return {};
    std::string stars;
    int planets = 0;
    const int count = std::clamp<int>(s->star_count, 1, kMaxStars);
    for (int i = 0; i < count; ++i) {
        const std::string t = StarText(s->star_type[static_cast<size_t>(i)], s->star_subclass[static_cast<size_t>(i)]);
        stars += (i ? " + " : "") + (t.empty() ? std::string("?") : t);
        planets += s->planet_count[static_cast<size_t>(i)];
    }
    const std::string name = Cp1252ToUtf8(s->name);
    return fmt::format("System {}{}  ({}, {}, {})  {}  {} planet{}", system, name.empty() ? "" : " " + name, s->x,
                       s->y, s->z, stars, planets, planets == 1 ? "" : "s");
}

ChartColour RaceColour(int race) {
    // Golden-angle steps keep neighbouring race numbers far apart on the wheel.
    const double hue = std::fmod(race * 137.508, 360.0) / 60.0;
    const double x = 1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
    }
    // Maps 0..1 to 80..255, which fits a byte and keeps every colour from going very dark.
    auto channel = [](double v) { return static_cast<uint8_t>(std::lround(80 + 175 * v)); };
    return {channel(r), channel(g), channel(b)};
}
