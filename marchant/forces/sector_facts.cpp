/*
 * Loads a sector's races, colonies, contacts and empires whole, then works out where each colony
 * and home world lies. Every stage of that search gathers the record numbers it needs into a
 * sorted list, visits those records and keeps the results in arrays parallel to the list. The next
 * stage takes its numbers from those arrays, so the stages cannot change places. A link that leads
 * nowhere leaves the default place or gravity standing. The chronicle's wars are added at the end
 * and depend on none of this.
 */
#include "marchant/forces/sector_facts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "sector/block_file.h"
#include "sector/chronicle.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "tharnex/colony_rules.h"
#include "tharnex/sector_access.h"

namespace marchant {
namespace {

std::vector<int64_t> SortedUnique(std::vector<int64_t> v) {
    // std::unique drops only neighbouring repeats, so the sort has to come first; IndexOf's binary
    // search relies on the same order.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Visits the records of `numbers` (ascending) in the file; a missing file visits none.
template <typename Visit>
void VisitRecords(const std::string& path, size_t size, const std::vector<int64_t>& numbers, Visit&& visit) {
    std::optional<BlockFile> file;
    try {
        file.emplace(path, false);
    } catch (const IoError&) {
        return;
    }
    tharnex::SortedRecordReads reads(*file, size);
    reads.visit(numbers, visit);
}

// Looks a number up in a sorted list; -1 when absent.
int64_t IndexOf(const std::vector<int64_t>& sorted, int64_t n) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), n);
    return it != sorted.end() && *it == n ? it - sorted.begin() : -1;
}

// A damaged chronicle leaves the wars to the contacts.
void ReadChronicleWars(const std::string& base, SectorFacts& f) {
    Chronicle c;
    try {
        c = ReadChronicle(base);
    } catch (const IoError&) {
        return;
    }
    const int32_t present = c.calendar.present_year;
    for (size_t i = 0; i < c.events.size(); ++i) {
        const Event& e = c.events[i];
        if (e.kind != EventKind::kWarDeclared || e.race == kNoRace || e.other == kNoRace) continue;
        // Years count back from the present: with the present at 3000, a war declared in 2950
        // starts at -50. Dates after the present are held at 0, and the end stays 0 unless a later
        // event closes the war.
        SectorFacts::War w{e.race, e.other, std::min(0, e.year - present), 0};
        // Only events listed after the declaration are searched, and the first end naming both
        // races closes the war, whichever of them is named first.
        for (size_t j = i + 1; j < c.events.size(); ++j) {
            const Event& end = c.events[j];
            if (end.kind == EventKind::kWarEnded && end.involves(e.race) && end.involves(e.other)) {
                w.end = std::min(0, end.year - present);
                break;
            }
        }
        f.chronicle_wars.push_back(w);
    }
}

}  // namespace

double Distance(const Place& a, const Place& b) {
    // Two unknown places are also this far apart, so they never pass for neighbours at distance 0.
    if (a.system < 0 || b.system < 0) return 1e9;
    const double dx = a.xyz[0] - b.xyz[0], dy = a.xyz[1] - b.xyz[1], dz = a.xyz[2] - b.xyz[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

SectorFacts ReadSectorFacts(const std::string& base) {
    SectorFacts f;
    if (!std::filesystem::exists(base + ext::Aln)) throw IoError("open", base + ext::Aln, "no races file");
    f.races = ReadAll<AlienRecord>(base + ext::Aln);
    f.colonies = ReadAll<ColonyRecord>(base + ext::Col);
    f.contacts = ReadAll<ContactRecord>(base + ext::Con);
    f.empires = ReadAll<EmpireRecord>(base + ext::Emp);
    f.colony_place.assign(f.colonies.size(), {});
    f.home_place.assign(f.races.size(), {});
    f.home_gravity.assign(f.races.size(), 1.0f);

    // Moons lead to their planets, planets to their systems, systems to coordinates.
    std::vector<int64_t> moons;
    for (const ColonyRecord& c : f.colonies) {
        if (c.world_kind == world_kind::kMoon) moons.push_back(c.world_id);
    }
    moons = SortedUnique(std::move(moons));
    // Entry i belongs to moons[i]; -1 remains where no moon record was read.
    std::vector<int64_t> moonPlanet(moons.size(), -1);
    VisitRecords(base + ext::Mon, MoonRecord::kSize, moons, [&](int64_t n, const uint8_t* bytes) {
        MoonRecord m;
        Decode(bytes, m);
        moonPlanet[IndexOf(moons, n)] = m.planet_id;
    });

    std::vector<int64_t> planets;
    for (const AlienRecord& r : f.races) planets.push_back(HomePlanet(r));
    for (const ColonyRecord& c : f.colonies) {
        if (c.world_kind == world_kind::kPlanet) planets.push_back(c.world_id);
    }
    // Moons need their planets' records as well, so these numbers must join the list before it is
    // sorted and the arrays beside it are sized.
    for (int64_t p : moonPlanet) planets.push_back(p);
    planets = SortedUnique(std::move(planets));
    std::vector<int64_t> planetSystem(planets.size(), -1);
    std::vector<float> planetGravity(planets.size(), 1.0f);
    VisitRecords(base + ext::Pln, PlanetRecord::kSize, planets, [&](int64_t n, const uint8_t* bytes) {
        PlanetRecord p;
        Decode(bytes, p);
        const int64_t i = IndexOf(planets, n);
        planetSystem[i] = p.system_id;
        // A gravity that is zero, negative, infinite or not a number becomes 1, the same value an
        // unread planet keeps.
        const float g = tharnex::PlanetGravityAt(bytes);
        planetGravity[i] = std::isfinite(g) && g > 0 ? g : 1.0f;
    });

    // SortedUnique works on a copy here: planetSystem itself must keep its order, since its
    // entries match planets by index.
    std::vector<int64_t> systems = SortedUnique(planetSystem);
    std::vector<std::array<int16_t, 3>> systemXyz(systems.size());
    // Tells a system that was not read from one that really lies at 0, 0, 0.
    std::vector<bool> systemSeen(systems.size(), false);
    VisitRecords(base + ext::Sun, SystemRecord::kSize, systems, [&](int64_t n, const uint8_t* bytes) {
        SystemRecord s;
        Decode(bytes, s);
        const int64_t i = IndexOf(systems, n);
        systemXyz[i] = {s.x, s.y, s.z};
        systemSeen[i] = true;
    });

    auto placeOfPlanet = [&](int64_t planet) {
        Place place;
        const int64_t i = IndexOf(planets, planet);
        if (i < 0 || planetSystem[i] < 0) return place;
        const int64_t s = IndexOf(systems, planetSystem[i]);
        if (s < 0 || !systemSeen[s]) return place;
        place.system = static_cast<int32_t>(planetSystem[i]);
        place.xyz = systemXyz[s];
        return place;
    };
    for (size_t r = 0; r < f.races.size(); ++r) {
        const int64_t home = HomePlanet(f.races[r]);
        f.home_place[r] = placeOfPlanet(home);
        const int64_t i = IndexOf(planets, home);
        // Gravity comes from the planet record alone, so it is kept even when the planet's system
        // cannot be found.
        if (i >= 0) f.home_gravity[r] = planetGravity[i];
    }
    for (size_t c = 0; c < f.colonies.size(); ++c) {
        const ColonyRecord& col = f.colonies[c];
        if (col.world_kind == world_kind::kPlanet) {
            f.colony_place[c] = placeOfPlanet(col.world_id);
        } else if (col.world_kind == world_kind::kMoon) {
            const int64_t m = IndexOf(moons, col.world_id);
            if (m >= 0) f.colony_place[c] = placeOfPlanet(moonPlanet[m]);
        }
    }
    ReadChronicleWars(base, f);
    return f;
}

}  // namespace marchant
