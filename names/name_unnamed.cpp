/*
 * Walks a sector's systems in record order, gathers the planets, moons and races of each in
 * memory, lets NameSystemUnique fill the blanks and notes each filled name as a Change. Plan only
 * reads; NameUnnamed then applies the changes, keeping the old bytes for a rollback. Planner
 * carries state from system to system (records already taken, races by home planet), so survey
 * must run before the first gather. One UsedNames set serves the whole run, so a system is checked
 * against the names given to those before it.
 */
#include "names/name_unnamed.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "names/rng.h"
#include "names/system_names.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"

namespace names {
namespace {

// The order must match the initialisers in Files, where a slot's position fixes its record size.
// kFiles is the number of files, not a file.
enum FileIndex { kSun, kPln, kMon, kAln, kFiles };

struct Files {
    std::array<RawRecordFile, kFiles> f{RawRecordFile(SystemRecord::kSize), RawRecordFile(PlanetRecord::kSize),
                                        RawRecordFile(MoonRecord::kSize), RawRecordFile(AlienRecord::kSize)};
    explicit Files(const std::string& base, RawRecordFile::Mode mode) {
        f[kSun].open(base + ext::Sun, mode);
        f[kPln].open(base + ext::Pln, mode);
        f[kMon].open(base + ext::Mon, mode);
        f[kAln].open(base + ext::Aln, mode);
    }
};

// Gives nothing for a negative number or a failed read, so callers can skip a bad link or record
// and go on.
template <typename R>
std::optional<R> Read(RawRecordFile& file, int64_t n) {
    uint8_t buf[R::kSize];
    if (n < 0 || !file.read(n, buf)) return std::nullopt;
    R r;
    Decode(buf, r);
    return r;
}

struct Change {
    FileIndex file;
    int64_t record;
    std::string name;
};

// A seed of the sector's own: its header's name, so naming the same sector twice agrees.
uint64_t SectorSeed(const std::string& base) {
    const auto header = ReadSectorHeader(base);
    // Without a header, or with an empty sector name, the seed stays at this constant. Otherwise
    // each byte is mixed in before the next, so letter order matters. The cast keeps bytes above
    // 127 from being sign-extended where char is signed.
    uint64_t h = 0x6e616d6573ull;  // "names"
    if (header) {
        for (const char c : header->sector_name) h = Mix64(h ^ static_cast<unsigned char>(c));
    }
    return h;
}

// One system's records as read, with the record number of each.
struct Gathered {
    SystemRecord system;
    std::vector<PlanetRecord> planets;
    std::vector<MoonRecord> moons;
    std::vector<AlienRecord> races;
    std::vector<int64_t> planetNo, moonNo, raceNo;
};

class Planner {
public:
    explicit Planner(Files& files) : files_(files) {
        // One flag per record, sized by the file's count, so take can use the size as its range
        // check. The kSun slot stays empty: systems are read by number and do not pass through
        // take.
        visited_[kPln].assign(static_cast<size_t>(files_.f[kPln].count()), false);
        visited_[kMon].assign(static_cast<size_t>(files_.f[kMon].count()), false);
        visited_[kAln].assign(static_cast<size_t>(files_.f[kAln].count()), false);
    }

    // Every given system and race name is taken; races are found by their home planet.
    void survey(UsedNames& used) {
        const int64_t races = files_.f[kAln].count();
        for (int64_t n = 0; n < races; ++n) {
            const auto a = Read<AlienRecord>(files_.f[kAln], n);
            if (!a) continue;
            if (!a->name.empty()) used.add(a->name);
            homes_.emplace_back(HomePlanet(*a), n);
        }
        // Sorting serves the binary search in gather and puts the races of one planet in record
        // order.
        std::sort(homes_.begin(), homes_.end());
        const int64_t systems = files_.f[kSun].count();
        for (int64_t n = 0; n < systems; ++n) {
            const auto s = Read<SystemRecord>(files_.f[kSun], n);
            if (s && !s->name.empty()) used.add(s->name);
        }
    }

    // The system's planets (each record once in the sector: a damaged link to records
    // already seen is not followed), their moons and the races living on them.
    Gathered gather(const SystemRecord& system) {
        Gathered g;
        g.system = system;
        // A star count of 0 is treated as 1, and one above kMaxStars is cut. Stars past the count
        // get no planets.
        const int stars = std::clamp<int>(system.star_count, 1, kMaxStars);
        for (int star = 0; star < kMaxStars; ++star) {
            const int count = star < stars ? system.planet_count[static_cast<size_t>(star)] : 0;
            int taken = 0;
            for (int k = 0; k < count; ++k) {
                const int64_t n = int64_t{system.first_planet[static_cast<size_t>(star)]} + k;
                auto p = take<PlanetRecord>(kPln, n);
                if (!p) continue;
                g.planets.push_back(std::move(*p));
                g.planetNo.push_back(n);
                ++taken;
            }
            // The count must equal the planets really taken, because StarOf finds a planet's star
            // by summing these counts. Say star 1 claims 3 planets but one was seen before: with 2
            // stored here, planets[2] is star 2's first and gets suffix "Bb"; with 3 it would pass
            // for star 1's third, "d".
            g.system.planet_count[static_cast<size_t>(star)] = static_cast<uint8_t>(taken);
        }
        for (size_t i = 0; i < g.planets.size(); ++i) {
            const PlanetRecord& planet = g.planets[i];
            for (int k = 0; k < planet.moon_count; ++k) {
                const int64_t n = int64_t{planet.first_moon} + k;
                auto m = take<MoonRecord>(kMon, n);
                if (!m) continue;
                // The link becomes an index into g.planets, which is how NameMoons looks up the
                // parent. This stays in memory, as a Change carries nothing but a name.
                m->planet_id = static_cast<int32_t>(i);
                g.moons.push_back(std::move(*m));
                g.moonNo.push_back(n);
            }
            // The searched value is a dummy: the comparison ignores it and tests against
            // planetNo[i]. With homes_ (4,9), (7,2), (7,5) and planet 7, the search stops at (7,2)
            // and the loop takes races 2 and 5.
            const auto first = std::lower_bound(homes_.begin(), homes_.end(), std::make_pair(int32_t{0}, int64_t{0}),
                                                [&](const auto& a, const auto&) { return a.first < g.planetNo[i]; });
            for (auto it = first; it != homes_.end() && it->first == g.planetNo[i]; ++it) {
                auto a = take<AlienRecord>(kAln, it->second);
                if (!a) continue;
                a->planet_id = static_cast<int32_t>(i);
                g.races.push_back(std::move(*a));
                g.raceNo.push_back(it->second);
            }
        }
        return g;
    }

private:
    template <typename R>
    std::optional<R> take(FileIndex file, int64_t n) {
        std::vector<bool>& seen = visited_[file];
        if (n < 0 || n >= static_cast<int64_t>(seen.size()) || seen[static_cast<size_t>(n)]) return std::nullopt;
        // Marked before the read, so a record that fails to read is not tried again through
        // another link.
        seen[static_cast<size_t>(n)] = true;
        return Read<R>(files_.f[file], n);
    }

    Files& files_;
    std::array<std::vector<bool>, kFiles> visited_;
    std::vector<std::pair<int32_t, int64_t>> homes_;  // (home planet, race record), sorted
};

// The two lists must match index for index, and numbers with them; naming fills in texts but does
// not add or move records. A name that was given, or is still blank, makes no Change.
template <typename R>
void Collect(const std::vector<R>& before, const std::vector<R>& after, const std::vector<int64_t>& numbers,
             FileIndex file, std::vector<Change>& changes, int64_t& count) {
    for (size_t i = 0; i < before.size(); ++i) {
        if (!before[i].name.empty() || after[i].name.empty()) continue;
        changes.push_back({file, numbers[i], after[i].name});
        ++count;
    }
}

std::vector<Change> Plan(Files& files, uint64_t seed, NamedCounts& counts) {
    UsedNames used;
    Planner planner(files);
    planner.survey(used);
    std::vector<Change> changes;
    const int64_t systems = files.f[kSun].count();
    for (int64_t n = 0; n < systems; ++n) {
        const auto system = Read<SystemRecord>(files.f[kSun], n);
        if (!system) continue;
        // The untouched copy shows afterwards which names were blank. Naming works on g through
        // records.
        const Gathered before = planner.gather(*system);
        Gathered g = before;
        SystemRecords records{g.system, g.planets, g.moons, g.races};
        // The record number is the system's key, so two systems under one seed draw from different
        // streams.
        NameSystemUnique(records, NamingKey{seed, static_cast<uint64_t>(n)}, used);
        if (before.system.name.empty() && !g.system.name.empty()) {
            changes.push_back({kSun, n, g.system.name});
            ++counts.systems;
        }
        Collect(before.planets, g.planets, g.planetNo, kPln, changes, counts.planets);
        Collect(before.moons, g.moons, g.moonNo, kMon, changes, counts.moons);
        Collect(before.races, g.races, g.raceNo, kAln, changes, counts.races);
    }
    return changes;
}

// Reads the record afresh instead of writing the gathered copy, whose counts and links were
// altered for naming. If that read fails, old stays empty, which tells the rollback that there is
// nothing to restore.
template <typename R>
void Rename(RawRecordFile& file, int64_t n, const std::string& name, std::vector<uint8_t>& old) {
    std::vector<uint8_t> bytes(R::kSize);
    if (!file.read(n, bytes.data())) throw IoError("read", file.path(), "record missing");
    old = std::move(bytes);  // from here on the record may change, and is put back on failure
    R r;
    Decode(old.data(), r);
    r.name = name;
    uint8_t buf[R::kSize];
    Encode(r, buf);
    file.write(n, buf);
}

// Turns the file index, known at run time, into the record type that Rename needs for size and
// layout.
void Apply(Files& files, const Change& c, std::vector<uint8_t>& old) {
    RawRecordFile& file = files.f[c.file];
    switch (c.file) {
    case kSun: return Rename<SystemRecord>(file, c.record, c.name, old);
    case kPln: return Rename<PlanetRecord>(file, c.record, c.name, old);
    case kMon: return Rename<MoonRecord>(file, c.record, c.name, old);
    case kAln: return Rename<AlienRecord>(file, c.record, c.name, old);
    case kFiles: break;
    }
}

}  // namespace

void AddSectorNames(const std::string& base, UsedNames& used) {
    // The tag's value is unused; it just carries the record type into the lambda.
    const auto add = [&](auto tag, const char* extension) {
        using R = decltype(tag);
        const std::string path = base + extension;
        if (!std::filesystem::exists(path)) return;
        RawRecordFile file(R::kSize, path, RawRecordFile::Mode::Read);
        const int64_t n = file.count();
        for (int64_t i = 0; i < n; ++i) {
            const auto r = Read<R>(file, i);
            if (r && !r->name.empty()) used.add(r->name);
        }
    };
    add(SystemRecord{}, ext::Sun);
    add(AlienRecord{}, ext::Aln);
}

NamedCounts CountUnnamed(const std::string& base) {
    Files files(base, RawRecordFile::Mode::Read);
    NamedCounts counts;
    const auto count = [&](auto tag, FileIndex file, int64_t& out) {
        using R = decltype(tag);
        const int64_t n = files.f[file].count();
        for (int64_t i = 0; i < n; ++i) {
            const auto r = Read<R>(files.f[file], i);
            if (r && r->name.empty()) ++out;
        }
    };
    count(SystemRecord{}, kSun, counts.systems);
    count(PlanetRecord{}, kPln, counts.planets);
    count(MoonRecord{}, kMon, counts.moons);
    count(AlienRecord{}, kAln, counts.races);
    return counts;
}

NamedCounts NameUnnamed(const std::string& base) {
    // Taken before the seed and the records are read, so the plan and the writes fall under one
    // lock. Locals are destroyed in reverse order, so files goes before the lock does.
    const SectorLock lock(base);
    const uint64_t seed = SectorSeed(base);
    Files files(base, RawRecordFile::Mode::ReadWrite);
    NamedCounts counts;
    const std::vector<Change> changes = Plan(files, seed, counts);

    // Old bytes of every record rewritten so far, to put back if a later write fails.
    std::vector<std::pair<const Change*, std::vector<uint8_t>>> written;
    // With the space reserved, noting a change does not have to regrow the list between two
    // writes.
    written.reserve(changes.size());
    try {
        for (const Change& c : changes) {
            // The entry goes in before the write, so a write that fails halfway already has its
            // old bytes on the list.
            written.emplace_back(&c, std::vector<uint8_t>{});
            Apply(files, c, written.back().second);
        }
        // Flushing belongs inside the try: an error that shows up only here must also undo the
        // changes.
        for (RawRecordFile& f : files.f) f.flush();
    } catch (...) {
        for (auto it = written.rbegin(); it != written.rend(); ++it) {
            if (it->second.empty()) continue;  // never read, never changed
            try {
                files.f[it->first->file].write(it->first->record, it->second.data());
            } catch (...) {
                // Keep putting back the others; the first error is what the caller hears.
            }
        }
        throw;
    }
    return counts;
}

}  // namespace names
