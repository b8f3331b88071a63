// main_colony: every race holds its home world; races with space travel settle the worlds
// within their reach, the ones their biology lives on first; races whose reaches meet get a
// contact; at war, the stronger side takes some of the weaker side's colonies. The result
// depends only on the sector (the dice are seeded from its record counts). docs/colonies.md
// gives the rules and their numbers.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "common/bits.h"
#include "common/checked.h"
#include "common/dice.h"
#include "common/math.h"
#include "sector/block_file.h"
#include "sector/byte_io.h"
#include "sector/record_file.h"
#include "sector/record_layout.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "tharnex/colony_rules.h"
#include "tharnex/sector_access.h"
#include "tharnex/spatial_index.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

constexpr int kGridCell = 8;                 // parsecs
constexpr int kCrowdedPopulation = 45;       // population code from which a world is crowded
constexpr int kHighPopulationFlag = characteristic::kHighPopulation;
constexpr int kColonyBit = planet::kColonyBit;
constexpr size_t kRaceLimit = ColonyRecord::kIndependent;  // race numbers a colony can name
constexpr int kCapitalFrom = 10;             // colonies before a race names a capital

struct RaceInfo {
    bool placed = false;       // home planet and system found
    int64_t homePlanet = -1;
    Point home;
    WorldFacts homeFacts;
    double reach = 0;
    int wanted = 0;
};

struct Option {
    double score = 0;
    uint8_t kind = 1;  // 1 planet, 2 moon
    int64_t world = 0;
    uint32_t system = 0;
    double distance = 0;
    bool habitable = false;
    WorldFacts facts;
};
// Lowest score on top, so the heap keeps each race's best options.
struct WorseFirst {
    bool operator()(const Option& a, const Option& b) const {
        if (a.score != b.score) return a.score > b.score;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.world < b.world;
    }
};
using OptionHeap = std::priority_queue<Option, std::vector<Option>, WorseFirst>;

uint64_t SectorSeed(size_t systems, int64_t planets, size_t races) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint64_t v : {static_cast<uint64_t>(systems), static_cast<uint64_t>(planets), static_cast<uint64_t>(races)}) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return h;
}

std::vector<Point> ReadSystemPositions(const std::string& base) {
    std::vector<Point> positions;
    RawRecordStream sun(base + ext::Sun, SystemRecord::kSize);
    positions.reserve(static_cast<size_t>(sun.count()));
    while (const uint8_t* bytes = sun.next()) {
        SystemRecord s;
        Decode(bytes, s);
        positions.push_back({s.x, s.y, s.z});
    }
    return positions;
}

std::vector<RaceInfo> PlaceRaces(const std::vector<AlienRecord>& races, const std::string& base,
                                 const std::vector<Point>& systems) {
    std::vector<RaceInfo> info(races.size());
    RecordReader<PlanetRecord> pln(base + ext::Pln);
    std::unordered_set<int64_t> homes;
    for (size_t r = 0; r < races.size() && r < kRaceLimit; ++r) {
        const int64_t home = HomePlanet(races[r]);
        const auto planet = pln.read(home);
        if (!planet || planet->system_id < 0 || static_cast<size_t>(planet->system_id) >= systems.size()) continue;
        if (!homes.insert(home).second) continue;  // two races cannot share one home world
        RaceInfo& i = info[r];
        i.placed = true;
        i.homePlanet = home;
        i.home = systems[static_cast<size_t>(planet->system_id)];
        i.homeFacts = FactsOf(*planet);
        i.reach = Reach(races[r]);
        i.wanted = WantedColonies(races[r]);
    }
    return info;
}

// Candidate systems of every race, grouped by system: candStart[s] .. candStart[s+1] index
// candRace (the races) and candDistance.
struct Candidates {
    std::vector<uint32_t> start;
    std::vector<uint32_t> race;
    std::vector<float> distance;
    std::pair<uint32_t, uint32_t> of(int64_t system) const {
        if (system < 0 || static_cast<size_t>(system) + 1 >= start.size()) return {0, 0};
        return {start[static_cast<size_t>(system)], start[static_cast<size_t>(system) + 1]};
    }
};

Candidates FindCandidates(const std::vector<RaceInfo>& info, const std::vector<Point>& systems, const SpatialGrid& grid) {
    struct Hit {
        uint32_t system, race;
        float distance;
    };
    std::vector<Hit> hits;
    for (size_t r = 0; r < info.size(); ++r) {
        if (!info[r].placed || info[r].wanted == 0) continue;
        grid.query(info[r].home, info[r].reach, [&](uint32_t s, double d) {
            hits.push_back({s, static_cast<uint32_t>(r), static_cast<float>(d)});
        });
    }
    Candidates c;
    c.start.assign(systems.size() + 1, 0);
    for (const Hit& h : hits) ++c.start[h.system + 1];
    for (size_t s = 0; s < systems.size(); ++s) c.start[s + 1] += c.start[s];
    c.race.resize(hits.size());
    c.distance.resize(hits.size());
    std::vector<uint32_t> fill(c.start.begin(), c.start.end() - 1);
    for (const Hit& h : hits) {
        const uint32_t k = fill[h.system]++;
        c.race[k] = h.race;
        c.distance[k] = h.distance;
    }
    return c;
}

void Offer(std::vector<OptionHeap>& heaps, const std::vector<RaceInfo>& info, uint32_t race, Option option) {
    const RaceInfo& r = info[race];
    option.habitable = Habitable(option.facts, r.homeFacts);
    option.score = WorldScore(option.facts, r.homeFacts, option.distance, r.reach);
    if (option.score <= 0) return;
    OptionHeap& heap = heaps[race];
    // Room for the race's wishes and for worlds a stronger race takes first.
    const size_t keep = static_cast<size_t>(3 * r.wanted + 10);
    if (heap.size() < keep) {
        heap.push(std::move(option));
    } else if (WorseFirst{}(option, heap.top())) {
        heap.pop();
        heap.push(std::move(option));
    }
}

// Streams .pln and .mon once and keeps each race's best worlds within its reach.
std::vector<OptionHeap> GatherOptions(const std::string& base, const std::vector<RaceInfo>& info, const Candidates& cand) {
    std::vector<OptionHeap> heaps(info.size());
    std::unordered_map<int64_t, uint32_t> moonHosts;  // planet -> system, for planets with moons in reach
    {
        RawRecordStream pln(base + ext::Pln, PlanetRecord::kSize);
        while (const uint8_t* bytes = pln.next()) {
            const int32_t system = byteio::Get<int32_t>(bytes, at::planet::system_id);
            const auto [first, last] = cand.of(system);
            if (first == last) continue;
            PlanetRecord p;
            Decode(bytes, p);
            if (p.moon_count > 0) moonHosts.emplace(pln.index(), static_cast<uint32_t>(system));
            const WorldFacts facts = FactsOf(p);
            for (uint32_t k = first; k < last; ++k) {
                Offer(heaps, info, cand.race[k], {0, 1, pln.index(), static_cast<uint32_t>(system), cand.distance[k], false, facts});
            }
        }
    }
    if (moonHosts.empty()) return heaps;
    RawRecordStream mon(base + ext::Mon, MoonRecord::kSize);
    while (const uint8_t* bytes = mon.next()) {
        const auto host = moonHosts.find(byteio::Get<int32_t>(bytes, at::moon::planet_id));
        if (host == moonHosts.end()) continue;
        MoonRecord m;
        Decode(bytes, m);
        const WorldFacts facts = FactsOf(m);
        const auto [first, last] = cand.of(host->second);
        for (uint32_t k = first; k < last; ++k) {
            Offer(heaps, info, cand.race[k], {0, 2, mon.index(), host->second, cand.distance[k], false, facts});
        }
    }
    return heaps;
}

struct Settled {
    ColonyRecord colony;
    Point position;
    bool home = false;
};

struct Contact {
    uint32_t a, b;
};

std::vector<Contact> FindContacts(const std::vector<RaceInfo>& info) {
    std::vector<Point> homes;
    std::vector<uint32_t> raceOf;
    double widest = 0;
    for (size_t r = 0; r < info.size(); ++r) {
        if (!info[r].placed) continue;
        homes.push_back(info[r].home);
        raceOf.push_back(static_cast<uint32_t>(r));
        widest = std::max(widest, info[r].reach);
    }
    SpatialGrid grid(homes, kGridCell * 2);
    std::vector<Contact> contacts;
    for (size_t i = 0; i < homes.size(); ++i) {
        const RaceInfo& a = info[raceOf[i]];
        if (a.reach <= 0) continue;
        grid.query(a.home, a.reach + widest, [&](uint32_t j, double d) {
            if (j == i) return;
            const RaceInfo& b = info[raceOf[j]];
            if (d > a.reach + b.reach) return;
            if (b.reach > 0 && raceOf[j] < raceOf[i]) return;  // found from the other side
            contacts.push_back({std::min(raceOf[i], raceOf[j]), std::max(raceOf[i], raceOf[j])});
        });
    }
    std::sort(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
    contacts.erase(std::unique(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) {
                       return x.a == y.a && x.b == y.b;
                   }),
                   contacts.end());
    return contacts;
}

void MarkWorlds(const std::string& base, const std::vector<Settled>& colonies) {
    struct Mark {
        int16_t allegiance;
        bool crowded;
    };
    std::unordered_map<int64_t, Mark> planets;
    std::unordered_set<int64_t> moons;
    for (const Settled& s : colonies) {
        const ColonyRecord& c = s.colony;
        if (c.world_kind == world_kind::kPlanet) {
            planets[c.world_id] = {static_cast<int16_t>(c.allegiance_id), c.population >= kCrowdedPopulation};
        } else {
            moons.insert(c.world_id);
        }
    }
    EditRecords(base + ext::Pln, PlanetRecord::kSize, [&](uint8_t* records, int64_t first, size_t n) {
        bool changed = false;
        for (size_t i = 0; i < n; ++i) {
            uint8_t* p = records + i * PlanetRecord::kSize;
            uint8_t flags = p[at::planet::flags];
            std::array<uint8_t, 5> characteristics;
            byteio::GetArray(p, at::planet::characteristics, characteristics);
            int16_t link = -1;
            const auto mark = planets.find(first + static_cast<int64_t>(i));
            if (mark != planets.end()) {
                SetBit(flags, kColonyBit);
                link = mark->second.allegiance;
                if (mark->second.crowded) SetFlag(characteristics, kHighPopulationFlag);
                else ClearFlag(characteristics, kHighPopulationFlag);
            } else {
                ClearBit(flags, kColonyBit);
                ClearFlag(characteristics, kHighPopulationFlag);
            }
            if (flags != p[at::planet::flags] || link != byteio::Get<int16_t>(p, at::planet::colony_alien_id) ||
                characteristics[4] != p[at::planet::characteristics + 4]) {
                p[at::planet::flags] = flags;
                byteio::Put(p, at::planet::colony_alien_id, link);
                byteio::PutArray(p, at::planet::characteristics, characteristics);
                changed = true;
            }
        }
        return changed;
    });
    if (RecordCount(base + ext::Mon, MoonRecord::kSize) == 0) return;
    EditRecords(base + ext::Mon, MoonRecord::kSize, [&](uint8_t* records, int64_t first, size_t n) {
        bool changed = false;
        for (size_t i = 0; i < n; ++i) {
            uint8_t* m = records + i * MoonRecord::kSize;
            uint8_t flags = m[at::moon::flags];
            if (moons.count(first + static_cast<int64_t>(i))) SetBit(flags, kColonyBit);
            else ClearBit(flags, kColonyBit);
            if (flags != m[at::moon::flags]) {
                m[at::moon::flags] = flags;
                changed = true;
            }
        }
        return changed;
    });
}

int32_t Millions(int64_t thousands) { return checked_cast<int32_t>(Round(thousands / 1000.0L)); }

}  // namespace

void main_colony(std::vector<int32_t>& economic_power, std::vector<int32_t>& native_population,
                 std::vector<int32_t>& trade_bonus, std::vector<int32_t>& independent_population,
                 std::vector<int32_t>& captive_population, std::vector<int32_t>& subjects_population,
                 std::vector<int32_t>& planets, std::vector<int32_t>& captive_planets,
                 std::vector<int32_t>& subjugated_planets, std::vector<int32_t>& moons, std::vector<int32_t>& spare,
                 std::vector<int32_t>& independent_colonies, const std::string& base, const std::string& col_file,
                 const std::string& con_file, const std::string& aln_file) {
    const SectorLock lock(base);
    // The worlds are marked last: make sure they can be before .col and .con are rewritten, so a
    // missing or read-only sector leaves nothing behind.
    for (const char* e : {ext::Pln, ext::Mon}) {
        if (e == ext::Mon && RecordCount(base + e, 1) == 0) continue;  // a sector may have no moons
        RawRecordFile check(1, base + e, RawRecordFile::Mode::ReadWrite);
        check.close();
    }
    const std::vector<AlienRecord> races = ReadAll<AlienRecord>(aln_file);
    const size_t n = races.size();
    for (auto* a : {&economic_power, &native_population, &trade_bonus, &independent_population, &captive_population,
                    &subjects_population, &planets, &captive_planets, &subjugated_planets, &moons, &spare,
                    &independent_colonies}) {
        a->assign(n, 0);
    }

    const std::vector<Point> systems = ReadSystemPositions(base);
    const std::vector<RaceInfo> info = PlaceRaces(races, base, systems);
    RandomDice dice(SectorSeed(systems.size(), RecordCount(base + ext::Pln, PlanetRecord::kSize), n));

    // Home worlds, in race order.
    std::vector<Settled> colonies;
    std::vector<std::vector<size_t>> held(n);  // colonies by allegiance race
    for (size_t r = 0; r < n; ++r) {
        if (!info[r].placed) continue;
        Settled s{MakeHomeworld(races[r], static_cast<uint16_t>(r), dice), info[r].home, true};
        s.colony.world_id = checked_cast<int32_t>(info[r].homePlanet);
        colonies.push_back(s);
    }

    // Settlements: the strongest races choose first.
    {
        const SpatialGrid grid(systems, kGridCell);
        const Candidates cand = FindCandidates(info, systems, grid);
        std::vector<OptionHeap> heaps = GatherOptions(base, info, cand);
        std::vector<uint32_t> order;
        for (size_t r = 0; r < n; ++r) {
            if (info[r].placed && info[r].wanted > 0) order.push_back(static_cast<uint32_t>(r));
        }
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            if (races[a].tech_level != races[b].tech_level) return races[a].tech_level > races[b].tech_level;
            return races[a].spatial_age > races[b].spatial_age;
        });
        std::unordered_set<int64_t> taken;  // planet k as k, moon k as -k - 1
        for (const Settled& s : colonies) taken.insert(s.colony.world_id);
        for (uint32_t r : order) {
            std::vector<Option> options;
            options.reserve(heaps[r].size());
            while (!heaps[r].empty()) {
                options.push_back(heaps[r].top());
                heaps[r].pop();
            }
            std::reverse(options.begin(), options.end());  // best first
            int settled = 0;
            const size_t firstOfRace = colonies.size();
            for (const Option& o : options) {
                if (settled >= info[r].wanted) break;
                const int64_t key = o.kind == 1 ? o.world : -o.world - 1;
                if (!taken.insert(key).second) continue;
                ColonyContext context{&races[r], static_cast<uint16_t>(r), o.facts, o.habitable, o.distance, info[r].reach};
                Settled s{MakeSettlement(context, dice), systems[o.system], false};
                s.colony.world_kind = o.kind;
                s.colony.world_id = checked_cast<int32_t>(o.world);
                colonies.push_back(s);
                ++settled;
            }
            // A wide empire governs from its most populous colony.
            if (settled >= kCapitalFrom) {
                Settled* capital = nullptr;
                for (size_t k = firstOfRace; k < colonies.size(); ++k) {
                    Settled& c = colonies[k];
                    if (c.colony.allegiance_id == ColonyRecord::kIndependent) continue;
                    if (!capital || c.colony.population > capital->colony.population) capital = &c;
                }
                if (capital) MakeCapital(capital->colony);
            }
        }
    }
    for (size_t k = 0; k < colonies.size(); ++k) {
        if (colonies[k].colony.allegiance_id != ColonyRecord::kIndependent) held[colonies[k].colony.allegiance_id].push_back(k);
    }

    // Contacts, and what war does to the weaker side.
    std::vector<ContactRecord> contacts;
    for (const Contact& c : FindContacts(info)) {
        const uint8_t relation = DrawRelation(races[c.a], races[c.b], dice);
        contacts.push_back({static_cast<uint16_t>(c.a), static_cast<uint16_t>(c.b), relation});
        if (relation != 1 || races[c.a].tech_level == races[c.b].tech_level) continue;
        const uint32_t strong = races[c.a].tech_level > races[c.b].tech_level ? c.a : c.b;
        const uint32_t weak = strong == c.a ? c.b : c.a;
        if (info[strong].reach <= 0) continue;
        std::vector<size_t> kept;
        for (size_t k : held[weak]) {
            Settled& s = colonies[k];
            bool captured = false;
            if (!s.home && Distance(s.position, info[strong].home) <= info[strong].reach) {
                const int roll = dice.roll(3, 1);
                captured = roll == 1;
            }
            if (captured) {
                s.colony.allegiance_id = static_cast<uint16_t>(strong);
                s.colony.government = kSubjugatedColony;
                held[strong].push_back(k);
            } else {
                kept.push_back(k);
            }
        }
        held[weak] = std::move(kept);
    }

    {
        RecordFile<ColonyRecord> col(col_file, RecordFile<ColonyRecord>::Mode::Create);
        for (const Settled& s : colonies) col.append(s.colony);
        col.close();
        RecordFile<ContactRecord> con(con_file, RecordFile<ContactRecord>::Mode::Create);
        for (const ContactRecord& c : contacts) con.append(c);
        con.close();
    }
    MarkWorlds(base, colonies);

    // Empire totals.
    std::vector<int64_t> own(n, 0), captive(n, 0), subjects(n, 0), independent(n, 0);  // thousands
    std::vector<int64_t> economy(n, 0);
    for (const Settled& s : colonies) {
        const ColonyRecord& c = s.colony;
        const int64_t people = PopulationOf(c);
        if (c.allegiance_id == ColonyRecord::kIndependent) {
            ++independent_colonies[c.race_id];
            independent[c.race_id] += people;
            continue;
        }
        const uint16_t a = c.allegiance_id;
        (c.world_kind == world_kind::kPlanet ? planets : moons)[a] += 1;
        economy[a] += c.gnp;
        if (c.race_id != a) {
            ++captive_planets[a];
            captive[a] += people;
        } else if (!s.home && c.natives_pct > 0) {
            ++subjugated_planets[a];
            const int64_t natives = people * c.natives_pct / 100;
            subjects[a] += natives;
            own[a] += people - natives;
        } else {
            own[a] += people;
        }
    }
    std::vector<int64_t> bonus(n, 0);
    for (const ContactRecord& c : contacts) {
        // Trade 5 %, alliance 10 %, unity 15 % of the partner's economy.
        if (c.relation < 3) continue;
        const long double share = 0.05L * (c.relation - 2);
        bonus[c.race_a] += Round(share * economy[c.race_b]);
        bonus[c.race_b] += Round(share * economy[c.race_a]);
    }
    for (size_t r = 0; r < n; ++r) {
        economic_power[r] = checked_cast<int32_t>(economy[r]);
        native_population[r] = Millions(own[r]);
        captive_population[r] = Millions(captive[r]);
        subjects_population[r] = Millions(subjects[r]);
        independent_population[r] = Millions(independent[r]);
        trade_bonus[r] = checked_cast<int32_t>(bonus[r]);
    }
    (void)spare;  // reserved: stays 0
}

}  // namespace tharnex
