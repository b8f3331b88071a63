// The history's reading of a sector: home planets, candidates, and the pass over the worlds.
#include "tharnex/world_pass.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "common/bits.h"
#include "common/side_by_side.h"
#include "sector/block_file.h"
#include "sector/block_reader.h"
#include "sector/byte_io.h"
#include "sector/record_file.h"
#include "sector/record_layout.h"
#include "sector/sector_files.h"
#include "tharnex/colony_rules.h"
#include "tharnex/sector_access.h"

namespace tharnex {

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

namespace {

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
        CharacteristicSet set{};
        SetFlag(set, characteristic::kHighPopulation);
        for (size_t i = 0; i < set.size(); ++i) {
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
    static constexpr size_t kBlockBytes = kReadBlockBytes;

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

}  // namespace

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

}  // namespace tharnex
