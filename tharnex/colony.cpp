// The sector's history: every race holds its home world; races with space travel settle the
// worlds within their growing reach, turn by turn, the ones their biology lives on first;
// races whose reaches meet get a contact; at war, the stronger side takes some of the weaker
// side's colonies; far colonies break away. main_colony is this history with the default
// options. docs/colonies.md and docs/polisium.md give the rules and their numbers.
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "common/bits.h"
#include "common/checked.h"
#include "common/dice.h"
#include "common/math.h"
#include "common/side_by_side.h"
#include "sector/block_file.h"
#include "sector/byte_io.h"
#include "sector/record_file.h"
#include "sector/record_layout.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "tharnex/colony_rules.h"
#include "tharnex/colony_write.h"
#include "tharnex/sector_access.h"
#include "tharnex/history.h"
#include "tharnex/spatial_index.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

constexpr int kGridCell = 8;                 // parsecs
constexpr int kSystemGridCell = 4;           // parsecs: the systems are dense, so are their cells
constexpr size_t kRaceLimit = ColonyRecord::kIndependent;  // race numbers a colony can name
constexpr int kCapitalFrom = 10;             // colonies before a race names a capital

struct RaceInfo {
    bool placed = false;       // home planet and system found
    int64_t homePlanet = -1;
    int32_t homeSystem = -1;
    Point home;
    WorldFacts homeFacts;
    double reach = 0;   // full reach, parsecs
    int wanted = 0;     // at the history's pace
};

struct Option {  // laid out small: both threads of the pass keep every race's best
    double score = 0;
    int64_t world = 0;
    uint32_t system = 0;
    float distance = 0;  // parsecs, as the candidates hold it
    // What settling asks of the world's facts.
    uint16_t resources = 0;
    uint8_t type = 0;
    uint8_t kind = 1;  // 1 planet, 2 moon
    bool habitable = false, curiosity = false, semi_intelligent = false;
    WorldFacts facts() const {
        WorldFacts w;
        w.type = type;
        w.resources = resources;
        w.curiosity = curiosity;
        w.semi_intelligent = semi_intelligent;
        return w;
    }
};
// Best first: higher score, then planets before moons, then lower world numbers. A strict
// order, so a race's best options are the same whatever order they were offered in.
struct WorseFirst {
    bool operator()(const Option& a, const Option& b) const {
        if (a.score != b.score) return a.score > b.score;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.world < b.world;
    }
};
// A race's best options so far, the worst of them on top (a heap under WorseFirst).
using OptionHeap = std::vector<Option>;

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
        positions.push_back({byteio::Get<int16_t>(bytes, at::system::x), byteio::Get<int16_t>(bytes, at::system::y),
                             byteio::Get<int16_t>(bytes, at::system::z)});
    }
    return positions;
}

// The races' home planets, as far as they can be read: numbers ascending, records beside them.
struct HomePlanets {
    std::vector<int64_t> numbers;
    struct Home {  // what placing a race needs of its home planet
        bool read = false, taken = false;
        int32_t system = -1;
        WorldFacts facts;
    };
    std::vector<Home> found;
    Home& of(int64_t planet) {
        return found[static_cast<size_t>(std::lower_bound(numbers.begin(), numbers.end(), planet) - numbers.begin())];
    }
};

// The races' home planets, numbers ascending, before they are read.
HomePlanets ListHomePlanets(const std::vector<AlienRecord>& races) {
    HomePlanets h;
    for (size_t r = 0; r < races.size() && r < kRaceLimit; ++r) h.numbers.push_back(HomePlanet(races[r]));
    std::sort(h.numbers.begin(), h.numbers.end());
    h.numbers.erase(std::unique(h.numbers.begin(), h.numbers.end()), h.numbers.end());
    h.found.resize(h.numbers.size());
    return h;
}

// Reads the home planets numbered h.numbers[first, last), in file order, together: a read per
// race would cost a system call each.
void ReadHomePlanets(HomePlanets& h, size_t first, size_t last, const std::string& base) {
    try {
        const BlockFile pln(base + ext::Pln, false);
        const std::vector<int64_t> numbers(h.numbers.begin() + static_cast<ptrdiff_t>(first),
                                           h.numbers.begin() + static_cast<ptrdiff_t>(last));
        SortedRecordReads(pln, PlanetRecord::kSize).visit(numbers, [&](int64_t n, const uint8_t* bytes) {
            HomePlanets::Home& home = h.of(n);
            PlanetRecord planet;
            Decode(bytes, planet);
            home.system = planet.system_id;
            home.facts = FactsOf(planet);
            home.read = true;
        });
    } catch (const IoError& e) {
        if (!e.missing()) throw;  // a missing planet file places no race
    }
}

std::vector<RaceInfo> PlaceRaces(const std::vector<AlienRecord>& races, HomePlanets& homes,
                                 const std::vector<Point>& systems, double pace) {
    std::vector<RaceInfo> info(races.size());
    const size_t count = std::min(races.size(), kRaceLimit);
    for (size_t r = 0; r < count; ++r) {
        const int64_t home = HomePlanet(races[r]);
        HomePlanets::Home& h = homes.of(home);
        if (!h.read || h.system < 0 || static_cast<size_t>(h.system) >= systems.size()) continue;
        if (h.taken) continue;  // two races cannot share one home world
        h.taken = true;
        RaceInfo& i = info[r];
        i.placed = true;
        i.homePlanet = home;
        i.homeSystem = h.system;
        i.home = systems[static_cast<size_t>(h.system)];
        i.homeFacts = h.facts;
        i.reach = Reach(races[r]);
        i.wanted = WantedColonies(races[r], pace);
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
    // Two threads, each for the systems on one side of a plane across x (halves by number in a
    // sector's order): each system's entries are written by one thread, in race order.
    const int middle = systems.empty() ? 0 : systems[systems.size() / 2].x;
    const auto eachHit = [&](bool high, auto&& visit) {
        for (size_t r = 0; r < info.size(); ++r) {
            if (!info[r].placed || info[r].wanted == 0) continue;
            grid.query(
                info[r].home, info[r].reach, [&](uint32_t s, double d) { visit(s, static_cast<uint32_t>(r), d); },
                high ? middle : INT_MIN, high ? INT_MAX : middle - 1);
        }
    };
    const auto onBothSides = [&](auto&& visit) {
        SideBySide([&] { eachHit(true, visit); }, [&] { eachHit(false, visit); });
    };
    // The grid is asked twice, to count and then to fill: no list of hits to hold in between
    // (fresh memory is what costs here, more than the queries).
    Candidates c;
    c.start.assign(systems.size() + 1, 0);
    onBothSides([&](uint32_t s, uint32_t, double) { ++c.start[s + 1]; });
    for (size_t s = 0; s < systems.size(); ++s) c.start[s + 1] += c.start[s];
    c.race.resize(c.start.back());
    c.distance.resize(c.start.back());
    onBothSides([&](uint32_t s, uint32_t r, double d) {  // races ascending within each system
        const uint32_t k = c.start[s]++;
        c.race[k] = r;
        c.distance[k] = static_cast<float>(d);
    });
    for (size_t s = systems.size(); s > 0; --s) c.start[s] = c.start[s - 1];
    c.start[0] = 0;
    return c;
}

// Room for the race's wishes and for worlds a stronger race takes first.
size_t KeptOptions(const RaceInfo& r) { return static_cast<size_t>(3 * r.wanted + 10); }

// Puts the option in the place of the worst: one pass down from the top.
void ReplaceWorst(OptionHeap& heap, Option option) {
    const WorseFirst better;
    const size_t n = heap.size();
    size_t hole = 0;
    for (size_t child = 1; child < n; child = 2 * hole + 1) {
        if (child + 1 < n && better(heap[child], heap[child + 1])) ++child;  // the worse child
        if (!better(option, heap[child])) break;
        heap[hole] = std::move(heap[child]);
        hole = child;
    }
    heap[hole] = std::move(option);
}

// Keeps the option when it is among the race's best.
void Keep(OptionHeap& heap, const RaceInfo& r, Option option) {
    if (heap.size() < KeptOptions(r)) {
        if (heap.empty()) heap.reserve(KeptOptions(r));  // one allocation, never moved
        heap.push_back(std::move(option));
        std::push_heap(heap.begin(), heap.end(), WorseFirst{});
    } else if (WorseFirst{}(option, heap.front())) {
        ReplaceWorst(heap, std::move(option));
    }
}

// A world's gravity, derived the first time a race weighs it.
struct LazyGravity {
    const uint8_t* bytes;
    float (*derive)(const uint8_t*);
    float value = 0;
    bool known = false;
    float operator()() {
        if (!known) value = derive(bytes), known = true;
        return value;
    }
};

// A world within a race's reach.
struct Offered {
    const WorldFacts& facts;
    int64_t world;
    uint8_t kind;
    uint32_t system;
    float distance;
    double penalty;  // DistancePenalty of the distance and the race's reach
};

// worst[race]: the score of the worst option a race's full heap holds, -infinity while it has
// room; kept beside the heaps so that most worlds are turned down without a look at them.
void Offer(std::vector<OptionHeap>& heaps, std::vector<double>& worst, const std::vector<RaceInfo>& info,
           uint32_t race, const Offered& w, LazyGravity& gravity) {
    const RaceInfo& r = info[race];
    // A full heap turns down a world that cannot beat its worst, whatever the race thinks of it.
    if (ScoreBound(w.facts, w.penalty) < worst[race]) return;
    const bool habitable = HabitableButForGravity(w.facts, r.homeFacts) && GravityFits(gravity(), r.homeFacts);
    const double score = SettleableScore(w.facts, habitable, r.homeFacts, w.penalty);
    if (score <= 0 || score < worst[race]) return;
    Option o;
    o.score = score;
    o.world = w.world;
    o.system = w.system;
    o.distance = w.distance;
    o.resources = static_cast<uint16_t>(w.facts.resources);  // five ratings of at most 255
    o.type = w.facts.type;
    o.kind = w.kind;
    o.habitable = habitable;
    o.curiosity = w.facts.curiosity;
    o.semi_intelligent = w.facts.semi_intelligent;
    OptionHeap& heap = heaps[race];
    Keep(heap, r, o);
    if (heap.size() >= KeptOptions(r)) worst[race] = heap.front().score;
}

// Reads a planet's colony marks as they are on disk; the bits are located once, with the shared
// helpers, as every planet is looked at.
class PlanetMarksReader {
public:
    PlanetMarksReader() {
        colony_ = BitValue(planet::kColonyBit);
        uint8_t set[5] = {};
        SetFlagIn(set, 5, characteristic::kHighPopulation);
        for (size_t i = 0; i < 5; ++i) {
            if (set[i] == 0) continue;
            crowdedByte_ = i;
            crowded_ = set[i];
        }
    }
    History::PlanetMarks operator()(const uint8_t* p) const {
        History::PlanetMarks m;
        m.colony_alien_id = byteio::Get<int16_t>(p, at::planet::colony_alien_id);
        m.colony = (p[at::planet::flags] & colony_) != 0;
        m.crowded = (p[at::planet::characteristics + crowdedByte_] & crowded_) != 0;
        return m;
    }

private:
    uint8_t colony_ = 0, crowded_ = 0;
    size_t crowdedByte_ = 0;
};

struct MarkedPlanet {
    int64_t planet;
    History::PlanetMarks marks;
};

// One thread's share of the pass over .pln and .mon: its best worlds of each race within its
// reach, and the worlds it found carrying a colony mark now.
struct Gathered {
    std::vector<OptionHeap> heaps;
    std::vector<double> worst;  // see Offer
    std::vector<MarkedPlanet> markedPlanets;
    std::vector<int64_t> markedMoons;
    // The distance penalties of the last system's candidates: its worlds come one after another.
    uint32_t penaltiesOf = UINT32_MAX;
    std::vector<double> penalties;
};

// A record file read in blocks of whole records; a file that cannot be opened has none.
struct BlockedFile {
    std::unique_ptr<BlockFile> file;
    size_t recordSize;
    int64_t records = 0;
    int64_t perBlock = 1;
    size_t blocks = 0;
    BlockedFile(const std::string& path, size_t size, size_t blockBytes) : recordSize(size) {
        try {
            file = std::make_unique<BlockFile>(path, false);
            records = file->size() / static_cast<int64_t>(size);
        } catch (const IoError& e) {
            if (!e.missing()) throw;
            file.reset();  // missing: no records
        }
        perBlock = static_cast<int64_t>(std::max<size_t>(1, blockBytes / size));
        blocks = static_cast<size_t>((records + perBlock - 1) / perBlock);
    }
    // Reads block b into buffer; returns its first record and count.
    std::pair<int64_t, size_t> read(size_t b, std::vector<uint8_t>& buffer) const {
        const int64_t first = static_cast<int64_t>(b) * perBlock;
        const size_t count = static_cast<size_t>(std::min(perBlock, records - first));
        buffer.resize(static_cast<size_t>(perBlock) * recordSize);
        file->readAt(buffer.data(), count * recordSize, first * static_cast<int64_t>(recordSize));
        return {first, count};
    }
};

// The pass over the worlds, in two lanes: each lane is the planet blocks of one half of the
// planets, then the blocks of their moons. A thread works through its own lane, then helps with
// the other. Most races' worlds lie within one half, so their best are kept by one thread only.
// A planet block lists the systems of its planets with moons in reach, which the moons need: a
// moon block waits for the planet blocks it looks into.
class WorldPass {
public:
    static constexpr size_t kBlockBytes = 1 << 20;

    WorldPass(const std::string& base, const std::vector<RaceInfo>& info, const Candidates& cand)
        : info_(info), cand_(cand), pln_(base + ext::Pln, PlanetRecord::kSize, kBlockBytes),
          mon_(base + ext::Mon, MoonRecord::kSize, kBlockBytes), planetDone_(pln_.blocks), hosts_(pln_.blocks) {
        const size_t planetSplit = pln_.blocks / 2;
        const size_t moonSplit = FirstMoonBlockFrom(static_cast<int64_t>(planetSplit) * pln_.perBlock);
        lanes_[0].set(0, planetSplit, 0, moonSplit);
        lanes_[1].set(planetSplit, pln_.blocks, moonSplit, mon_.blocks);
    }

    int64_t planets() const { return pln_.records; }
    int64_t moons() const { return mon_.records; }

    // One thread's work (lane 0 or 1), until no block is left; a failure stops the other thread too.
    void run(size_t lane, Gathered& g) {
        g.heaps.resize(info_.size());
        g.worst.assign(info_.size(), -std::numeric_limits<double>::infinity());
        std::vector<uint8_t> buffer;
        try {
            for (Lane* l : {&lanes_[lane], &lanes_[1 - lane]}) {
                for (size_t u = l->next++; !failed_ && u < l->units; u = l->next++) {
                    if (u < l->planetBlocks) {
                        planetBlock(l->firstPlanetBlock + u, buffer, g);
                    } else {
                        moonBlock(l->firstMoonBlock + (u - l->planetBlocks), buffer, g);
                    }
                }
            }
        } catch (...) {
            fail();
            throw;
        }
    }

private:
    struct Host {
        uint32_t planet;  // a moon names its planet in 31 bits
        uint32_t system;
    };
    // Finds a planet in its block's list, moving on from the last find (moons come in the order
    // of their planets; a moon out of order is searched for).
    struct HostCursor {
        const std::vector<Host>* list = nullptr;
        size_t at = 0;
        int64_t last = -1;
        const Host* find(const std::vector<Host>& hosts, int64_t planet) {
            if (list != &hosts || planet < last) {
                list = &hosts;
                const auto before = [](const Host& h, int64_t p) { return int64_t{h.planet} < p; };
                at = static_cast<size_t>(std::lower_bound(hosts.begin(), hosts.end(), planet, before) - hosts.begin());
            }
            last = planet;
            while (at < hosts.size() && int64_t{hosts[at].planet} < planet) ++at;
            return at < hosts.size() && int64_t{hosts[at].planet} == planet ? &hosts[at] : nullptr;
        }
    };

    void planetBlock(size_t b, std::vector<uint8_t>& buffer, Gathered& g) {
        const auto [first, count] = pln_.read(b, buffer);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* bytes = buffer.data() + i * PlanetRecord::kSize;
            const int64_t n = first + static_cast<int64_t>(i);
            const History::PlanetMarks marks = marksAt_(bytes);
            if (!(marks == History::PlanetMarks{})) g.markedPlanets.push_back({n, marks});
            const int32_t system = byteio::Get<int32_t>(bytes, at::planet::system_id);
            const auto [from, to] = cand_.of(system);
            if (from == to) continue;
            if (bytes[at::planet::moon_count] > 0 && n <= INT32_MAX) {
                hosts_[b].push_back({static_cast<uint32_t>(n), static_cast<uint32_t>(system)});
            }
            const WorldFacts facts = PlanetFactsAt(bytes, false);
            if (!Settleable(facts)) continue;
            LazyGravity gravity{bytes, PlanetGravityAt};
            const double* penalty = penalties(g, static_cast<uint32_t>(system), from, to);
            for (uint32_t k = from; k < to; ++k) {
                Offer(g.heaps, g.worst, info_, cand_.race[k],
                      {facts, n, 1, static_cast<uint32_t>(system), cand_.distance[k], penalty[k - from]}, gravity);
            }
        }
        planetDone_[b].store(true, std::memory_order_release);
        planetDone_[b].notify_all();
    }

    void moonBlock(size_t b, std::vector<uint8_t>& buffer, Gathered& g) {
        const auto [first, count] = mon_.read(b, buffer);
        const uint8_t colonyMask = BitValue(planet::kColonyBit);
        size_t ready = SIZE_MAX;  // the planet block last known to be done
        HostCursor cursor;
        size_t hostBlock = 0;     // the planet block of the last host, from its first planet on
        int64_t blockFirst = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* bytes = buffer.data() + i * MoonRecord::kSize;
            const int64_t n = first + static_cast<int64_t>(i);
            if (bytes[at::moon::flags] & colonyMask) g.markedMoons.push_back(n);
            const int32_t host = byteio::Get<int32_t>(bytes, at::moon::planet_id);
            if (host < 0 || host >= pln_.records) continue;
            if (host < blockFirst || host >= blockFirst + pln_.perBlock) {  // a division only now and then
                hostBlock = static_cast<size_t>(host / pln_.perBlock);
                blockFirst = static_cast<int64_t>(hostBlock) * pln_.perBlock;
            }
            if (hostBlock != ready) {
                planetDone_[hostBlock].wait(false, std::memory_order_acquire);
                if (failed_) return;
                ready = hostBlock;
            }
            const Host* found = cursor.find(hosts_[hostBlock], host);
            if (!found) continue;
            const uint32_t system = found->system;
            const WorldFacts facts = MoonFactsAt(bytes, false);
            if (!Settleable(facts)) continue;
            LazyGravity gravity{bytes, MoonGravityAt};
            const auto [from, to] = cand_.of(system);
            const double* penalty = penalties(g, system, from, to);
            for (uint32_t k = from; k < to; ++k) {
                Offer(g.heaps, g.worst, info_, cand_.race[k],
                      {facts, n, 2, system, cand_.distance[k], penalty[k - from]}, gravity);
            }
        }
    }

    const double* penalties(Gathered& g, uint32_t system, uint32_t from, uint32_t to) const {
        if (g.penaltiesOf != system) {
            g.penalties.resize(to - from);
            for (uint32_t k = from; k < to; ++k) {
                g.penalties[k - from] = DistancePenalty(cand_.distance[k], info_[cand_.race[k]].reach);
            }
            g.penaltiesOf = system;
        }
        return g.penalties.data();
    }

    // Wakes a thread waiting for planets that will not come.
    void fail() {
        failed_ = true;
        for (std::atomic<bool>& done : planetDone_) {
            done.store(true, std::memory_order_release);
            done.notify_all();
        }
    }

    struct Lane {
        size_t firstPlanetBlock = 0, planetBlocks = 0, firstMoonBlock = 0, units = 0;
        std::atomic<size_t> next{0};
        void set(size_t planetFirst, size_t planetEnd, size_t moonFirst, size_t moonEnd) {
            firstPlanetBlock = planetFirst;
            planetBlocks = planetEnd - planetFirst;
            firstMoonBlock = moonFirst;
            units = planetBlocks + (moonEnd - moonFirst);
        }
    };

    // The first moon block whose first moon's planet is `planet` or later (moons come in the
    // order of their planets; when they do not, the lanes are only less even).
    size_t FirstMoonBlockFrom(int64_t planet) const {
        size_t low = 0, high = mon_.blocks;
        uint8_t moon[MoonRecord::kSize];
        while (low < high) {
            const size_t mid = low + (high - low) / 2;
            const int64_t offset = static_cast<int64_t>(mid) * mon_.perBlock * static_cast<int64_t>(sizeof moon);
            mon_.file->readAt(moon, sizeof moon, offset);
            if (byteio::Get<int32_t>(moon, at::moon::planet_id) < planet) low = mid + 1;
            else high = mid;
        }
        return low;
    }

    const std::vector<RaceInfo>& info_;
    const Candidates& cand_;
    const PlanetMarksReader marksAt_;
    const BlockedFile pln_, mon_;
    std::vector<std::atomic<bool>> planetDone_;
    std::vector<std::vector<Host>> hosts_;  // by planet block: its planets with moons in reach
    std::array<Lane, 2> lanes_;
    std::atomic<bool> failed_{false};
};

struct GatherResult {
    std::vector<MarkedPlanet> markedPlanets;
    std::vector<int64_t> markedMoons;
    int64_t planets = 0, moons = 0;
};

// Reads .pln and .mon once on two threads: each race's best worlds within its full reach, best
// first, and the worlds that carry a colony mark now. The threads' best are merged (see
// WorseFirst: the result does not depend on which thread saw which world).
GatherResult GatherOptions(const std::string& base, const std::vector<RaceInfo>& info, const Candidates& cand,
                           std::vector<std::vector<Option>>& best) {
    WorldPass pass(base, info, cand);
    Gathered mine, other;
    SideBySide([&] { pass.run(1, other); }, [&] { pass.run(0, mine); });
    best.assign(info.size(), {});
    for (size_t r = 0; r < info.size(); ++r) {
        for (const Option& o : other.heaps[r]) Keep(mine.heaps[r], info[r], o);
        other.heaps[r] = {};
        std::vector<Option>& list = best[r];
        list = std::move(mine.heaps[r]);
        std::sort(list.begin(), list.end(), WorseFirst{});
    }
    GatherResult g;
    g.planets = pass.planets();
    g.moons = pass.moons();
    g.markedPlanets = std::move(mine.markedPlanets);
    g.markedPlanets.insert(g.markedPlanets.end(), other.markedPlanets.begin(), other.markedPlanets.end());
    std::sort(g.markedPlanets.begin(), g.markedPlanets.end(),
              [](const MarkedPlanet& a, const MarkedPlanet& b) { return a.planet < b.planet; });
    g.markedMoons = std::move(mine.markedMoons);
    g.markedMoons.insert(g.markedMoons.end(), other.markedMoons.begin(), other.markedMoons.end());
    std::sort(g.markedMoons.begin(), g.markedMoons.end());
    return g;
}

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

// The timeline: turn 0 is when the oldest space travel began (rounded to whole turns), the
// last turn ends in the present unless the options stop it earlier.
struct Timeline {
    int firstYear = 0;
    int turns = 1;
};

Timeline MakeTimeline(const std::vector<AlienRecord>& races, const std::vector<RaceInfo>& info, const HistoryOptions& o) {
    int oldest = 0;  // centuries
    for (size_t r = 0; r < races.size(); ++r) {
        if (info[r].placed) oldest = std::max<int>(oldest, races[r].spatial_age);
    }
    const int years = 100 * oldest;
    Timeline t;
    t.turns = std::max(1, (years + o.turn_years - 1) / o.turn_years);
    t.firstYear = -t.turns * o.turn_years;
    if (o.turns > 0) t.turns = std::min(t.turns, o.turns);
    return t;
}

// One war: the stronger side's chances at each colony of the weaker side come once.
struct War {
    uint32_t strong, weak;
    std::unordered_set<size_t> tried;
};

class HistoryRun {
public:
    HistoryRun(const std::vector<AlienRecord>& races, const std::vector<RaceInfo>& info, const HistoryOptions& options,
               History& history, Dice& dice)
        : races_(races), info_(info), options_(options), h_(history), dice_(dice),
          held_(races.size()), settled_(races.size(), 0) {
        // Room for every colony the history can found (a home and at most its wishes per race):
        // the lists never move, and no memory is left behind by growing them.
        size_t most = 0;
        for (const RaceInfo& i : info) most += i.placed ? 1 + static_cast<size_t>(i.wanted) : 0;
        h_.colonies.reserve(most);
        owner_.reserve(most);
        position_.reserve(most);
    }

    void homeworlds() {
        for (size_t r = 0; r < races_.size(); ++r) {
            if (!info_[r].placed) continue;
            HistoryColony c;
            c.colony = MakeHomeworld(races_[r], static_cast<uint16_t>(r), dice_);
            c.colony.world_id = checked_cast<int32_t>(info_[r].homePlanet);
            c.system = info_[r].homeSystem;
            c.founded = 0;
            c.first_owner = static_cast<uint16_t>(r);
            add(c, info_[r].home);
        }
    }

    void settle(int turn, std::vector<std::vector<Option>>& options, const std::vector<uint32_t>& order,
                const std::vector<Point>& systems, std::vector<bool>& takenPlanets, std::vector<bool>& takenMoons) {
        const int year = h_.yearOf(turn);
        const int endYear = h_.yearOf(h_.turns);
        const int age = static_cast<int>(Round((endYear - year) / 100.0L));
        for (uint32_t r : order) {
            const double fraction = ReachFraction(races_[r], year, options_.pace);
            if (fraction <= 0) continue;
            const int allowed = std::min(info_[r].wanted, static_cast<int>(std::ceil(info_[r].wanted * fraction - 1e-9)));
            if (settled_[r] >= allowed) continue;
            const double reach = info_[r].reach * fraction;
            std::vector<Option>& list = options[r];
            for (Option& o : list) {
                if (settled_[r] >= allowed) break;
                if (o.kind == 0) continue;  // gone
                std::vector<bool>& taken = o.kind == 1 ? takenPlanets : takenMoons;
                if (taken[static_cast<size_t>(o.world)]) {
                    o.kind = 0;
                    continue;
                }
                if (o.distance > reach + 1e-9) continue;  // not yet within reach
                taken[static_cast<size_t>(o.world)] = true;
                ColonyContext context{&races_[r], static_cast<uint16_t>(r), o.facts(), o.habitable,
                                      o.distance, info_[r].reach, age};
                HistoryColony c;
                c.colony = MakeSettlement(context, dice_);
                c.colony.world_kind = o.kind;
                c.colony.world_id = checked_cast<int32_t>(o.world);
                c.system = static_cast<int32_t>(o.system);
                c.founded = turn;
                c.first_owner = static_cast<uint16_t>(r);
                add(c, systems[o.system]);
                ++settled_[r];
                o.kind = 0;
            }
            std::erase_if(list, [](const Option& o) { return o.kind == 0; });
        }
    }

    void meet(int turn, const Contact& pair) {
        const Temper temper{options_.aggression, options_.peaceful};
        const uint8_t relation = DrawRelation(races_[pair.a], races_[pair.b], dice_, temper);
        h_.contacts.push_back({{static_cast<uint16_t>(pair.a), static_cast<uint16_t>(pair.b), relation}, turn});
        if (relation != 1 || races_[pair.a].tech_level == races_[pair.b].tech_level) return;
        const uint32_t strong = races_[pair.a].tech_level > races_[pair.b].tech_level ? pair.a : pair.b;
        wars_.push_back({strong, strong == pair.a ? pair.b : pair.a, {}});
    }

    // Each war: the stronger side takes, on 1d3 = 1, colonies of the weaker side (not its home
    // world, not one going its own way) that lie within its present reach.
    void fight(int turn) {
        const int year = h_.yearOf(turn);
        for (War& w : wars_) {
            const double reach = info_[w.strong].reach * ReachFraction(races_[w.strong], year, options_.pace);
            if (reach <= 0) continue;
            std::vector<size_t> kept;
            for (size_t k : held_[w.weak]) {
                HistoryColony& c = h_.colonies[k];
                if (owner_[k] != w.weak) continue;  // taken by someone else meanwhile
                bool captured = false;
                if (!c.home() && c.colony.allegiance_id != ColonyRecord::kIndependent && !w.tried.count(k) &&
                    Distance(position_[k], info_[w.strong].home) <= reach) {
                    w.tried.insert(k);
                    const int roll = dice_.roll(3, 1);
                    captured = roll == 1;
                }
                if (captured) {
                    owner_[k] = static_cast<uint16_t>(w.strong);
                    c.changes.push_back({turn, owner_[k]});
                    held_[w.strong].push_back(k);
                } else {
                    kept.push_back(k);
                }
            }
            held_[w.weak] = std::move(kept);
        }
    }

    // The end: colonies that go their own way break away half-way between their founding and
    // the present; captured colonies are governed as subjugated; a wide empire names a capital.
    void finish() {
        for (size_t k = 0; k < h_.colonies.size(); ++k) {
            HistoryColony& c = h_.colonies[k];
            if (c.colony.allegiance_id == ColonyRecord::kIndependent) {
                c.changes.push_back({c.founded + (h_.turns - c.founded + 1) / 2, ColonyRecord::kIndependent});
                continue;
            }
            c.colony.allegiance_id = owner_[k];
            if (owner_[k] != c.colony.race_id) c.colony.government = kSubjugatedColony;
        }
        for (size_t r = 0; r < races_.size(); ++r) {
            if (settled_[r] < kCapitalFrom) continue;
            HistoryColony* capital = nullptr;
            for (size_t k : held_[r]) {
                HistoryColony& c = h_.colonies[k];
                if (c.home() || c.colony.race_id != r || c.colony.allegiance_id != r) continue;
                if (!capital || c.colony.population > capital->colony.population) capital = &c;
            }
            if (capital) MakeCapital(capital->colony);
        }
    }

private:
    void add(const HistoryColony& c, const Point& at) {
        held_[c.first_owner].push_back(h_.colonies.size());
        owner_.push_back(c.first_owner);
        position_.push_back(at);
        h_.colonies.push_back(c);
    }

    const std::vector<AlienRecord>& races_;
    const std::vector<RaceInfo>& info_;
    const HistoryOptions& options_;
    History& h_;
    Dice& dice_;
    std::vector<std::vector<size_t>> held_;  // colonies by present owner (filtered lazily)
    std::vector<uint16_t> owner_;            // present owner of each colony
    std::vector<Point> position_;
    std::vector<int> settled_;
    std::vector<War> wars_;
};

// The first turn at which two races' reaches meet; 0 when they do not within the history.
int MeetingTurn(const History& h, const AlienRecord& a, const RaceInfo& ia, const AlienRecord& b, const RaceInfo& ib,
                double pace) {
    const double d = Distance(ia.home, ib.home);
    for (int t = 1; t <= h.turns; ++t) {
        const int year = h.yearOf(t);
        const double reach = ia.reach * ReachFraction(a, year, pace) + ib.reach * ReachFraction(b, year, pace);
        if (reach > 0 && d <= reach + 1e-9) return t;
    }
    return 0;
}

// Contacts by the turn their reaches meet, then by races.
struct Meeting {
    int turn;
    Contact pair;
};

std::vector<Meeting> Meetings(const History& h, const std::vector<AlienRecord>& races,
                              const std::vector<RaceInfo>& info, double pace) {
    std::vector<Meeting> meetings;
    for (const Contact& c : FindContacts(info)) {
        const int turn = MeetingTurn(h, races[c.a], info[c.a], races[c.b], info[c.b], pace);
        if (turn > 0) meetings.push_back({turn, c});
    }
    std::stable_sort(meetings.begin(), meetings.end(),
                     [](const Meeting& x, const Meeting& y) { return x.turn < y.turn; });
    return meetings;
}

HistoryOptions Checked(HistoryOptions o) {
    o.turn_years = std::clamp(o.turn_years, 1, 1000);
    o.turns = std::max(o.turns, 0);
    o.pace = std::clamp(o.pace, 0.25, 4.0);
    o.aggression = std::clamp(o.aggression, 0.0, 3.0);
    return o;
}

int32_t Millions(int64_t thousands) { return checked_cast<int32_t>(Round(thousands / 1000.0L)); }

}  // namespace

uint16_t HistoryColony::allegianceAt(int turn) const {
    if (turn < founded) return kNotFounded;
    uint16_t owner = first_owner;
    for (const Change& c : changes) {
        if (c.turn > turn) break;
        owner = c.allegiance;
    }
    return owner;
}

History build_history(const std::string& base, const HistoryOptions& requested, const HistoryProgress& progress) {
    const HistoryOptions options = Checked(requested);
    auto report = [&](int permille) {
        if (progress && !progress(permille)) throw Cancelled();
    };
    History h;
    report(0);
    // The races on one thread while the systems' positions are read on the other, then the
    // home planets by both, half each.
    std::vector<AlienRecord> races;
    HomePlanets homes;
    std::vector<Point> systems;
    SideBySide(
        [&] {
            races = ReadAll<AlienRecord>(base + ext::Aln);
            homes = ListHomePlanets(races);
        },
        [&] { systems = ReadSystemPositions(base); });
    const size_t half = homes.numbers.size() / 2;
    SideBySide([&] { ReadHomePlanets(homes, 0, half, base); },
               [&] { ReadHomePlanets(homes, half, homes.numbers.size(), base); });
    h.races = races.size();
    report(100);
    const std::vector<RaceInfo> info = PlaceRaces(races, homes, systems, options.pace);
    const int64_t planetCount = RecordCount(base + ext::Pln, PlanetRecord::kSize);
    h.seed = options.seed != 0 ? options.seed : SectorSeed(systems.size(), planetCount, races.size());
    RandomDice dice(h.seed);
    const Timeline timeline = MakeTimeline(races, info, options);
    h.first_year = timeline.firstYear;
    h.turn_years = options.turn_years;
    h.turns = timeline.turns;

    HistoryRun run(races, info, options, h, dice);
    std::vector<Meeting> meetings;
    // Each race's worlds within its full reach, best first.
    std::vector<std::vector<Option>> options_(races.size());
    std::vector<bool> takenPlanets, takenMoons;
    {
        Candidates cand;
        // The home worlds (the first draws of the dice) and the meetings need none of the worlds
        // the pass gathers: they are made beside the grid and the candidates.
        SideBySide(
            [&] {
                run.homeworlds();
                meetings = Meetings(h, races, info, options.pace);
            },
            [&] {
                const SpatialGrid grid(systems, kSystemGridCell);
                cand = FindCandidates(info, systems, grid);
            });
        GatherResult g = GatherOptions(base, info, cand, options_);
        report(700);
        for (const MarkedPlanet& m : g.markedPlanets) {
            h.marked_planets.push_back(m.planet);
            h.marked_planet_marks.push_back(m.marks);
        }
        h.marked_moons = std::move(g.markedMoons);
        takenPlanets.assign(static_cast<size_t>(std::max<int64_t>(g.planets, 0)), false);
        takenMoons.assign(static_cast<size_t>(std::max<int64_t>(g.moons, 0)), false);
    }
    for (const HistoryColony& c : h.colonies) takenPlanets[static_cast<size_t>(c.colony.world_id)] = true;

    // The strongest races choose first.
    std::vector<uint32_t> order;
    for (size_t r = 0; r < races.size(); ++r) {
        if (info[r].placed && info[r].wanted > 0) order.push_back(static_cast<uint32_t>(r));
    }
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (races[a].tech_level != races[b].tech_level) return races[a].tech_level > races[b].tech_level;
        return races[a].spatial_age > races[b].spatial_age;
    });

    size_t next = 0;
    for (int turn = 1; turn <= h.turns; ++turn) {
        run.settle(turn, options_, order, systems, takenPlanets, takenMoons);
        for (; next < meetings.size() && meetings[next].turn == turn; ++next) run.meet(turn, meetings[next].pair);
        run.fight(turn);
        report(700 + 300 * turn / h.turns);
    }
    run.finish();
    return h;
}

std::vector<ColonyRecord> ColoniesAt(const History& h, int turn) {
    std::vector<ColonyRecord> out;
    for (const HistoryColony& c : h.colonies) {
        const uint16_t owner = c.allegianceAt(turn);
        if (owner == kNotFounded) continue;
        ColonyRecord r = c.colony;
        r.allegiance_id = owner;
        out.push_back(r);
    }
    return out;
}

std::vector<ContactRecord> ContactsAt(const History& h, int turn) {
    std::vector<ContactRecord> out;
    for (const HistoryContact& c : h.contacts) {
        if (c.met <= turn) out.push_back(c.contact);
    }
    return out;
}

std::vector<EmpireRecord> EmpiresAt(const History& h, int turn) {
    const size_t n = h.races;
    std::vector<EmpireRecord> e(n);
    std::vector<int64_t> own(n, 0), captive(n, 0), subjects(n, 0), independent(n, 0);  // thousands
    std::vector<int64_t> economy(n, 0), military(n, 0);
    for (const HistoryColony& hc : h.colonies) {
        const uint16_t a = hc.allegianceAt(turn);
        if (a == kNotFounded) continue;
        const ColonyRecord& c = hc.colony;
        const int64_t people = PopulationOf(c);
        if (a == ColonyRecord::kIndependent) {
            ++e[c.race_id].independent_colonies;
            independent[c.race_id] += people;
            continue;
        }
        ++(c.world_kind == world_kind::kPlanet ? e[a].planets : e[a].moons);
        economy[a] += c.gnp;
        military[a] += c.power;
        if (c.race_id != a) {
            ++e[a].captive_planets;
            captive[a] += people;
        } else if (!hc.home() && c.natives_pct > 0) {
            ++e[a].subjugated_planets;
            const int64_t natives = people * c.natives_pct / 100;
            subjects[a] += natives;
            own[a] += people - natives;
        } else {
            own[a] += people;
        }
    }
    std::vector<int64_t> bonus(n, 0);
    for (const HistoryContact& hc : h.contacts) {
        // Trade 5 %, alliance 10 %, unity 15 % of the partner's economy.
        const ContactRecord& c = hc.contact;
        if (hc.met > turn || c.relation < 3) continue;
        const long double share = 0.05L * (c.relation - 2);
        bonus[c.race_a] += Round(share * economy[c.race_b]);
        bonus[c.race_b] += Round(share * economy[c.race_a]);
    }
    for (size_t r = 0; r < n; ++r) {
        e[r].economic_power = checked_cast<int32_t>(economy[r]);
        e[r].military_power = checked_cast<int32_t>(military[r]);
        e[r].native_population = Millions(own[r]);
        e[r].captive_population = Millions(captive[r]);
        e[r].subjects_population = Millions(subjects[r]);
        e[r].independent_population = Millions(independent[r]);
        e[r].trade_bonus = checked_cast<int32_t>(bonus[r]);
    }
    return e;
}

void main_colony(std::vector<int32_t>& economic_power, std::vector<int32_t>& native_population,
                 std::vector<int32_t>& trade_bonus, std::vector<int32_t>& independent_population,
                 std::vector<int32_t>& captive_population, std::vector<int32_t>& subjects_population,
                 std::vector<int32_t>& planets, std::vector<int32_t>& captive_planets,
                 std::vector<int32_t>& subjugated_planets, std::vector<int32_t>& moons, std::vector<int32_t>& spare,
                 std::vector<int32_t>& independent_colonies, const std::string& base, const std::string& col_file,
                 const std::string& con_file, const std::string& aln_file) {
    // Held from the first read, so the history is built from the sector it is written to.
    const SectorLock lock(base);
    const size_t races = static_cast<size_t>(std::max<int64_t>(RecordCount(aln_file, AlienRecord::kSize), 0));
    const History h = build_history(base, HistoryOptions{});
    WriteColoniesAndMarks(base, h, col_file, con_file, "", true);
    const std::vector<EmpireRecord> e = EmpiresAt(h, h.turns);
    const size_t n = std::min(races, e.size());
    for (auto* a : {&economic_power, &native_population, &trade_bonus, &independent_population, &captive_population,
                    &subjects_population, &planets, &captive_planets, &subjugated_planets, &moons, &spare,
                    &independent_colonies}) {
        a->assign(races, 0);
    }
    for (size_t r = 0; r < n; ++r) {
        economic_power[r] = e[r].economic_power;
        native_population[r] = e[r].native_population;
        trade_bonus[r] = e[r].trade_bonus;
        independent_population[r] = e[r].independent_population;
        captive_population[r] = e[r].captive_population;
        subjects_population[r] = e[r].subjects_population;
        planets[r] = e[r].planets;
        captive_planets[r] = e[r].captive_planets;
        subjugated_planets[r] = e[r].subjugated_planets;
        moons[r] = e[r].moons;
        independent_colonies[r] = e[r].independent_colonies;
    }
    // spare is reserved: stays 0
}

namespace {
void LookForCivilisations(const std::string& base, Civilisations existing) {
    if (existing == Civilisations::OnlyIntoEmpty && HasCivilisations(base)) {
        throw AlreadyHasCivilisations(base + " already has civilisations");
    }
}
}  // namespace

void write_history(const std::string& base, const History& history, Civilisations existing) {
    const SectorLock lock(base);
    LookForCivilisations(base, existing);
    WriteColoniesAndMarks(base, history, base + ext::Col, base + ext::Con, base + ext::Emp);
}

History build_and_write_history(const std::string& base, const HistoryOptions& options, Civilisations existing,
                                const HistoryProgress& progress) {
    const SectorLock lock(base);
    LookForCivilisations(base, existing);
    History h = build_history(base, options, progress);
    WriteColoniesAndMarks(base, h, base + ext::Col, base + ext::Con, base + ext::Emp, true);
    return h;
}

}  // namespace tharnex
