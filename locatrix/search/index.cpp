#include "locatrix/search/index.h"

#include <thread>

#include "locatrix/search/world_verdicts.h"
#include "sector/block_reader.h"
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

void Resize(WorldColumns& w, size_t n, bool planets) {
    w.owner.resize(n), w.type.resize(n), w.atmosphere.resize(n), w.composition.resize(n);
    w.water_pct.resize(n), w.flags.resize(n), w.temperature.resize(n), w.gravity.resize(n);
    w.air.resize(n), w.habitable.resize(n);
    if (planets) w.characteristics.resize(n), w.race.resize(n);
}

template <typename R>
void Put(WorldColumns& w, size_t k, const R& r, int32_t owner, uint8_t type, bool verdicts) {
    const WorldVerdict v = verdicts ? VerdictOf(r) : WorldVerdict{};
    w.owner[k] = owner;
    w.type[k] = type;
    w.atmosphere[k] = r.atmosphere;
    w.composition[k] = r.atmosphere_comp;
    w.water_pct[k] = r.water_pct;
    w.flags[k] = r.flags;
    w.temperature[k] = r.temperature;
    w.gravity[k] = v.gravity;
    w.air[k] = v.air;
    w.habitable[k] = v.habitable ? 1 : 0;
}

using Names = std::vector<std::pair<int32_t, std::string>>;

void Put(WorldColumns& w, size_t k, const PlanetRecord& p, Names& names, bool verdicts) {
    Put(w, k, p, p.system_id, p.planet_type, verdicts);
    w.characteristics[k] = p.characteristics;
    w.race[k] = HasNativeRace(p.characteristics) ? p.alien_id : -1;
    if (!p.name.empty()) names.emplace_back(static_cast<int32_t>(k), Cp1252ToUtf8(p.name));
}

void Put(WorldColumns& w, size_t k, const MoonRecord& m, Names& names, bool verdicts) {
    Put(w, k, m, m.planet_id, m.moon_type, verdicts);
    if (!m.name.empty()) names.emplace_back(static_cast<int32_t>(k), Cp1252ToUtf8(m.name));
}

// Records from .. to-1 of a world file into columns already sized for them.
template <typename R>
void ReadWorlds(const std::string& path, int64_t from, int64_t to, WorldColumns& w, Names& names, bool verdicts) {
    BlockReader<R> in(path, 16384);
    for (int64_t k = from; k < to; ++k) {
        const std::optional<R> r = in.at(k);
        if (!r) break;  // the file shrank under us: the rest stays zero
        Put(w, static_cast<size_t>(k), *r, names, verdicts);
    }
}

// Groups children by parent. The generator writes them together in parent order, so the
// usual result is plain ranges with no order array.
Children Group(const BigVector<int32_t>& parentOf, int64_t parents) {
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

SectorIndex OpenSectorIndex(const std::string& base, IndexParts parts) {
    SectorIndex ix;
    ix.base = base;
    const std::string pln = base + PlanetRecord::kExtension, mon = base + MoonRecord::kExtension;
    const int64_t planets = BlockReader<PlanetRecord>(pln, 1).count();
    const int64_t moons = parts.moons ? BlockReader<MoonRecord>(mon, 1).count() : 0;
    Resize(ix.planets, static_cast<size_t>(planets), true);
    Resize(ix.moons, static_cast<size_t>(moons), false);
    // Two threads take half of the planets and half of the moons each while this one reads
    // the systems.
    Names planetNames[2], moonNames[2];
    std::exception_ptr errors[2];
    std::thread helpers[2];
    for (int t = 0; t < 2; ++t) {
        helpers[t] = std::thread([&, t] {
            try {
                ReadWorlds<PlanetRecord>(pln, t * planets / 2, (t + 1) * planets / 2, ix.planets, planetNames[t],
                                         parts.verdicts);
                ReadWorlds<MoonRecord>(mon, t * moons / 2, (t + 1) * moons / 2, ix.moons, moonNames[t], parts.verdicts);
            } catch (...) {
                errors[t] = std::current_exception();
            }
        });
    }
    try {
        ReadSystems(base, ix);
    } catch (...) {
        for (auto& h : helpers) h.join();
        throw;
    }
    for (auto& h : helpers) h.join();
    for (const auto& e : errors)
        if (e) std::rethrow_exception(e);
    for (auto& part : planetNames)
        for (auto& [k, name] : part) ix.planets.names.emplace(k, std::move(name));
    for (auto& part : moonNames)
        for (auto& [k, name] : part) ix.moons.names.emplace(k, std::move(name));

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
