/*
 * Loads a sector's files into the columns, links and lookup maps that searches read.
 * OpenSectorIndex sizes the planet and moon columns first, fills them on helper threads while
 * another reads the systems, then joins them all before it merges names, groups children and
 * builds the grid. Races, colonies, fleets and trade come last because they look things up in what
 * is already loaded. Parts skipped at opening can be read by ReadIndexRest without touching the
 * index, and AdoptRest moves them in.
 */
#include "locatrix/search/index.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "locatrix/search/raw_values.h"
#include "locatrix/search/world_verdicts.h"
#include "sector/commit.h"
#include "sector/forces_file.h"
#include "sector/block_reader.h"
#include "sector/byte_io.h"
#include "sector/codes.h"
#include "sector/record_access.h"
#include "sector/record_layout.h"
#include "sector/text.h"

namespace locatrix {
namespace {

using Names = std::vector<std::pair<int32_t, std::string>>;

// Record windows small enough to stay in the cache between the read and the pass over them.
constexpr size_t kWindowBytes = 256 << 10;

// The index reads a few fields of each record at their offsets: decoding whole records
// (strings and orbit tables included) would cost more than reading the files.
void ReadSystems(const std::string& base, SectorIndex& ix) {
    RawRecordStream in(base + SystemRecord::kExtension, SystemRecord::kSize, true);
    const auto n = static_cast<size_t>(in.count());
    ix.x.reserve(n), ix.y.reserve(n), ix.z.reserve(n);
    ix.starType.reserve(n), ix.starSubclass.reserve(n), ix.starCount.reserve(n);
    // One entry is appended to every column per record, so a position in a column is the record
    // number.
    while (const uint8_t* rec = in.next()) {
        SystemValues v = SystemValuesFrom(rec, static_cast<int32_t>(in.index()), true);
        ix.x.push_back(v.x), ix.y.push_back(v.y), ix.z.push_back(v.z);
        ix.starType.push_back(v.starType);
        ix.starSubclass.push_back(v.starSubclass);
        ix.starCount.push_back(v.starCount);
        if (!v.name.empty()) ix.systemNames.emplace(v.record, std::move(v.name));
    }
}

// Sizing happens before the threads start: they then write separate elements by number and nothing
// reallocates under them. Moons get no characteristics or race columns, which is why Put must skip
// those for a moon.
void Resize(WorldColumns& w, size_t n, bool planets) {
    w.owner.resize(n), w.type.resize(n), w.atmosphere.resize(n), w.composition.resize(n);
    w.water_pct.resize(n), w.flags.resize(n), w.temperature.resize(n);
    if (planets) w.characteristics.resize(n), w.race.resize(n);
}

// WorldColumns derives from VerdictColumns, so this overload also takes planets or moons and sizes
// just their verdict part.
void Resize(VerdictColumns& v, size_t n) { v.gravity.resize(n), v.air.resize(n), v.habitable.resize(n); }

template <typename R>
void PutVerdict(VerdictColumns& v, size_t k, const uint8_t* rec) {
    R r;
    // A verdict needs the decoded record, unlike the columns read at offsets. That cost is why
    // verdicts can be left out at opening.
    Decode(rec, r);
    const WorldVerdict verdict = VerdictOf(r);
    v.gravity[k] = verdict.gravity;
    v.air[k] = verdict.air;
    v.habitable[k] = verdict.habitable ? 1 : 0;
}

void Put(WorldColumns& w, size_t k, WorldValues&& v, Names& names) {
    w.owner[k] = v.owner;
    w.type[k] = v.type;
    w.atmosphere[k] = v.atmosphere;
    w.composition[k] = v.composition;
    w.water_pct[k] = v.water_pct;
    w.flags[k] = v.flags;
    w.temperature[k] = v.temperature;
    if (!v.moon) w.characteristics[k] = v.characteristics, w.race[k] = v.race;
    // Names go to a list owned by the calling thread, since two threads cannot insert into one
    // unordered_map without a lock. Merge moves them over after the join.
    if (!v.name.empty()) names.emplace_back(v.record, std::move(v.name));
}

void PutPlanet(WorldColumns& w, size_t k, const uint8_t* rec, Names& names) {
    Put(w, k, PlanetValuesFrom(rec, static_cast<int32_t>(k), true, false), names);
}

void PutMoon(WorldColumns& w, size_t k, const uint8_t* rec, Names& names) {
    Put(w, k, MoonValuesFrom(rec, static_cast<int32_t>(k), true, false), names);
}

// Hands put(k, bytes) records from .. to-1 of a file, in order. A record the file no longer
// holds (it shrank under us) reads as zeros, so every element of a column is written.
template <typename R, typename Put>
void EachRecord(const std::string& path, int64_t from, int64_t to, const std::atomic<bool>* cancel, Put&& put) {
    BlockReader<R> in(path, kWindowBytes / R::kSize);
    static const std::array<uint8_t, R::kSize> kZeros{};
    for (int64_t k = from; k < to; ++k) {
        // Looked at once per 65536 records to keep the loop cheap. Relaxed order is enough because
        // the flag guards no other data. An early return leaves the remaining elements unfilled.
        if (cancel && k % 65536 == 0 && cancel->load(std::memory_order_relaxed)) return;
        const uint8_t* rec = in.bytesAt(k);
        put(static_cast<size_t>(k), rec ? rec : kZeros.data());
    }
}

// Runs part(t) for t = 0 and 1 on two threads; the first error is rethrown.
template <typename Part>
void OnTwoThreads(Part&& part) {
    std::exception_ptr errors[2];
    std::thread helpers[2];
    for (int t = 0; t < 2; ++t) {
        // `t` is captured by value because the loop changes it while the thread runs. An exception
        // that left the thread function would end the program, so each thread stores its own in
        // its own slot.
        helpers[t] = std::thread([&, t] {
            try {
                part(t);
            } catch (...) {
                errors[t] = std::current_exception();
            }
        });
    }
    // Both threads are joined before anything is thrown: they use `part` and `errors` by
    // reference, and destroying a joinable std::thread terminates the program.
    for (auto& h : helpers) h.join();
    for (const auto& e : errors)
        if (e) std::rethrow_exception(e);
}

// Where part t starts; part t ends where t + 1 starts. For n = 7 the bounds are 0, 3 and 7, so the
// parts meet without gap or overlap.
int64_t Half(int64_t n, int t) { return t * n / 2; }

// Groups children by parent. The generator writes them together in parent order, so the
// usual result is plain ranges with no order array.
Children Group(const BigVector<int32_t>& parentOf, int64_t parents) {
    Children c;
    // Counts are kept one slot ahead so that the running sum turns them into start positions.
    // Parents {0, 0, 2} of 3 count as {0, 2, 0, 1} and sum to {0, 2, 2, 3}; parent 1 gets the
    // empty range 2..2.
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
    // Without an order array a position must equal the child's number, which one unlinked child
    // breaks. With links {0, -1, 1} and 2 parents, position 1 stands for child 2, so order has to
    // be {0, 2}.
    const bool allLinked = c.begin.back() == static_cast<int64_t>(parentOf.size());
    if (sorted && allLinked) return c;
    c.order.resize(static_cast<size_t>(c.begin.back()));
    // The next free position of each parent. Children are placed in ascending number, so each
    // parent's range stays in file order.
    std::vector<int64_t> next(c.begin.begin(), c.begin.end() - 1);
    for (size_t k = 0; k < parentOf.size(); ++k) {
        const int32_t p = parentOf[k];
        if (p < 0 || p >= parents) continue;
        c.order[static_cast<size_t>(next[static_cast<size_t>(p)]++)] = static_cast<int32_t>(k);
    }
    return c;
}

void Merge(Names (&parts)[2], std::unordered_map<int32_t, std::string>& names) {
    for (auto& part : parts)
        for (auto& [k, name] : part) names.emplace(k, std::move(name));
}

}  // namespace

// The stored link is checked against the number of systems, so callers need to test for -1 only.
int32_t SectorIndex::systemOfPlanet(int64_t planet) const {
    if (planet < 0 || planet >= planets.size()) return -1;
    const int32_t s = planets.owner[static_cast<size_t>(planet)];
    return s >= 0 && s < systemCount() ? s : -1;
}

// Goes through the moon's planet, whose own range check catches a bad link. When the moons were
// not read, every number gives -1.
int32_t SectorIndex::systemOfMoon(int64_t moon) const {
    if (moon < 0 || moon >= moons.size()) return -1;
    return systemOfPlanet(moons.owner[static_cast<size_t>(moon)]);
}

std::string SectorIndex::systemName(int32_t system) const {
    const auto it = systemNames.find(system);
    return it == systemNames.end() ? std::string() : it->second;
}

// Appends to the lists without clearing them, so ix should hold no races or colonies yet. Colonies
// must be complete before the fleets, which refer to them by number.
void ReadRacesAndColonies(const std::string& base, SectorIndex& ix) {
    RecordStream<AlienRecord> races(base + AlienRecord::kExtension);
    AlienRecord a;
    while (races.next(a)) {
        a.name = Cp1252ToUtf8(a.name);
        const int32_t home = ix.systemOfPlanet(HomePlanet(a));
        // The list's size before the append is this race's own number. raceSystem gets an entry
        // even when the home is unknown, which keeps it in step with `races`.
        if (home >= 0) ix.racesInSystem.emplace(home, static_cast<int32_t>(ix.races.size()));
        ix.raceSystem.push_back(home);
        ix.races.push_back(std::move(a));
    }
    RecordStream<ColonyRecord> colonies(base + ColonyRecord::kExtension);
    ColonyRecord c;
    while (colonies.next(c)) {
        const auto n = static_cast<int32_t>(ix.colonies.size());
        // The key puts planets on even and moons on odd numbers: planet 7 is 14, moon 7 is 15.
        // Several colonies on one world are all kept.
        ix.coloniesOnWorld.emplace(WorldKey(c.world_kind == world_kind::kMoon, c.world_id), n);
        ix.colonies.push_back(c);
    }
    // Damaged or stale forces are no forces: the fleet fields match nothing.
    if (const std::optional<Forces> forces = ReadForces(base)) {
        for (const FleetRecord& f : forces->fleets) {
            // A fleet based at a colony that is not in the list is passed over, and the others
            // still count.
            if (f.base_colony < 0 || static_cast<size_t>(f.base_colony) >= ix.colonies.size()) continue;
            const ColonyRecord& c = ix.colonies[static_cast<size_t>(f.base_colony)];
            ix.fleetBases.emplace(WorldKey(c.world_kind == world_kind::kMoon, c.world_id), f.race);
        }
    }
    std::optional<TradeFile> trade;
    try {
        trade = ReadTradeFile(base);
    } catch (const IoError&) {
        trade.reset();  // a damaged trade file is no trade: the trade fields match nothing
    }
    // Trade that does not fit the present record counts is dropped whole, since its world and
    // system numbers may point at other records.
    if (!trade || !TradeIsCurrent(*trade, CountRecords(base))) return;
    ix.tradeWorlds = std::move(trade->worlds);
    for (size_t i = 0; i < ix.tradeWorlds.size(); ++i)
        ix.tradeOnWorld.emplace(WorldKey(ix.tradeWorlds[i].world_kind == world_kind::kMoon, ix.tradeWorlds[i].world_id),
                                static_cast<int32_t>(i));
    for (const TradeLaneRecord& l : trade->lanes) {
        for (int32_t s : {l.from, l.to}) {
            // A system seen for the first time starts at 0, and the highest kind wins: lanes of
            // kind 1 and 3 at one system leave 3. Both ends of a lane count.
            uint8_t& best = ix.busiestLane[s];
            best = std::max(best, l.kind);
        }
    }
    // Moved only now because the loop above still reads the lanes.
    ix.tradeLanes = std::move(trade->lanes);
}

SectorIndex OpenSectorIndex(const std::string& base, IndexParts parts) {
    SettleBeforeReading(base);
    SectorIndex ix;
    ix.base = base;
    ix.held = parts;
    const std::string pln = base + PlanetRecord::kExtension, mon = base + MoonRecord::kExtension;
    // Only the record count is wanted here, so a window of one record will do.
    const int64_t planets = BlockReader<PlanetRecord>(pln, 1).count();
    ix.moonRecords = BlockReader<MoonRecord>(mon, 1).count();
    const int64_t moons = parts.moons ? ix.moonRecords : 0;
    Resize(ix.planets, static_cast<size_t>(planets), true);
    Resize(ix.moons, static_cast<size_t>(moons), false);
    if (parts.verdicts) Resize(ix.planets, static_cast<size_t>(planets)), Resize(ix.moons, static_cast<size_t>(moons));
    // Two threads take half of the planets and half of the moons each while this one reads
    // the systems.
    Names planetNames[2], moonNames[2];
    std::exception_ptr systemsError;
    // Runs beside the world threads without a lock: it writes the system columns and names, they
    // write `planets` and `moons`.
    std::thread systems([&] {
        try {
            ReadSystems(base, ix);
        } catch (...) {
            systemsError = std::current_exception();
        }
    });
    try {
        OnTwoThreads([&](int t) {
            EachRecord<PlanetRecord>(pln, Half(planets, t), Half(planets, t + 1), nullptr, [&](size_t k, const uint8_t* rec) {
                PutPlanet(ix.planets, k, rec, planetNames[t]);
                if (parts.verdicts) PutVerdict<PlanetRecord>(ix.planets, k, rec);
            });
            EachRecord<MoonRecord>(mon, Half(moons, t), Half(moons, t + 1), nullptr, [&](size_t k, const uint8_t* rec) {
                PutMoon(ix.moons, k, rec, moonNames[t]);
                if (parts.verdicts) PutVerdict<MoonRecord>(ix.moons, k, rec);
            });
        });
    } catch (...) {
        // The systems thread still writes into `ix`, so it must end before the exception unwinds
        // this function. An error of its own is then dropped in favour of this one.
        systems.join();
        throw;
    }
    systems.join();
    if (systemsError) std::rethrow_exception(systemsError);
    Merge(planetNames, ix.planets.names);
    Merge(moonNames, ix.moons.names);

    // Needs the systems thread to have finished, as the system count bounds the links. With moons
    // unread, the next call still gives every planet an empty range.
    ix.planetsOf = Group(ix.planets.owner, ix.systemCount());
    ix.moonsOf = Group(ix.moons.owner, ix.planets.size());
    ix.grid = BuildGrid(ix.x, ix.y, ix.z);
    ReadRacesAndColonies(base, ix);
    return ix;
}

// `planets` must be the planet count of the index that will adopt the result: it sizes the verdict
// columns and bounds the moons' links.
IndexRest ReadIndexRest(const std::string& base, const IndexParts& have, int64_t planets,
                        const std::atomic<bool>* cancel) {
    IndexRest rest;
    rest.held = {true, true};
    const std::string pln = base + PlanetRecord::kExtension, mon = base + MoonRecord::kExtension;
    const int64_t moonRecords = BlockReader<MoonRecord>(mon, 1).count();
    // Moons not held yet are read with their verdicts; moons held without verdicts get them.
    const int64_t moons = have.moons ? 0 : moonRecords;
    const int64_t moonVerdicts = have.moons && !have.verdicts ? moonRecords : 0;
    // A count of zero switches a pass off. An index with moons but no verdicts gets both verdict
    // passes and no moon pass; one with verdicts but no moons gets just the moon pass.
    const int64_t planetVerdicts = have.verdicts ? 0 : planets;
    Resize(rest.moons, static_cast<size_t>(moons), false);
    Resize(rest.moons, static_cast<size_t>(moons));
    Resize(rest.planetVerdicts, static_cast<size_t>(planetVerdicts));
    Resize(rest.moonVerdicts, static_cast<size_t>(moonVerdicts));
    Names moonNames[2];
    OnTwoThreads([&](int t) {
        EachRecord<PlanetRecord>(pln, Half(planetVerdicts, t), Half(planetVerdicts, t + 1), cancel,
                                 [&](size_t k, const uint8_t* rec) { PutVerdict<PlanetRecord>(rest.planetVerdicts, k, rec); });
        EachRecord<MoonRecord>(mon, Half(moons, t), Half(moons, t + 1), cancel, [&](size_t k, const uint8_t* rec) {
            PutMoon(rest.moons, k, rec, moonNames[t]);
            PutVerdict<MoonRecord>(rest.moons, k, rec);
        });
        EachRecord<MoonRecord>(mon, Half(moonVerdicts, t), Half(moonVerdicts, t + 1), cancel,
                               [&](size_t k, const uint8_t* rec) { PutVerdict<MoonRecord>(rest.moonVerdicts, k, rec); });
    });
    Merge(moonNames, rest.moons.names);
    if (!have.moons) rest.moonsOf = Group(rest.moons.owner, planets);
    return rest;
}

// The rest must have been read for exactly the parts ix holds now, because `held` decides which
// members are taken.
void AdoptRest(SectorIndex& ix, IndexRest&& rest) {
    if (!ix.held.moons) {
        ix.moons = std::move(rest.moons);
        ix.moonsOf = std::move(rest.moonsOf);
    } else if (!ix.held.verdicts) {
        // The cast assigns the verdict part alone; owners, names and the other columns stay as
        // they are.
        static_cast<VerdictColumns&>(ix.moons) = std::move(rest.moonVerdicts);
    }
    if (!ix.held.verdicts) static_cast<VerdictColumns&>(ix.planets) = std::move(rest.planetVerdicts);
    // Set last, since the tests above need the old value.
    ix.held = {true, true};
}

}  // namespace locatrix
