/*
 * Gathers the settled worlds of a sector from its record files and gives each an economy, ready
 * for the trade computation. ReadSectorTrade loads races, colonies and contacts whole, adds a
 * generated home colony for races whose home planet has none, then reads just the moons, planets
 * and systems these refer to. Those reads run in that order because each yields numbers for the
 * next. A settlement whose records cannot be found is left out and counted in skipped.
 */
#include "polisium/trade/reader.h"

#include <algorithm>
#include <unordered_set>

#include "common/dice.h"
#include "sector/block_file.h"
#include "sector/byte_io.h"
#include "sector/record_access.h"
#include "sector/record_layout.h"
#include "tharnex/colony_rules.h"
#include "tharnex/sector_access.h"

namespace polisium::trade {
namespace {

// The position in the result is the record's number; race and colony numbers are used as indexes
// on that footing.
template <typename R>
std::vector<R> ReadAllRecords(const std::string& path) {
    std::vector<R> out;
    RecordStream<R> in(path);
    R r;
    while (in.next(r)) out.push_back(r);
    return out;
}

// Dropping repeats keeps a planet shared by several entries to one read.
std::vector<int64_t> SortedUnique(std::vector<int64_t> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Records of a big file by number, read in runs: a map from number to record.
template <typename R>
std::unordered_map<int64_t, R> ReadSome(const std::string& path, const std::vector<int64_t>& sorted) {
    std::unordered_map<int64_t, R> out;
    if (sorted.empty()) return out;
    const BlockFile file(path, false);
    tharnex::SortedRecordReads(file, R::kSize).visit(sorted, [&](int64_t n, const uint8_t* bytes) {
        R r;
        Decode(bytes, r);
        out.emplace(n, r);
    });
    return out;
}

struct Place {
    int32_t system = -1;
    int16_t x = 0, y = 0, z = 0;
};

}  // namespace

SectorTrade ReadSectorTrade(const std::string& base) {
    SectorTrade st;
    st.counts = CountRecords(base);
    const std::vector<AlienRecord> races = ReadAllRecords<AlienRecord>(base + ext::Aln);
    const std::vector<ColonyRecord> colonies = ReadAllRecords<ColonyRecord>(base + ext::Col);
    // If a pair of races turns up twice, the first contact record stands, since emplace does not
    // overwrite.
    for (const ContactRecord& c : ReadAllRecords<ContactRecord>(base + ext::Con))
        st.inputs.relations.emplace(RelationKey(c.race_a, c.race_b), c.relation);

    // The colonies, then the native peoples with no colony on their home.
    std::vector<std::pair<ColonyRecord, int32_t>> settled;  // record, .col number or -1
    std::unordered_set<int64_t> colonisedPlanets;
    for (size_t i = 0; i < colonies.size(); ++i) {
        const ColonyRecord& c = colonies[i];
        // The race number serves as an index into races further down, so it must be in range here.
        if (c.race_id >= races.size() || (c.world_kind != world_kind::kPlanet && c.world_kind != world_kind::kMoon) || c.world_id < 0) {
            ++st.skipped;
            continue;
        }
        // Moons are numbered in a file of their own, so only planet ids may go into this set.
        if (c.world_kind == world_kind::kPlanet) colonisedPlanets.insert(c.world_id);
        settled.emplace_back(c, static_cast<int32_t>(i));
    }
    // Stops below 65535, the number that stands for independent and so cannot be a race.
    for (size_t r = 0; r < races.size() && r < kIndependent; ++r) {
        const int64_t home = HomePlanet(races[r]);
        // A colony of any race on the home planet takes the natives' place. A number too large for
        // the 32-bit world_id is passed over.
        if (colonisedPlanets.count(home) || home > INT32_MAX) continue;
        // Its home as the history would found it, the dice fixed by the race's number.
        RandomDice dice(0x7261646500000000ULL + r);
        ColonyRecord c = tharnex::MakeHomeworld(races[r], static_cast<uint16_t>(r), dice);
        c.world_id = static_cast<int32_t>(home);
        settled.emplace_back(c, -1);
    }

    // The worlds' records, the planets of the moons and the peoples' homes, each read once.
    std::vector<int64_t> moonIds, planetIds;
    for (const auto& [c, _] : settled) (c.world_kind == world_kind::kMoon ? moonIds : planetIds).push_back(c.world_id);
    // Every race's home is read, as the yardstick for whether its people can live elsewhere.
    for (const AlienRecord& a : races) planetIds.push_back(HomePlanet(a));
    // Moons come first because their planets still have to join planetIds before the planets are
    // read.
    const auto moons = ReadSome<MoonRecord>(base + ext::Mon, SortedUnique(moonIds));
    for (const auto& [_, m] : moons) planetIds.push_back(m.planet_id);
    const auto planets = ReadSome<PlanetRecord>(base + ext::Pln, SortedUnique(planetIds));
    std::vector<int64_t> systemIds;
    for (const auto& [_, p] : planets) systemIds.push_back(p.system_id);
    std::unordered_map<int64_t, Place> places;
    {
        const std::vector<int64_t> sorted = SortedUnique(systemIds);
        const BlockFile sun(base + ext::Sun, false);
        tharnex::SortedRecordReads(sun, SystemRecord::kSize).visit(sorted, [&](int64_t n, const uint8_t* b) {
            places[n] = {static_cast<int32_t>(n), byteio::Get<int16_t>(b, at::system::x), byteio::Get<int16_t>(b, at::system::y),
                         byteio::Get<int16_t>(b, at::system::z)};
        });
    }

    for (const auto& [c, number] : settled) {
        const AlienRecord& people = races[c.race_id];
        WorldInputs w;
        tharnex::WorldFacts facts;
        // For a moon this becomes the planet it belongs to, since the system is found only through
        // a planet record.
        int64_t planetId = c.world_id;
        if (c.world_kind == world_kind::kMoon) {
            const auto m = moons.find(c.world_id);
            if (m == moons.end()) {
                ++st.skipped;
                continue;
            }
            planetId = m->second.planet_id;
            w.type = m->second.moon_type;
            w.water_pct = m->second.water_pct;
            w.resources = m->second.resources;
            facts = tharnex::FactsOf(m->second);
        }
        const auto p = planets.find(planetId);
        if (p == planets.end()) {
            ++st.skipped;
            continue;
        }
        const auto place = places.find(p->second.system_id);
        if (place == places.end()) {
            ++st.skipped;
            continue;
        }
        if (c.world_kind == world_kind::kPlanet) {
            w.type = p->second.planet_type;
            w.water_pct = p->second.water_pct;
            w.resources = p->second.resources;
            w.characteristics = p->second.characteristics;
            facts = tharnex::FactsOf(p->second);
        }
        w.gravity = facts.gravity;
        const int64_t home = HomePlanet(people);
        const auto homeRecord = planets.find(home);
        // The home planet passes without a test. Elsewhere the world's facts are compared with
        // those of the home; if the home record is missing, habitable stays false. The kind is
        // checked because planetId equals home for a moon of the home planet too.
        if (c.world_kind == world_kind::kPlanet && planetId == home) w.habitable = true;
        else if (homeRecord != planets.end()) w.habitable = tharnex::Habitable(facts, tharnex::FactsOf(homeRecord->second));

        TradeWorld t;
        t.system = place->second.system;
        t.x = place->second.x, t.y = place->second.y, t.z = place->second.z;
        t.race = c.race_id;
        t.owner = c.allegiance_id;
        t.colony = number;
        t.world_kind = c.world_kind;
        t.world_id = c.world_id;
        t.economy = EconomyOf(w, people, c);
        // Skipped entries leave no gap, so an index into inputs.worlds is not one into settled;
        // colony and world_id lead back to the records.
        st.inputs.worlds.push_back(t);
    }
    return st;
}

}  // namespace polisium::trade
