/*
 * Loads a sector's files into the data a star chart is drawn from. Races and colonies go into
 * lookup tables first; then the systems are passed over twice, once for the sector's extent and
 * the records inside the slab, once to build each of those systems from its planets, moons and
 * colonies. A cell shows one system, so systems with the same x and y compete for it. Lanes come
 * last because they refer to final places in the list, and other owners can be laid over the
 * finished chart.
 */
#include "starmap/chart_data.h"
#include "starmap/map_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>

#include "sector/block_reader.h"
#include "sector/byte_io.h"
#include "sector/record_layout.h"
#include "sector/codes.h"
#include "sector/force_records.h"
#include "sector/record_access.h"
#include "sector/sector_files.h"
#include "sector/tables.h"
#include "sector/text.h"

namespace chart {
namespace {

struct RaceFacts {
    std::string name;
    uint8_t tech = 0;
};

struct ColonyFacts {
    int32_t record = -1;
    ColonyRecord rec;
};

struct Colonies {
    std::unordered_map<int64_t, ColonyFacts> onPlanet, onMoon;  // the largest colony of each world
};

// Planet and moon ids count different files, hence two maps. On equal population the earlier
// record stays. Skipped records advance n as well, so it remains the record number.
Colonies ReadColonies(const std::string& base, const std::vector<ColonyRecord>* given) {
    Colonies out;
    auto add = [&](const ColonyRecord& c, int32_t n) {
        if (c.world_kind != world_kind::kPlanet && c.world_kind != world_kind::kMoon) return;
        auto& where = c.world_kind == world_kind::kMoon ? out.onMoon : out.onPlanet;
        auto [it, fresh] = where.try_emplace(c.world_id, ColonyFacts{n, c});
        if (!fresh && c.population > it->second.rec.population) it->second = {n, c};
    };
    if (given) {
        for (size_t n = 0; n < given->size(); ++n) add((*given)[n], static_cast<int32_t>(n));
        return out;
    }
    RecordStream<ColonyRecord> col(base + ext::Col);
    ColonyRecord c;
    for (int32_t n = 0; col.next(c); ++n) add(c, n);
    return out;
}

// Position in the result is the record number that race_id, alien_id and allegiance_id index, so
// no record may be left out.
std::vector<RaceFacts> ReadRaces(const std::string& base) {
    std::vector<RaceFacts> out;
    RecordStream<AlienRecord> aln(base + ext::Aln);
    AlienRecord a;
    while (aln.next(a)) out.push_back({Cp1252ToUtf8(a.name), a.tech_level});
    return out;
}

// What a colony adds to its world's summary and to its system.
void AddColony(const ColonyFacts& c, const std::vector<RaceFacts>& races, display::WorldSummary& w, ChartSystem& s,
               int& ownerPopulation) {
    w.colony = c.record;
    w.population = c.rec.population;
    w.colony_type = c.rec.colony_type;
    w.starport = c.rec.starport;
    w.government = c.rec.government;
    w.law = c.rec.law;
    // The tech of a native race is kept over the colonists', so the caller must set native_race
    // before this runs.
    if (c.rec.race_id < races.size() && w.native_race < 0) w.tech = races[c.rec.race_id].tech;
    // Lower codes are better ports and 0 means none seen yet, so the system ends with the best
    // port among its worlds. Codes outside the range are ignored.
    if (c.rec.starport >= starport::kExcellent && c.rec.starport <= starport::kNone && (s.starport == 0 || c.rec.starport < s.starport))
        s.starport = c.rec.starport;
    s.capital = s.capital || c.rec.colony_type == colony_class::kCapital;
    s.naval_base = s.naval_base || TestFlag(c.rec.facilities, facility::kNavalBase);
    s.military_base = s.military_base || TestFlag(c.rec.facilities, facility::kMilitaryBase);
    const bool owned = c.rec.allegiance_id != ColonyRecord::kIndependent && c.rec.allegiance_id < races.size();
    // The most populous owned colony decides the owner. A later colony wins a tie, and the
    // caller's start of -1 lets a population of 0 count.
    if (owned && c.rec.population >= ownerPopulation) {
        ownerPopulation = c.rec.population;
        s.owner = c.rec.allegiance_id;
    }
}

// The clamp makes a star count of 0 read as one star. Codes without a name are skipped together
// with their separator, giving texts such as "G2 V + M5 V".
std::string StarsText(const SystemRecord& r) {
    std::string text;
    const int count = std::clamp<int>(r.star_count, 1, kMaxStars);
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        const std::string one = StarText(r.star_type[k], r.star_subclass[k]);
        if (one.empty()) continue;
        text += (text.empty() ? "" : " + ") + one;
    }
    return text;
}

// The systems the forces' fleets are based in; none without forces files.
std::vector<int32_t> FleetBases(const std::string& base) {
    std::vector<int32_t> systems;
    RecordStream<FleetRecord> flt(base + FleetRecord::kExtension);
    FleetRecord f;
    while (flt.next(f))
        if (f.system >= 0) systems.push_back(f.system);
    // LoadChart searches this list with binary_search, which needs the order; repeated bases do no
    // harm there.
    std::sort(systems.begin(), systems.end());
    return systems;
}
// How much a cell's system weighs when a slab stacks several in one cell.
auto Weight(const ChartSystem& s) {
    const bool inhabited = s.main && display::IsInhabited(*s.main);
    const bool habitable = s.main && s.main->habitable;
    return std::make_tuple(inhabited, habitable, !s.name.empty(), -s.record);
}

}  // namespace

std::string ChartSystem::label() const {
    if (!name.empty()) return name;
    // A sign and at least three digits for each axis: x 5, y -12, z 0 give S+005-012+000.
    return fmt::format("S{:+04}{:+04}{:+04}", x, y, z);
}

std::string ChartData::raceName(int race) const {
    if (race < 0 || static_cast<size_t>(race) >= race_names.size()) return {};
    return race_names[static_cast<size_t>(race)];
}

ChartData LoadChart(const std::string& base, const Slab& slab, const std::vector<ColonyRecord>* given) {
    ChartData chart;
    if (const auto header = ReadRecordAt<NameRecord>(base, 0)) chart.sector_name = Cp1252ToUtf8(header->sector_name);
    if (chart.sector_name.empty()) chart.sector_name = std::filesystem::path(base).filename().string();

    const std::vector<RaceFacts> races = ReadRaces(base);
    chart.race_names.reserve(races.size());
    for (const auto& r : races) chart.race_names.push_back(r.name);
    const Colonies colonies = ReadColonies(base, given);

    BlockReader<SystemRecord> sun(base + ext::Sun, 4096);
    BlockReader<PlanetRecord> pln(base + ext::Pln, 256);
    BlockReader<MoonRecord> mon(base + ext::Mon, 256);

    // The sector's own extent first, from the cells alone: the slab defaults to it and the
    // grid spans it. A cube's slab keeps the records of its layers for the second pass.
    int minZ = 0, maxZ = 0;
    std::vector<int64_t> inSlab;
    for (int64_t n = 0; n < sun.count(); ++n) {
        const uint8_t* b = sun.bytesAt(n);
        if (!b) break;
        const auto x = byteio::Get<int16_t>(b, at::system::x), y = byteio::Get<int16_t>(b, at::system::y);
        const auto z = byteio::Get<int16_t>(b, at::system::z);
        // The first system seeds the bounds; starting from 0 would stretch a sector that lies
        // wholly to one side of the origin.
        if (n == 0) chart.minX = chart.maxX = x, chart.minY = chart.maxY = y, minZ = maxZ = z;
        chart.minX = std::min(chart.minX, x), chart.maxX = std::max(chart.maxX, x);
        chart.minY = std::min(chart.minY, y), chart.maxY = std::max(chart.maxY, y);
        minZ = std::min<int>(minZ, z), maxZ = std::max<int>(maxZ, z);
        // A missing limit leaves that side open, and both limits are inclusive: zLo 2 alone keeps
        // z = 2 and above.
        if ((!slab.zLo || z >= *slab.zLo) && (!slab.zHi || z <= *slab.zHi)) inSlab.push_back(n);
    }
    // Judged on the whole sector, so a slab of one layer cut from a deep sector still belongs to a
    // cube.
    chart.cube = maxZ > minZ;
    chart.zLo = slab.zLo.value_or(minZ);
    chart.zHi = slab.zHi.value_or(maxZ);

    const std::vector<int32_t> fleets = FleetBases(base);
    std::map<std::pair<int, int>, size_t> byCell;
    std::vector<display::WorldSummary> worlds;
    for (const int64_t n : inSlab) {
        const auto rec = sun.at(n);
        if (!rec) break;
        ChartSystem s;
        s.record = static_cast<int32_t>(n);
        s.x = rec->x, s.y = rec->y, s.z = rec->z;
        s.name = Cp1252ToUtf8(rec->name);
        s.star_type = rec->star_type[0], s.star_subclass = rec->star_subclass[0];
        s.stars = static_cast<uint8_t>(std::clamp<int>(rec->star_count, 1, kMaxStars));
        s.star = StarsText(*rec);
        s.fleet_base = std::binary_search(fleets.begin(), fleets.end(), static_cast<int32_t>(n));

        worlds.clear();
        int ownerPopulation = -1;
        for (int i = 0; i < s.stars; ++i) {
            const auto k = static_cast<size_t>(i);
            for (int j = 0; j < rec->planet_count[k]; ++j) {
                const int64_t id = int64_t{rec->first_planet[k]} + j;
                const auto p = pln.at(id);
                // The planet must name this system in return, or a wrong range in the system's
                // record would bring in another system's worlds.
                if (!p || p->system_id != n) continue;
                s.gas_giants += p->planet_type == planet::kGasGiant;
                s.belts += IsBelt(p->planet_type);
                ++s.worlds;
                s.gas_giant = s.gas_giants > 0;
                s.belt = s.belts > 0;
                display::WorldSummary w = display::SummaryOf(*p, id);
                // Comes before AddColony, which leaves tech alone once native_race is set. The
                // system keeps the first native race found.
                if (HasNativeRace(p->characteristics) && p->alien_id >= 0 && static_cast<size_t>(p->alien_id) < races.size()) {
                    w.native_race = p->alien_id;
                    w.tech = races[static_cast<size_t>(p->alien_id)].tech;
                    s.native_race = true;
                    if (s.race < 0) s.race = p->alien_id;
                }
                if (const auto c = colonies.onPlanet.find(id); c != colonies.onPlanet.end())
                    AddColony(c->second, races, w, s, ownerPopulation);
                worlds.push_back(w);
                for (int m = 0; m < p->moon_count; ++m) {
                    const int64_t mid = int64_t{p->first_moon} + m;
                    const auto moon = mon.at(mid);
                    // Rings are passed over, and a moon must point back to its planet. Moons
                    // become candidates for the main world but are not counted in s.worlds.
                    if (!moon || moon->planet_id != id || IsRing(moon->moon_type)) continue;
                    display::WorldSummary mw = display::SummaryOf(*moon, mid);
                    if (const auto c = colonies.onMoon.find(mid); c != colonies.onMoon.end())
                        AddColony(c->second, races, mw, s, ownerPopulation);
                    worlds.push_back(mw);
                }
            }
        }
        const int main = display::MainWorldIndex(worlds);
        if (main >= 0) {
            s.main = worlds[static_cast<size_t>(main)];
            s.water = s.main->liquid_water;
        }

        // The index stored for a new cell is the place push_back is about to fill.
        const auto [it, fresh] = byCell.try_emplace({s.x, s.y}, chart.systems.size());
        if (fresh) {
            chart.systems.push_back(std::move(s));
            continue;
        }
        ChartSystem& shown = chart.systems[it->second];
        // Worked out before the move below overwrites it: three systems in one cell end with
        // stacked at 2. The winner takes over the same slot, so the indexes in byCell stay right.
        const int hidden = shown.stacked + 1;
        if (Weight(s) > Weight(shown)) shown = std::move(s);
        shown.stacked = hidden;
    }
    if (!given) {  // the present's trade lanes: another year's colonies had other trade
        std::unordered_map<int32_t, int32_t> at;
        // Built after stacking, when the system in each slot is final. A lane is dropped when
        // either end lies outside the slab or is hidden behind another system in its cell.
        for (size_t i = 0; i < chart.systems.size(); ++i) at[chart.systems[i].record] = static_cast<int32_t>(i);
        for (const MapLane& l : LoadMapLanes(base)) {
            const auto a = at.find(l.from), b = at.find(l.to);
            if (a != at.end() && b != at.end()) chart.lanes.push_back({a->second, b->second, 2});
        }
    }
    return chart;
}

// ownerBySystem is indexed by system record, not by position in chart.systems. Systems past its
// end keep the owner they had.
void ApplyOwners(ChartData& chart, const std::vector<int>& ownerBySystem) {
    for (auto& s : chart.systems)
        if (static_cast<size_t>(s.record) < ownerBySystem.size()) s.owner = ownerBySystem[static_cast<size_t>(s.record)];
}

}  // namespace chart
