// main_map: the sector report (<map base>.map) and, with the systems section, a star chart
// (<map base>.svg). Both are written while the sector is streamed, so their cost grows with
// the sector but the memory does not.
#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <map>
#include <unordered_map>

#include "common/errors.h"
#include "display/text_file.h"
#include "display/texts.h"
#include "sector/byte_io.h"
#include "sector/codes.h"
#include "sector/record_layout.h"
#include "sector/star_legend.h"
#include "sector/tables.h"
#include "tharnex/derived.h"
#include "tharnex/document.h"
#include "tharnex/map_chart.h"
#include "tharnex/map_facts.h"
#include "tharnex/sector_access.h"
#include "tharnex/tharnex.h"

namespace tharnex {

std::string RaceLabel(const SectorFacts& f, size_t r) {
    const std::string name = r < f.races.size() ? Utf8(f.races[r].name) : std::string();
    return name.empty() ? fmt::format("[{}]", r) : fmt::format("{} [{}]", name, r);
}

namespace {

constexpr int kStarTypes = kChartStarTypes;

using display::TextFile;

std::string Name(const NameTable& table, int code) { return display::CodeName(table, code); }

// Star texts by type and subclass, made once per report: a system costs no table lookup.
class StarTexts {
public:
    StarTexts() {
        for (int t = 0; t < kTypes; ++t) {
            for (int c = 0; c < kSubclasses; ++c) texts_[static_cast<size_t>(t * kSubclasses + c)] = Make(t, c);
        }
    }
    std::string of(const SystemRecord& s) const {
        std::string out;
        const int stars = std::clamp<int>(s.star_count, 1, kMaxStars);
        for (int i = 0; i < stars; ++i) {
            if (i) out += " + ";
            const int t = s.star_type[static_cast<size_t>(i)], c = s.star_subclass[static_cast<size_t>(i)];
            out += t < kTypes && c < kSubclasses ? texts_[static_cast<size_t>(t * kSubclasses + c)] : Make(t, c);
        }
        return out;
    }

private:
    static constexpr int kTypes = kStarTypes + 1, kSubclasses = 10;
    static std::string Make(int type, int subclass) {
        const std::string t = StarText(type, subclass);
        return t.empty() ? "?" : t;
    }
    std::array<std::string, kTypes * kSubclasses> texts_;
};

int PlanetsOf(const SystemRecord& s) {
    int total = 0;
    const int stars = std::clamp<int>(s.star_count, 1, kMaxStars);
    for (int i = 0; i < stars; ++i) total += s.planet_count[static_cast<size_t>(i)];
    return total;
}

void ScanSystems(const std::string& base, SectorFacts& f) {
    RawRecordStream sun(base + ext::Sun, SystemRecord::kSize);
    std::vector<bool> layers(65536);
    bool first = true;
    while (const uint8_t* bytes = sun.next()) {
        // Only the fields the scan needs: this pass reads the whole file.
        const int16_t x = byteio::Get<int16_t>(bytes, at::system::x), y = byteio::Get<int16_t>(bytes, at::system::y),
                      z = byteio::Get<int16_t>(bytes, at::system::z);
        if (first) f.minX = f.maxX = x, f.minY = f.maxY = y, f.minZ = f.maxZ = z, first = false;
        f.minX = std::min(f.minX, x), f.maxX = std::max(f.maxX, x);
        f.minY = std::min(f.minY, y), f.maxY = std::max(f.maxY, y);
        f.minZ = std::min(f.minZ, z), f.maxZ = std::max(f.maxZ, z);
        layers[static_cast<size_t>(z + 32768)] = true;
        if (f.systems <= kLabelledSystems) f.positions.push_back({x, y, z});
        ++f.systems;
        f.stars += std::clamp<int>(bytes[at::system::star_count], 1, kMaxStars);
        const int t = bytes[at::system::star_type];
        ++f.primaries[t >= 1 && t <= kStarTypes ? static_cast<size_t>(t) : 0];
    }
    for (size_t z = 0; z < layers.size(); ++z) {
        if (layers[z]) f.layers.push_back(static_cast<int16_t>(static_cast<int>(z) - 32768));
    }
}

// The home planets' systems are learnt here too when the planets stream by anyway.
void ScanBodies(const std::string& base, SectorFacts& f, bool findHomes) {
    std::vector<std::pair<int64_t, size_t>> wanted;  // (home planet, race) in planet order
    if (findHomes) {
        for (size_t r = 0; r < f.homes.size(); ++r) wanted.push_back({f.homes[r].planet, r});
        std::sort(wanted.begin(), wanted.end());
    }
    size_t next = 0;
    RawRecordStream pln(base + ext::Pln, PlanetRecord::kSize);
    while (const uint8_t* bytes = pln.next()) {
        const uint8_t type = bytes[at::planet::planet_type];
        ++f.planets;
        ++f.planetTypes[IsPlanetType(type) ? type : 0];
        if (IsBelt(type)) ++f.belts;
        if (IsRing(type)) ++f.rings;
        while (next < wanted.size() && wanted[next].first < pln.index()) ++next;
        for (; next < wanted.size() && wanted[next].first == pln.index(); ++next) {
            f.homes[wanted[next].second].system = byteio::Get<int32_t>(bytes, at::planet::system_id);
        }
    }
    RawRecordStream mon(base + ext::Mon, MoonRecord::kSize);
    while (const uint8_t* bytes = mon.next()) {
        ++f.moons;
        if (IsRing(bytes[at::moon::moon_type])) ++f.rings;
    }
    f.colonies = RecordCount(base + ext::Col, ColonyRecord::kSize);
}

// The races and their home planets; their home systems are read here unless the planets are
// streamed anyway.
void LoadRaces(const std::string& base, SectorFacts& f, bool findHomes) {
    f.races = ReadAll<AlienRecord>(base + ext::Aln);
    f.homes.resize(f.races.size());
    RecordReader<PlanetRecord> pln(findHomes ? base + ext::Pln : std::string());
    for (size_t r = 0; r < f.races.size(); ++r) {
        f.homes[r].planet = HomePlanet(f.races[r]);
        if (!findHomes) continue;
        if (const auto p = pln.read(f.homes[r].planet)) f.homes[r].system = p->system_id;
    }
}

void IndexHomes(SectorFacts& f) {
    for (size_t r = 0; r < f.homes.size(); ++r) {
        if (f.homes[r].system >= 0) f.homeSystems.push_back({f.homes[r].system, static_cast<uint32_t>(r)});
    }
    std::sort(f.homeSystems.begin(), f.homeSystems.end());
}

// The systems that colonies hold, with their owners; independent colonies belong to no empire.
void LoadColonies(const std::string& base, SectorFacts& f) {
    RecordStream<ColonyRecord> col(base + ext::Col);
    RecordReader<PlanetRecord> pln(base + ext::Pln);
    RecordReader<MoonRecord> mon(base + ext::Mon);
    ColonyRecord c;
    while (col.next(c)) {
        if (c.allegiance_id == ColonyRecord::kIndependent) continue;
        int64_t planet = c.world_id;
        if (c.world_kind == world_kind::kMoon) {
            const auto m = mon.read(c.world_id);
            if (!m) continue;
            planet = m->planet_id;
        } else if (c.world_kind != world_kind::kPlanet) {
            continue;
        }
        if (const auto p = pln.read(planet)) f.heldSystems.push_back({p->system_id, c.allegiance_id});
    }
    std::sort(f.heldSystems.begin(), f.heldSystems.end());
    f.heldSystems.erase(std::unique(f.heldSystems.begin(), f.heldSystems.end()), f.heldSystems.end());
}

void WriteSystems(TextFile& map, const std::string& base, const SectorFacts& f, const std::string& chartPath,
                  const std::string& title) {
    map << "\nSystems\n-------\n";
    map << fmt::format("{:>7}  {:<22} {:>5} {:>5} {:>5}  {:<26} {:>7}  {}\n", "Id", "Name", "X", "Y", "Z", "Stars",
                       "Planets", "Native races");
    StarChart chart(chartPath, f, title);
    SystemRacesCursor natives(f.homeSystems), held(f.heldSystems);
    std::vector<uint16_t> owners;
    std::string details;
    fmt::memory_buffer line;
    const StarTexts starTexts;
    RawRecordStream sun(base + ext::Sun, SystemRecord::kSize);
    while (const uint8_t* bytes = sun.next()) {
        SystemRecord s;
        Decode(bytes, s);
        const auto [nativeBegin, nativeEnd] = natives.at(sun.index());
        std::string nativeText;
        for (auto it = nativeBegin; it != nativeEnd; ++it) {
            nativeText += (nativeText.empty() ? "" : ", ") + RaceLabel(f, it->second);
        }
        const std::string name = s.name.empty() ? std::string() : Utf8(s.name), stars = starTexts.of(s);
        const int planets = PlanetsOf(s);
        line.clear();
        fmt::format_to(std::back_inserter(line), FMT_COMPILE("{:>7}  {:<22} {:>5} {:>5} {:>5}  {:<26} {:>7}  {}\n"),
                       sun.index(), name, s.x, s.y, s.z, stars, planets, nativeText);
        map << std::string_view(line.data(), line.size());

        owners.clear();
        const auto [heldBegin, heldEnd] = held.at(sun.index());
        for (auto it = heldBegin; it != heldEnd; ++it) owners.push_back(static_cast<uint16_t>(it->second));
        details.clear();
        fmt::format_to(std::back_inserter(details), FMT_COMPILE("{}{}{}: {} at {}, {}, {}; {} planet{}"), sun.index(),
                       name.empty() ? "" : " ", name, stars, s.x, s.y, s.z, planets, planets == 1 ? "" : "s");
        if (!nativeText.empty()) details += "; native races: " + nativeText;
        chart.system(sun.index(), s, nativeBegin != nativeEnd, details, owners);
    }
    chart.finish();
}

void WriteRaces(TextFile& map, const SectorFacts& f) {
    map << "\nAlien races\n-----------\n";
    if (f.races.empty()) {
        map << "No alien races.\n";
        return;
    }
    map << fmt::format("{:>6}  {:<21} {:>9} {:>8}  {:<14} {:>4} {:>6}  {}\n", "Id", "Name", "Planet", "System",
                       "Appearance", "Tech", "Space", "Government");
    for (size_t r = 0; r < f.races.size(); ++r) {
        const AlienRecord& a = f.races[r];
        const std::string system = f.homes[r].system < 0 ? "-" : std::to_string(f.homes[r].system);
        map << fmt::format("{:>6}  {:<21} {:>9} {:>8}  {:<14} {:>4} {:>6}  {}\n", r, Utf8(a.name), f.homes[r].planet,
                           system, Name(AppearanceNames, a.appearance), a.tech_level,
                           a.spatial_age == 0 ? std::string("NA") : std::to_string(a.spatial_age),
                           Name(GovernmentNames, a.government));
    }
}

void WriteSummary(TextFile& map, const SectorFacts& f) {
    map << "\nSummary\n-------\n";
    map << fmt::format("Systems: {}\nStars: {}\n", f.systems, f.stars);
    map << "Systems by primary star type:\n";
    for (size_t t = 1; t <= kStarTypes; ++t) {
        if (f.primaries[t] == 0) continue;
        map << fmt::format("  {:<14} {:>9}\n", StarTypeLegendName(static_cast<int>(t)), f.primaries[t]);
    }
    if (f.primaries[0]) map << fmt::format("  {:<14} {:>9}\n", "unknown", f.primaries[0]);
    map << fmt::format("Planets and belts: {}\n", f.planets);
    map << "Planets by type:\n";
    for (size_t t = 1; t <= static_cast<size_t>(planet::kTypeCount); ++t) {
        if (f.planetTypes[t] == 0) continue;
        map << fmt::format("  {:<14} {:>9}\n", Trimmed(NameOf(PlanetTypeNames, static_cast<int>(t))), f.planetTypes[t]);
    }
    if (f.planetTypes[0]) map << fmt::format("  {:<14} {:>9}\n", "unknown", f.planetTypes[0]);
    map << fmt::format("Moons: {}\nBelts: {}\nRings: {}\nAlien races: {}\nColonies: {}\n", f.moons, f.belts, f.rings,
                       f.races.size(), f.colonies);
}

void WriteEmpires(TextFile& map, const std::string& base, const SectorFacts& f) {
    map << "\nEmpires\n-------\n";
    const std::vector<EmpireRecord> empires = ReadAll<EmpireRecord>(base + ext::Emp);
    const std::vector<ContactRecord> contacts = ReadAll<ContactRecord>(base + ext::Con);
    if (empires.empty() && contacts.empty()) {
        map << "No empire data: the sector's colonies have not been generated yet.\n";
        return;
    }
    std::unordered_map<size_t, std::vector<std::pair<size_t, uint8_t>>> relations;
    for (const ContactRecord& c : contacts) {
        relations[c.race_a].push_back({c.race_b, c.relation});
        relations[c.race_b].push_back({c.race_a, c.relation});
    }
    const size_t count = std::max(empires.size(), f.races.size());
    for (size_t r = 0; r < count; ++r) {
        const auto rel = relations.find(r);
        if (r >= empires.size() && rel == relations.end()) continue;
        map << fmt::format("\nRace {}{}\n", r, r < f.races.size() && !f.races[r].name.empty() ? " " + Utf8(f.races[r].name) : "");
        if (r < empires.size()) {
            const EmpireRecord& e = empires[r];
            map << fmt::format("  Economic power: {} MCr   Trade bonus: {} MCr   Military power: {}\n", e.economic_power,
                               e.trade_bonus, e.military_power);
            map << fmt::format("  Planets: {}   Moons: {}   Captive planets: {}   Subjugated planets: {}   Indep. colonies: {}\n",
                               e.planets, e.moons, e.captive_planets, e.subjugated_planets, e.independent_colonies);
            map << fmt::format("  Population (millions): native {}, captive {}, subjects {}, independent {}\n",
                               e.native_population, e.captive_population, e.subjects_population, e.independent_population);
        }
        if (rel != relations.end()) {
            for (const auto& [other, relation] : rel->second) {
                const std::string partner = other < f.races.size() ? Utf8(f.races[other].name) : std::string();
                map << fmt::format("  Contact with {}race {}{}: {}\n", partner.empty() ? "" : partner + " (",
                                   other, partner.empty() ? "" : ")", Name(RelationNames, relation));
            }
        }
    }
}

}  // namespace

void main_map(const std::string& base, const std::string& map_base, bool systems, bool alien_races, bool summary,
              bool empires) {
    if (map_base.empty()) throw Error("No report file name was given");
    SectorFacts facts;
    if (systems || summary) ScanSystems(base, facts);
    if (systems || alien_races || summary || empires) LoadRaces(base, facts, !summary);
    if (summary) ScanBodies(base, facts, true);
    IndexHomes(facts);
    if (systems) LoadColonies(base, facts);

    const std::string sector = SectorName(base);
    const std::string title = "Sector report: " + (sector.empty() ? std::string("(unnamed)") : sector);
    TextFile map(map_base + ".map");
    map << title << "\n" << std::string(title.size(), '=') << "\n";
    map << fmt::format("Systems: {}   Alien races: {}\n",
                       RecordCount(base + ext::Sun, SystemRecord::kSize), RecordCount(base + ext::Aln, AlienRecord::kSize));
    if (!systems && !alien_races && !summary && !empires) map << "\nNo section was chosen.\n";
    if (systems) WriteSystems(map, base, facts, map_base + ".svg", title);
    if (alien_races) WriteRaces(map, facts);
    if (summary) WriteSummary(map, facts);
    if (empires) WriteEmpires(map, base, facts);
    map.close();
}

}  // namespace tharnex
