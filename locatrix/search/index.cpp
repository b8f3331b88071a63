#include "locatrix/search/index.h"

#include <thread>

#include "locatrix/search/world_verdicts.h"
#include "sector/codes.h"
#include "sector/record_access.h"
#include "sector/text.h"

namespace locatrix {
namespace {

void ReadSystems(const std::string& base, SectorIndex& ix) {
    RecordStream<SystemRecord> in(base + SystemRecord::kExtension, true);
    const auto n = static_cast<size_t>(in.count());
    ix.x.reserve(n), ix.y.reserve(n), ix.z.reserve(n);
    ix.starType.reserve(n), ix.starSubclass.reserve(n), ix.starCount.reserve(n);
    SystemRecord s;
    while (in.next(s)) {
        ix.x.push_back(s.x), ix.y.push_back(s.y), ix.z.push_back(s.z);
        // Only the stars present count; the record keeps rolled types of absent companions.
        std::array<uint8_t, 3> types{};
        for (int i = 0; i < std::min<int>(s.star_count, kMaxStars); ++i) types[i] = s.star_type[i];
        ix.starType.push_back(types);
        ix.starSubclass.push_back(s.star_subclass);
        ix.starCount.push_back(s.star_count);
        if (!s.name.empty()) ix.systemNames.emplace(static_cast<int32_t>(in.index()), Cp1252ToUtf8(s.name));
    }
}

template <typename R>
void AddWorld(WorldColumns& w, const R& r, int32_t owner, uint8_t type) {
    const WorldVerdict v = VerdictOf(r);
    w.owner.push_back(owner);
    w.type.push_back(type);
    w.atmosphere.push_back(r.atmosphere);
    w.composition.push_back(r.atmosphere_comp);
    w.water_pct.push_back(r.water_pct);
    w.flags.push_back(r.flags);
    w.temperature.push_back(r.temperature);
    w.gravity.push_back(v.gravity);
    w.air.push_back(v.air);
    w.habitable.push_back(v.habitable ? 1 : 0);
}

template <typename R>
void Reserve(WorldColumns& w, size_t n, bool planets) {
    w.owner.reserve(n), w.type.reserve(n), w.atmosphere.reserve(n), w.composition.reserve(n);
    w.water_pct.reserve(n), w.flags.reserve(n), w.temperature.reserve(n), w.gravity.reserve(n);
    w.air.reserve(n), w.habitable.reserve(n);
    if (planets) w.characteristics.reserve(n), w.race.reserve(n);
}

void ReadPlanets(const std::string& base, WorldColumns& w) {
    RecordStream<PlanetRecord> in(base + PlanetRecord::kExtension);
    Reserve<PlanetRecord>(w, static_cast<size_t>(in.count()), true);
    PlanetRecord p;
    while (in.next(p)) {
        AddWorld(w, p, p.system_id, p.planet_type);
        w.characteristics.push_back(p.characteristics);
        w.race.push_back(HasNativeRace(p.characteristics) ? p.alien_id : -1);
        if (!p.name.empty()) w.names.emplace(static_cast<int32_t>(in.index()), Cp1252ToUtf8(p.name));
    }
}

void ReadMoons(const std::string& base, WorldColumns& w) {
    RecordStream<MoonRecord> in(base + MoonRecord::kExtension);
    Reserve<MoonRecord>(w, static_cast<size_t>(in.count()), false);
    MoonRecord m;
    while (in.next(m)) {
        AddWorld(w, m, m.planet_id, m.moon_type);
        if (!m.name.empty()) w.names.emplace(static_cast<int32_t>(in.index()), Cp1252ToUtf8(m.name));
    }
}

// Groups children by parent. The generator writes them together in parent order, so the
// usual result is plain ranges with no order array.
Children Group(const std::vector<int32_t>& parentOf, int64_t parents) {
    Children c;
    c.begin.assign(static_cast<size_t>(parents) + 1, 0);
    bool sorted = true;
    int32_t last = -1;
    for (int32_t p : parentOf) {
        if (p < 0 || p >= parents) continue;  // a broken link: the child belongs to nothing
        ++c.begin[static_cast<size_t>(p) + 1];
        if (p < last) sorted = false;
        last = p;
    }
    for (size_t i = 0; i < static_cast<size_t>(parents); ++i) c.begin[i + 1] += c.begin[i];
    const bool allLinked = c.begin.back() == static_cast<int64_t>(parentOf.size());
    if (sorted && allLinked) return c;
    c.order.resize(static_cast<size_t>(c.begin.back()));
    std::vector<int64_t> next(c.begin.begin(), c.begin.end() - 1);
    for (size_t k = 0; k < parentOf.size(); ++k) {
        const int32_t p = parentOf[k];
        if (p < 0 || p >= parents) continue;
        c.order[static_cast<size_t>(next[static_cast<size_t>(p)]++)] = static_cast<int32_t>(k);
    }
    return c;
}

}  // namespace

int32_t SectorIndex::systemOfPlanet(int64_t planet) const {
    if (planet < 0 || planet >= planets.size()) return -1;
    const int32_t s = planets.owner[static_cast<size_t>(planet)];
    return s >= 0 && s < systemCount() ? s : -1;
}

int32_t SectorIndex::systemOfMoon(int64_t moon) const {
    if (moon < 0 || moon >= moons.size()) return -1;
    return systemOfPlanet(moons.owner[static_cast<size_t>(moon)]);
}

std::string SectorIndex::systemName(int32_t system) const {
    const auto it = systemNames.find(system);
    return it == systemNames.end() ? std::string() : it->second;
}

SectorIndex OpenSectorIndex(const std::string& base) {
    SectorIndex ix;
    ix.base = base;
    // The moons are the largest file: read them beside the rest.
    std::exception_ptr moonError;
    std::thread moons([&] {
        try {
            ReadMoons(base, ix.moons);
        } catch (...) {
            moonError = std::current_exception();
        }
    });
    try {
        ReadSystems(base, ix);
        ReadPlanets(base, ix.planets);
    } catch (...) {
        moons.join();
        throw;
    }
    moons.join();
    if (moonError) std::rethrow_exception(moonError);

    ix.planetsOf = Group(ix.planets.owner, ix.systemCount());
    ix.moonsOf = Group(ix.moons.owner, ix.planets.size());
    ix.grid = BuildGrid(ix.x, ix.y, ix.z);

    RecordStream<AlienRecord> races(base + AlienRecord::kExtension);
    AlienRecord a;
    while (races.next(a)) {
        a.name = Cp1252ToUtf8(a.name);
        const int32_t home = ix.systemOfPlanet(HomePlanet(a));
        if (home >= 0) ix.racesInSystem.emplace(home, static_cast<int32_t>(ix.races.size()));
        ix.raceSystem.push_back(home);
        ix.races.push_back(std::move(a));
    }
    RecordStream<ColonyRecord> colonies(base + ColonyRecord::kExtension);
    ColonyRecord c;
    while (colonies.next(c)) {
        const auto n = static_cast<int32_t>(ix.colonies.size());
        ix.coloniesOnWorld.emplace(WorldKey(c.world_kind == world_kind::kMoon, c.world_id), n);
        ix.colonies.push_back(c);
    }
    return ix;
}

}  // namespace locatrix
