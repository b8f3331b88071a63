#include "tharnex/colony_write.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <unordered_map>
#include <vector>

#include "common/bits.h"
#include "sector/block_file.h"
#include "sector/byte_io.h"
#include "sector/codes.h"
#include "sector/record_file.h"
#include "sector/record_layout.h"
#include "sector/sector_files.h"
#include "sector/commit.h"
#include "sector/sector_lock.h"
#include "tharnex/sector_access.h"

namespace tharnex {
namespace {

constexpr int kCrowdedPopulation = 45;  // population code from which a world is crowded

template <typename R>
std::string Bytes(const std::vector<R>& records) {
    std::string out(records.size() * R::kSize, '\0');
    for (size_t i = 0; i < records.size(); ++i) Encode(records[i], reinterpret_cast<uint8_t*>(out.data() + i * R::kSize));
    return out;
}

// Records whose marks change, before and after; neighbours that touch share one edit.
struct Edit {
    int64_t offset;
    std::vector<uint8_t> before, after;
};

// The records of a file whose marks change: every candidate is read (neighbours in one read),
// `mark` sets its new bytes, and only the ones that differ are kept.
template <typename Mark>
std::vector<Edit> PlanEdits(const BlockFile& file, size_t recordSize, std::vector<int64_t> candidates, Mark mark) {
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<Edit> edits;
    std::vector<uint8_t> after(recordSize);
    SortedRecordReads(file, recordSize).visit(candidates, [&](int64_t n, const uint8_t* bytes) {
        std::copy(bytes, bytes + recordSize, after.begin());
        mark(n, after.data());
        if (std::equal(after.begin(), after.end(), bytes)) return;
        const int64_t offset = n * static_cast<int64_t>(recordSize);
        if (!edits.empty() && edits.back().offset + static_cast<int64_t>(edits.back().after.size()) == offset) {
            Edit& e = edits.back();
            e.before.insert(e.before.end(), bytes, bytes + recordSize);
            e.after.insert(e.after.end(), after.begin(), after.end());
        } else {
            edits.push_back({offset, std::vector<uint8_t>(bytes, bytes + recordSize), after});
        }
    });
    return edits;
}

using WorldColonies = std::unordered_map<int64_t, const ColonyRecord*>;

// The marks a planet gets: those of its colony, or none.
History::PlanetMarks MarksOf(const WorldColonies& onPlanet, int64_t planet) {
    History::PlanetMarks m;
    const auto it = onPlanet.find(planet);
    if (it == onPlanet.end()) return m;
    m.colony = true;
    m.colony_alien_id = static_cast<int16_t>(it->second->allegiance_id);  // 65535 (independent) is stored as -1
    m.crowded = it->second->population >= kCrowdedPopulation;
    return m;
}

// The worlds whose marks change, from the marks the history noted: those marked now that get
// other marks or none, and the colonies' worlds that carry none now.
std::vector<int64_t> PlanetsToChange(const History& h, const WorldColonies& onPlanet) {
    std::vector<int64_t> out;
    for (size_t i = 0; i < h.marked_planets.size(); ++i) {
        if (!(MarksOf(onPlanet, h.marked_planets[i]) == h.marked_planet_marks[i])) out.push_back(h.marked_planets[i]);
    }
    for (const auto& [planet, colony] : onPlanet) {
        if (!std::binary_search(h.marked_planets.begin(), h.marked_planets.end(), planet)) out.push_back(planet);
    }
    return out;
}

std::vector<int64_t> MoonsToChange(const History& h, const WorldColonies& onMoon) {
    std::vector<int64_t> out;
    for (int64_t moon : h.marked_moons) {
        if (!onMoon.count(moon)) out.push_back(moon);
    }
    for (const auto& [moon, colony] : onMoon) {
        if (!std::binary_search(h.marked_moons.begin(), h.marked_moons.end(), moon)) out.push_back(moon);
    }
    return out;
}

}  // namespace

void WriteColoniesAndMarks(const std::string& base, const History& h, const std::string& col_file,
                           const std::string& con_file, const std::string& emp_file, bool marksCurrent) {
    SectorCommit commit(base);
    const std::vector<ColonyRecord> colonies = ColoniesAt(h, h.present());
    WorldColonies onPlanet, onMoon;
    std::vector<int64_t> planets = h.marked_planets, moons = h.marked_moons;
    for (const ColonyRecord& c : colonies) {
        if (c.world_kind == world_kind::kPlanet) {
            onPlanet[c.world_id] = &c;
            planets.push_back(c.world_id);
        } else {
            onMoon[c.world_id] = &c;
            moons.push_back(c.world_id);
        }
    }
    if (marksCurrent && h.marked_planet_marks.size() == h.marked_planets.size()) {
        // Nobody has written the sector since the history noted its marks: only the worlds
        // whose marks change are read (and then written).
        planets = PlanetsToChange(h, onPlanet);
        moons = MoonsToChange(h, onMoon);
    }

    // The worlds first: a sector whose files cannot be written fails before anything changes.
    const BlockFile pln(base + ext::Pln, true);
    std::unique_ptr<BlockFile> mon;
    if (!moons.empty()) mon = std::make_unique<BlockFile>(base + ext::Mon, true);

    // The new files are written, and flushed to the disk (which takes the longest), while the
    // worlds' records are read; nothing visible changes before the commit.
    auto staging = std::async(std::launch::async, [&] {
        commit.replace(col_file, Bytes(colonies));
        commit.replace(con_file, Bytes(ContactsAt(h, h.present())));
        if (!emp_file.empty()) commit.replace(emp_file, Bytes(EmpiresAt(h, h.present())));
        commit.replace(base + ext::Chr, EncodeChronicle(StoredChronicle(h)));
    });

    const auto markPlanet = [&](int64_t n, uint8_t* p) {
        const History::PlanetMarks m = MarksOf(onPlanet, n);
        uint8_t flags = p[at::planet::flags];
        if (m.colony) SetBit(flags, planet::kColonyBit);
        else ClearBit(flags, planet::kColonyBit);
        p[at::planet::flags] = flags;
        byteio::Put(p, at::planet::colony_alien_id, m.colony_alien_id);
        if (m.crowded) SetFlagIn(p + at::planet::characteristics, characteristic::kSetBytes, characteristic::kHighPopulation);
        else ClearFlagIn(p + at::planet::characteristics, characteristic::kSetBytes, characteristic::kHighPopulation);
    };
    // The records are read on two threads, the planets split so both have as many to read.
    std::sort(planets.begin(), planets.end());
    planets.erase(std::unique(planets.begin(), planets.end()), planets.end());
    std::sort(moons.begin(), moons.end());
    moons.erase(std::unique(moons.begin(), moons.end()), moons.end());
    const size_t split = std::min(planets.size(), (planets.size() + (mon ? moons.size() : 0)) / 2);
    auto planetJob = std::async(std::launch::async, [&] {
        const std::vector<int64_t> first(planets.begin(), planets.begin() + static_cast<ptrdiff_t>(split));
        return PlanEdits(pln, PlanetRecord::kSize, first, markPlanet);
    });
    std::vector<Edit> moonEdits, laterPlanetEdits;
    try {
        const std::vector<int64_t> later(planets.begin() + static_cast<ptrdiff_t>(split), planets.end());
        laterPlanetEdits = PlanEdits(pln, PlanetRecord::kSize, later, markPlanet);
        if (mon) {
            moonEdits = PlanEdits(*mon, MoonRecord::kSize, moons, [&](int64_t n, uint8_t* m) {
                uint8_t flags = m[at::moon::flags];
                if (onMoon.count(n)) SetBit(flags, planet::kColonyBit);
                else ClearBit(flags, planet::kColonyBit);
                m[at::moon::flags] = flags;
            });
        }
    } catch (...) {
        planetJob.wait();
        staging.wait();
        throw;
    }
    std::vector<Edit> planetEdits = planetJob.get();
    planetEdits.insert(planetEdits.end(), std::make_move_iterator(laterPlanetEdits.begin()),
                       std::make_move_iterator(laterPlanetEdits.end()));

    staging.get();

    for (Edit& e : planetEdits) commit.patch(pln.path(), e.offset, std::move(e.before), std::move(e.after));
    for (Edit& e : moonEdits) commit.patch(mon->path(), e.offset, std::move(e.before), std::move(e.after));
    commit.commit();
}

}  // namespace tharnex
