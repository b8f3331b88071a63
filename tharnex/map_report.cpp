// main_map: the sector report (<map base>.map) and, with the systems section, a star chart
// (<map base>.svg). Both are written while the sector is streamed, so their cost grows with
// the sector but the memory does not.
#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <unordered_map>

#include "common/errors.h"
#include "display/text_file.h"
#include "display/texts.h"
#include "sector/block_file.h"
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

// The .sun record of each of `planets` (ascending, unique); nothing where it cannot be read.
std::vector<std::optional<int32_t>> SystemsOf(const std::string& base, const std::vector<int64_t>& planets) {
    std::vector<std::optional<int32_t>> systems(planets.size());
    try {
        const BlockFile pln(base + ext::Pln, false);
        size_t at = 0;
        SortedRecordReads(pln, PlanetRecord::kSize).visit(planets, [&](int64_t n, const uint8_t* bytes) {
            while (planets[at] < n) ++at;
            systems[at] = byteio::Get<int32_t>(bytes, at::planet::system_id);
        });
    } catch (const IoError&) {
        // A missing or shortened file: the rest stay unknown.
    }
    return systems;
}

template <typename T>
std::vector<T> SortedUnique(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

size_t IndexIn(const std::vector<int64_t>& sorted, int64_t n) {
    return static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), n) - sorted.begin());
}

// The races and their home planets; their home systems are read here unless the planets are
// streamed anyway.
void LoadRaces(const std::string& base, SectorFacts& f, bool findHomes) {
    f.races = ReadAll<AlienRecord>(base + ext::Aln);
    f.homes.resize(f.races.size());
    std::vector<int64_t> planets;
    for (size_t r = 0; r < f.races.size(); ++r) {
        f.homes[r].planet = HomePlanet(f.races[r]);
        planets.push_back(f.homes[r].planet);
    }
    if (!findHomes) return;
    planets = SortedUnique(std::move(planets));
    const std::vector<std::optional<int32_t>> systems = SystemsOf(base, planets);
    for (RaceHome& h : f.homes) {
        if (const auto system = systems[IndexIn(planets, h.planet)]) h.system = *system;
    }
}

void IndexHomes(SectorFacts& f) {
    for (size_t r = 0; r < f.homes.size(); ++r) {
        if (f.homes[r].system >= 0) f.homeSystems.push_back({f.homes[r].system, static_cast<uint32_t>(r)});
    }
    std::sort(f.homeSystems.begin(), f.homeSystems.end());
}

// The systems that colonies hold, with their owners; independent colonies belong to no empire.
// The worlds are looked up in file order, moons first for their planets.
void LoadColonies(const std::string& base, SectorFacts& f) {
    struct Held {
        int64_t planet;
        uint16_t owner;
    };
    std::vector<Held> held;
    std::vector<std::pair<int64_t, uint16_t>> onMoons;
    {
        RecordStream<ColonyRecord> col(base + ext::Col);
        ColonyRecord c;
        while (col.next(c)) {
            if (c.allegiance_id == ColonyRecord::kIndependent) continue;
            if (c.world_kind == world_kind::kMoon) onMoons.push_back({c.world_id, c.allegiance_id});
            else if (c.world_kind == world_kind::kPlanet) held.push_back({c.world_id, c.allegiance_id});
        }
    }
    if (!onMoons.empty()) {
        std::vector<int64_t> moons;
        for (const auto& m : onMoons) moons.push_back(m.first);
        moons = SortedUnique(std::move(moons));
        std::vector<std::optional<int32_t>> hosts(moons.size());
        try {
            const BlockFile mon(base + ext::Mon, false);
            size_t at = 0;
            SortedRecordReads(mon, MoonRecord::kSize).visit(moons, [&](int64_t n, const uint8_t* bytes) {
                while (moons[at] < n) ++at;
                hosts[at] = byteio::Get<int32_t>(bytes, at::moon::planet_id);
            });
        } catch (const IoError&) {
            // A missing or shortened file: the rest stay unknown.
        }
        for (const auto& [moon, owner] : onMoons) {
            if (const auto host = hosts[IndexIn(moons, moon)]) held.push_back({*host, owner});
        }
    }
    std::vector<int64_t> planets;
    for (const Held& h : held) planets.push_back(h.planet);
    planets = SortedUnique(std::move(planets));
    const std::vector<std::optional<int32_t>> systems = SystemsOf(base, planets);
    for (const Held& h : held) {
        if (const auto system = systems[IndexIn(planets, h.planet)]) f.heldSystems.push_back({*system, h.owner});
    }
    std::sort(f.heldSystems.begin(), f.heldSystems.end());
    f.heldSystems.erase(std::unique(f.heldSystems.begin(), f.heldSystems.end()), f.heldSystems.end());
}

// Runs `side` on another thread while `main` runs on this one; the first failure is thrown
// once both are done.
template <typename Side, typename Main>
void SideBySide(Side&& side, Main&& main) {
    auto job = std::async(std::launch::async, std::forward<Side>(side));
    try {
        main();
    } catch (...) {
        job.wait();
        throw;
    }
    job.get();
}

// What a system's report line and its tooltip on the chart say.
class SystemTexts {
public:
    explicit SystemTexts(const SectorFacts& f) : f_(f), natives_(f.homeSystems) {}
    void describe(int64_t index, const SystemRecord& s) {
        const auto [nativeBegin, nativeEnd] = natives_.at(index);
        home = nativeBegin != nativeEnd;
        natives.clear();
        for (auto it = nativeBegin; it != nativeEnd; ++it) natives += (natives.empty() ? "" : ", ") + RaceLabel(f_, it->second);
        name = s.name.empty() ? std::string() : Utf8(s.name);
        stars = starTexts_.of(s);
        planets = PlanetsOf(s);
    }
    std::string name, stars, natives;
    int planets = 0;
    bool home = false;

private:
    const SectorFacts& f_;
    SystemRacesCursor natives_;
    const StarTexts starTexts_;
};

// The report's table of systems, handed to the file a large block at a time.
void WriteSystemLines(TextFile& map, const std::string& base, const SectorFacts& f) {
    map << "\nSystems\n-------\n";
    map << fmt::format("{:>7}  {:<22} {:>5} {:>5} {:>5}  {:<26} {:>7}  {}\n", "Id", "Name", "X", "Y", "Z", "Stars",
                       "Planets", "Native races");
    SystemTexts t(f);
    fmt::memory_buffer lines;
    RawRecordStream sun(base + ext::Sun, SystemRecord::kSize);
    while (const uint8_t* bytes = sun.next()) {
        SystemRecord s;
        Decode(bytes, s);
        t.describe(sun.index(), s);
        fmt::format_to(std::back_inserter(lines), FMT_COMPILE("{:>7}  {:<22} {:>5} {:>5} {:>5}  {:<26} {:>7}  {}\n"),
                       sun.index(), t.name, s.x, s.y, s.z, t.stars, t.planets, t.natives);
        if (lines.size() > (1u << 20)) {
            map << std::string_view(lines.data(), lines.size());
            lines.clear();
        }
    }
    map << std::string_view(lines.data(), lines.size());
}

void DrawSystems(const std::string& base, const SectorFacts& f, const std::string& chartPath, const std::string& title) {
    StarChart chart(chartPath, f, title);
    SystemTexts t(f);
    SystemRacesCursor held(f.heldSystems);
    std::vector<uint16_t> owners;
    std::string details;
    RawRecordStream sun(base + ext::Sun, SystemRecord::kSize);
    while (const uint8_t* bytes = sun.next()) {
        SystemRecord s;
        Decode(bytes, s);
        t.describe(sun.index(), s);
        owners.clear();
        const auto [heldBegin, heldEnd] = held.at(sun.index());
        for (auto it = heldBegin; it != heldEnd; ++it) owners.push_back(static_cast<uint16_t>(it->second));
        details.clear();
        fmt::format_to(std::back_inserter(details), FMT_COMPILE("{}{}{}: {} at {}, {}, {}; {} planet{}"), sun.index(),
                       t.name.empty() ? "" : " ", t.name, t.stars, s.x, s.y, s.z, t.planets, t.planets == 1 ? "" : "s");
        if (!t.natives.empty()) details += "; native races: " + t.natives;
        chart.system(sun.index(), s, t.home, details, owners);
    }
    chart.finish();
}

// The table and the chart are written side by side, each from its own pass over the systems.
void WriteSystems(TextFile& map, const std::string& base, const SectorFacts& f, const std::string& chartPath,
                  const std::string& title) {
    SideBySide([&] { DrawSystems(base, f, chartPath, title); }, [&] { WriteSystemLines(map, base, f); });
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
    if (systems || alien_races || summary || empires) LoadRaces(base, facts, !summary);
    // The bodies' pass fills other fields of the facts than the systems' and colonies' passes.
    SideBySide(
        [&] {
            if (summary) ScanBodies(base, facts, true);
        },
        [&] {
            if (systems || summary) ScanSystems(base, facts);
            if (systems) LoadColonies(base, facts);
        });
    IndexHomes(facts);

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
