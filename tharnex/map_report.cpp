// main_map: the sector report (<map base>.map) and, with the systems section, a star chart
// (<map base>.svg). Both are written while the sector is streamed, so their cost grows with
// the sector but the memory does not.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>

#include "common/errors.h"
#include "display/text_file.h"
#include "display/chronicle_text.h"
#include "display/texts.h"
#include "sector/block_file.h"
#include "sector/block_reader.h"
#include "sector/byte_io.h"
#include "sector/codes.h"
#include "sector/commit.h"
#include "sector/record_layout.h"
#include "sector/star_legend.h"
#include "sector/tables.h"
#include "tharnex/derived.h"
#include "tharnex/document.h"
#include "tharnex/map_chart.h"
#include "tharnex/map_facts.h"
#include "common/side_by_side.h"
#include "common/text_buffer.h"
#include "tharnex/sector_access.h"
#include "tharnex/tharnex.h"

namespace tharnex {

using namespace std::literals;

// The labels are empty when the sector has no readable race list, yet colonies may still name an
// owner, so a number past the end is shown as "[12]".
std::string RaceLabel(const SectorFacts& f, size_t r) {
    if (r < f.labels.size()) return f.labels[r];
    return fmt::format("[{}]", r);
}

// Gives the same text as RaceLabel but builds it in place, which spares a temporary string for
// each system and owner.
void AppendRaceLabel(std::string& out, const SectorFacts& f, size_t r) {
    if (r < f.labels.size()) {
        out += f.labels[r];
        return;
    }
    out += '[';
    AppendInt(out, static_cast<int64_t>(r));
    out += ']';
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
            // The table is flat, with ten subclasses to a type: type 2, subclass 5 is entry 25.
            for (int c = 0; c < kSubclasses; ++c) texts_[static_cast<size_t>(t * kSubclasses + c)] = Make(t, c);
        }
    }
    // Codes outside the table are made on the spot, so odd records still get a text. The callers
    // pass single bytes, so neither code can be negative.
    void append(std::string& out, int type, int subclass) const {
        if (type < kTypes && subclass < kSubclasses) out += texts_[static_cast<size_t>(type * kSubclasses + subclass)];
        else out += Make(type, subclass);
    }

private:
    static constexpr int kTypes = kStarTypes + 1, kSubclasses = 10;
    static std::string Make(int type, int subclass) {
        const std::string t = StarText(type, subclass);
        return t.empty() ? "?" : t;
    }
    std::array<std::string, kTypes * kSubclasses> texts_;
};

// Records [from, to) of a file in order, through a window that stays in the processor's cache.
template <typename R, typename Visit>
void VisitRecords(const std::string& path, int64_t from, int64_t to, Visit&& visit) {
    // The window is 131072 bytes, or one record if a record should be larger than that.
    constexpr size_t kWindowBytes = 128 << 10;
    // An empty range returns before the file is opened, so callers can pass 0 to 0 for a file they
    // do not want read.
    if (from >= to) return;
    BlockReader<R> file(path, std::max<size_t>(1, kWindowBytes / R::kSize));
    // The range is cut to the records that are there, which is why VisitAll can pass INT64_MAX as
    // its end.
    to = std::min(to, file.count());
    for (int64_t n = from; n < to; ++n) visit(n, file.bytesAt(n));
}

template <typename R, typename Visit>
void VisitAll(const std::string& path, Visit&& visit) {
    VisitRecords<R>(path, 0, INT64_MAX, std::forward<Visit>(visit));
}

// Makes one pass for the bounds, the counts, the occupied layers and, in a small sector, the
// positions. In an empty sector the bounds stay 0 and there are no layers.
void ScanSystems(const std::string& base, SectorFacts& f) {
    // One flag for every value an int16_t can take, so the layers come out ascending and unique
    // without a sort.
    std::vector<bool> layers(65536);
    bool first = true;
    VisitAll<SystemRecord>(base + ext::Sun, [&](int64_t, const uint8_t* bytes) {
        // Only the fields the scan needs: this pass reads the whole file.
        const int16_t x = byteio::Get<int16_t>(bytes, at::system::x), y = byteio::Get<int16_t>(bytes, at::system::y),
                      z = byteio::Get<int16_t>(bytes, at::system::z);
        // The first system sets both ends of each range; starting from 0 would stretch the bounds
        // to the origin.
        if (first) f.minX = f.maxX = x, f.minY = f.maxY = y, f.minZ = f.maxZ = z, first = false;
        f.minX = std::min(f.minX, x), f.maxX = std::max(f.maxX, x);
        f.minY = std::min(f.minY, y), f.maxY = std::max(f.maxY, y);
        f.minZ = std::min(f.minZ, z), f.maxZ = std::max(f.maxZ, z);
        // Shifts z to a non-negative index: -3 sets flag 32765, and the loop at the end subtracts
        // 32768 again.
        layers[static_cast<size_t>(z + 32768)] = true;
        // Limits the memory in a large sector. The list then holds fewer entries than there are
        // systems, which the chart takes as the sign not to draw labels.
        if (f.systems <= kLabelledSystems) f.positions.push_back({x, y, z});
        ++f.systems;
        // A count of 0 is taken as one star and a too large one as kMaxStars. SystemTexts applies
        // the same limits, so the table and the summary agree.
        f.stars += std::clamp<int>(bytes[at::system::star_count], 1, kMaxStars);
        const int t = bytes[at::system::star_type];
        // Entry 0 collects the primaries whose type code is unknown.
        ++f.primaries[t >= 1 && t <= kStarTypes ? static_cast<size_t>(t) : 0];
    });
    for (size_t z = 0; z < layers.size(); ++z) {
        if (layers[z]) f.layers.push_back(static_cast<int16_t>(static_cast<int>(z) - 32768));
    }
}

// The summary's counts of bodies; each half of a file counts its own, added up afterwards.
struct BodyCounts {
    std::array<int64_t, planet::kTypeCount + 1> planetTypes{};
    int64_t planets = 0, moons = 0, belts = 0, rings = 0;

    // Called only after both threads are done, so the additions need no lock.
    void addTo(SectorFacts& f) const {
        for (size_t t = 0; t < planetTypes.size(); ++t) f.planetTypes[t] += planetTypes[t];
        f.planets += planets, f.moons += moons, f.belts += belts, f.rings += rings;
    }
};

void CountMoons(const std::string& base, int64_t from, int64_t to, BodyCounts& c) {
    VisitRecords<MoonRecord>(base + ext::Mon, from, to, [&](int64_t, const uint8_t* bytes) {
        ++c.moons;
        if (IsRing(bytes[at::moon::moon_type])) ++c.rings;
    });
}

// Planets [from, to): their counts when `c` is given, and the system of every wanted planet
// (ascending, unique) that lies there.
void ScanPlanets(const std::string& base, int64_t from, int64_t to, const std::vector<int64_t>& wanted,
                 std::vector<std::optional<int32_t>>& systems, BodyCounts* c) {
    // Starts at the first wanted planet of this range: for wanted planets 4 and 90 and a range
    // from 50, that is entry 1. The two halves therefore fill different elements of the shared
    // systems list.
    size_t next = static_cast<size_t>(std::lower_bound(wanted.begin(), wanted.end(), from) - wanted.begin());
    // Without a summary, a half that holds no wanted planet is not read at all.
    if (!c && (next == wanted.size() || wanted[next] >= to)) return;
    VisitRecords<PlanetRecord>(base + ext::Pln, from, to, [&](int64_t n, const uint8_t* bytes) {
        if (c) {
            const uint8_t type = bytes[at::planet::planet_type];
            ++c->planets;
            ++c->planetTypes[IsPlanetType(type) ? type : 0];
            if (IsBelt(type)) ++c->belts;
            if (IsRing(type)) ++c->rings;
        }
        // Planets and wanted numbers both ascend, so one comparison per planet is enough.
        // Duplicates in the wanted list would stop it from advancing, and numbers beyond the file
        // keep no system.
        if (next < wanted.size() && wanted[next] == n) systems[next++] = byteio::Get<int32_t>(bytes, at::planet::system_id);
    });
}

template <typename T>
std::vector<T> SortedUnique(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// The number must be in the list; for another one the index would belong to a different entry or
// lie past the end.
size_t IndexIn(const std::vector<int64_t>& sorted, int64_t n) {
    return static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), n) - sorted.begin());
}

// The races' names and the few fields the report shows, read from the records' bytes; an
// unreadable file has no races, as a missing one.
void LoadRaces(const std::string& base, SectorFacts& f) {
    // The four lists grow together, so the race number is a valid index into each of them.
    AlienRecord home;  // its planet_id alone, for HomePlanet
    const auto count = static_cast<size_t>(RecordCount(base + ext::Aln, AlienRecord::kSize));
    f.races.reserve(count), f.homes.reserve(count), f.names.reserve(count), f.labels.reserve(count);
    try {
        VisitAll<AlienRecord>(base + ext::Aln, [&](int64_t r, const uint8_t* bytes) {
            f.races.push_back({bytes[at::alien::appearance], bytes[at::alien::tech_level],
                               bytes[at::alien::spatial_age], bytes[at::alien::government]});
            home.planet_id = byteio::Get<int32_t>(bytes, at::alien::planet_id);
            // The home's system stays -1 until GatherFacts has looked up the planet.
            f.homes.push_back({HomePlanet(home), -1});
            const std::string& name =
                f.names.emplace_back(Utf8(byteio::GetString(bytes, at::alien::name, at::alien::name_chars)));
            std::string label = name.empty() ? std::string() : name + " ";
            label += '[';
            AppendInt(label, r);
            label += ']';
            f.labels.push_back(std::move(label));
        });
    } catch (const IoError& e) {
        // Only a missing file counts as a sector without races; other read errors go on to the
        // caller. The lists are cleared together so that they keep the same length.
        if (!e.missing()) throw;
        f.races.clear(), f.homes.clear(), f.names.clear(), f.labels.clear();
    }
}

// A colony's world as the planet it is on or circles, with its owner.
struct Held {
    int64_t planet;
    uint16_t owner;
};

// The colonies that belong to an empire; a colony on a moon is taken to its planet, looked up
// in file order.
std::vector<Held> LoadColonies(const std::string& base) {
    std::vector<Held> held;
    std::vector<std::pair<int64_t, uint16_t>> onMoons;
    {
        RecordStream<ColonyRecord> col(base + ext::Col);
        ColonyRecord c;
        while (col.next(c)) {
            // Independent colonies have no empire to show as owner, so they neither shade a cell
            // nor count in the legend.
            if (c.allegiance_id == ColonyRecord::kIndependent) continue;
            // Colonies on other kinds of world are left out.
            if (c.world_kind == world_kind::kMoon) onMoons.push_back({c.world_id, c.allegiance_id});
            else if (c.world_kind == world_kind::kPlanet) held.push_back({c.world_id, c.allegiance_id});
        }
    }
    // Without colonies on moons the moon file is not opened.
    if (onMoons.empty()) return held;
    std::vector<int64_t> moons;
    for (const auto& m : onMoons) moons.push_back(m.first);
    // Several colonies may share a moon. Sorting and removing repeats means each moon is looked up
    // once and the reads go forward through the file.
    moons = SortedUnique(std::move(moons));
    std::vector<std::optional<int32_t>> hosts(moons.size());
    try {
        const BlockFile mon(base + ext::Mon, false);
        size_t at = 0;
        // The callback depends on ascending visits, because the index into the moons only moves
        // forward.
        SortedRecordReads(mon, MoonRecord::kSize).visit(moons, [&](int64_t n, const uint8_t* bytes) {
            while (moons[at] < n) ++at;
            hosts[at] = byteio::Get<int32_t>(bytes, at::moon::planet_id);
        });
    } catch (const IoError& e) {
        if (!e.missing()) throw;  // a missing file: the rest stay unknown
    }
    for (const auto& [moon, owner] : onMoons) {
        // A colony whose moon could not be looked up is dropped, since its system cannot be found.
        if (const auto host = hosts[IndexIn(moons, moon)]) held.push_back({*host, owner});
    }
    return held;
}

// Everything the sections need before the systems stream by, read on two threads: the systems
// and half the moons beside the races, the colonies and the other half, then the planets in
// halves.
void GatherFacts(const std::string& base, SectorFacts& f, bool systems, bool summary) {
    std::vector<Held> held;
    BodyCounts counts[2];
    // Without a summary the count stays 0, so both calls of CountMoons get an empty range and read
    // nothing.
    const int64_t moons = summary ? RecordCount(base + ext::Mon, MoonRecord::kSize) : 0;
    // The two tasks fill different members of the facts and different counters, so they need no
    // lock. A new member must be filled by one of them alone.
    SideBySide(
        [&] {
            if (systems || summary) ScanSystems(base, f);
            CountMoons(base, moons / 2, moons, counts[1]);
        },
        [&] {
            LoadRaces(base, f);
            if (systems) held = LoadColonies(base);
            CountMoons(base, 0, moons / 2, counts[0]);
        });

    // Collects the planets of homes and colonies into one list, so a single pass over the planet
    // file answers both. This must wait for the first pair of tasks, which supply the homes and
    // the colonies.
    std::vector<int64_t> planets;
    for (const RaceHome& h : f.homes) planets.push_back(h.planet);
    for (const Held& h : held) planets.push_back(h.planet);
    planets = SortedUnique(std::move(planets));
    std::vector<std::optional<int32_t>> systemOf(planets.size());
    const int64_t count = RecordCount(base + ext::Pln, PlanetRecord::kSize);
    // Each half writes its own counters and only the elements of systemOf whose planets lie in its
    // range.
    SideBySide([&] { ScanPlanets(base, count / 2, count, planets, systemOf, summary ? &counts[1] : nullptr); },
               [&] { ScanPlanets(base, 0, count / 2, planets, systemOf, summary ? &counts[0] : nullptr); });

    if (summary) {
        counts[0].addTo(f);
        counts[1].addTo(f);
        // Counts every colony record, including the independent ones that heldSystems leaves out.
        f.colonies = RecordCount(base + ext::Col, ColonyRecord::kSize);
    }
    for (RaceHome& h : f.homes) {
        // A home planet that was not found leaves the system at -1, which the report prints as
        // "-".
        if (const auto system = systemOf[IndexIn(planets, h.planet)]) h.system = *system;
    }
    for (const Held& h : held) {
        if (const auto system = systemOf[IndexIn(planets, h.planet)]) f.heldSystems.push_back({*system, h.owner});
    }
    // The cursor needs ascending systems, and the legend counts pairs. An empire with three
    // colonies in one system must therefore appear there once.
    std::sort(f.heldSystems.begin(), f.heldSystems.end());
    f.heldSystems.erase(std::unique(f.heldSystems.begin(), f.heldSystems.end()), f.heldSystems.end());
}

// Turns the list of homes by race into one by system, for the walk beside the stream of systems.
// Races without a known system are left out.
void IndexHomes(SectorFacts& f) {
    for (size_t r = 0; r < f.homes.size(); ++r) {
        if (f.homes[r].system >= 0) f.homeSystems.push_back({f.homes[r].system, static_cast<uint32_t>(r)});
    }
    std::sort(f.homeSystems.begin(), f.homeSystems.end());
}

// What a system's report line and its tooltip on the chart say, read from the few fields of
// its record that they show.
class SystemTexts {
public:
    explicit SystemTexts(const SectorFacts& f) : f_(f), natives_(f.homeSystems) {}
    // Must be called with ascending numbers, because the cursor over the native races does not go
    // back. Gaps are fine. The texts are valid until the next call.
    void describe(int64_t index, const uint8_t* bytes) {
        row.index = index;
        row.x = byteio::Get<int16_t>(bytes, at::system::x);
        row.y = byteio::Get<int16_t>(bytes, at::system::y);
        row.z = byteio::Get<int16_t>(bytes, at::system::z);
        row.type = bytes[at::system::star_type];
        // The name field starts with a length byte and its characters follow. A length above the
        // field's size is cut, so the view stays inside the field.
        const size_t chars = std::min<size_t>(bytes[at::system::name], at::system::name_chars);
        // This view points into the record itself, so it lasts only as long as the caller's bytes.
        row.stored = std::string_view(reinterpret_cast<const char*>(bytes + at::system::name + 1), chars);
        name_.clear();
        // Plain ASCII is the same in Windows-1252 and UTF-8, so the conversion is needed only when
        // a byte of 0x80 or more occurs.
        if (std::any_of(row.stored.begin(), row.stored.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            name_ = Utf8(std::string(row.stored));
        } else {
            name_.assign(row.stored);
        }

        const auto [nativeBegin, nativeEnd] = natives_.at(index);
        row.home = nativeBegin != nativeEnd;
        races_.clear();
        for (auto it = nativeBegin; it != nativeEnd; ++it) {
            if (!races_.empty()) races_ += ", "sv;
            AppendRaceLabel(races_, f_, it->second);
        }

        stars_.clear();
        row.planets = 0;
        const int count = std::clamp<int>(bytes[at::system::star_count], 1, kMaxStars);
        for (int i = 0; i < count; ++i) {
            if (i) stars_ += " + "sv;
            starTexts_.append(stars_, bytes[at::system::star_type + static_cast<size_t>(i)],
                              bytes[at::system::star_subclass + static_cast<size_t>(i)]);
            row.planets += bytes[at::system::planet_count + static_cast<size_t>(i)];
        }
        // The views are set last, because a string may move to new memory while it is still being
        // added to.
        row.name = name_;
        row.stars = stars_;
        row.natives = races_;
    }
    ChartSystem row;  // views into the texts below

private:
    std::string name_, stars_, races_;
    const SectorFacts& f_;
    SystemRacesCursor natives_;
    const StarTexts starTexts_;
};

// Blocks of systems taken in turn by two threads: a block's texts are made in parallel with
// the other thread's, then handed to the files in .sun order.
class Turns {
public:
    // Waits until every block before `block` is written; false when the other thread failed.
    bool wait(int64_t block) {
        std::unique_lock lock(mutex_);
        // Waking on failure as well as on the block's turn lets a thread leave when the block it
        // waits for will not be written any more.
        changed_.wait(lock, [&] { return failed_ || next_ == block; });
        return !failed_;
    }
    // The thread that has just written calls this, and the waiting thread then finds that its
    // block is next.
    void done() {
        {
            std::lock_guard lock(mutex_);
            ++next_;
        }
        changed_.notify_all();
    }
    // Without this call the other thread would wait forever for a block that never arrives.
    void fail() {
        {
            std::lock_guard lock(mutex_);
            failed_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // The number of the block to be written next; it grows by one with each done.
    int64_t next_ = 0;
    bool failed_ = false;
};

// With 10000 systems there are blocks 0, 1 and 2: one thread takes 0 and 2, the other takes block
// 1, and block 2 ends at 10000.
constexpr int64_t kBlockSystems = 4096;

// One thread's share of the systems: blocks part, part + 2, ... of the table and the chart.
void SystemsPart(int part, int64_t count, TextFile& map, StarChart& chart, const std::string& base,
                 const SectorFacts& f, Turns& turns) {
    // Each thread has its own cursors, buffers and reader. Its blocks ascend, so the cursors
    // simply skip the systems of the other thread.
    SystemTexts t(f);
    SystemRacesCursor held(f.heldSystems);
    std::vector<uint16_t> owners;
    TextBuffer lines, drawn;
    BlockReader<SystemRecord> sun(base + ext::Sun, 1024);
    for (int64_t block = part; block * kBlockSystems < count; block += 2) {
        lines.clear();
        drawn.clear();
        const int64_t end = std::min(count, (block + 1) * kBlockSystems);
        for (int64_t index = block * kBlockSystems; index < end; ++index) {
            const uint8_t* bytes = sun.bytesAt(index);
            // The count was taken earlier. A record that cannot be had now stops the report, where
            // going on would leave a table with rows missing.
            if (!bytes) throw IoError("read", base + ext::Sun, "file shorter than its record count");
            t.describe(index, bytes);
            const ChartSystem& s = t.row;

            // Padding and numbers take well under 200 bytes.
            char* at = lines.room(200 + s.name.size() + s.stars.size() + s.natives.size());
            at = PutRight(at, index, 7);
            at = Put(at, "  ");
            at = PutLeft(at, s.name, 22);
            at = Put(at, " ");
            at = PutRight(at, s.x, 5);
            at = Put(at, " ");
            at = PutRight(at, s.y, 5);
            at = Put(at, " ");
            at = PutRight(at, s.z, 5);
            at = Put(at, "  ");
            at = PutLeft(at, s.stars, 26);
            at = Put(at, " ");
            at = PutRight(at, s.planets, 7);
            at = Put(at, "  ");
            at = Put(at, s.natives);
            at = Put(at, "\n");
            lines.end(at);

            owners.clear();
            const auto [heldBegin, heldEnd] = held.at(index);
            // The owners began as 16-bit numbers in the colony records, so narrowing them loses
            // nothing.
            for (auto it = heldBegin; it != heldEnd; ++it) owners.push_back(static_cast<uint16_t>(it->second));
            chart.draw(drawn, s, owners);
        }
        // The texts of the block are complete by now, so only the writing waits. Between wait and
        // done this thread alone uses the two files, which therefore need no lock of their own.
        if (!turns.wait(block)) return;
        map << lines.view();
        chart.write(drawn.view());
        turns.done();
    }
}

// The report's table of systems and the chart, each system read once.
void WriteSystems(TextFile& map, const std::string& base, const SectorFacts& f, TextFile& chartFile,
                  const std::string& title) {
    map << "\nSystems\n-------\n";
    map << fmt::format("{:>7}  {:<22} {:>5} {:>5} {:>5}  {:<26} {:>7}  {}\n", "Id", "Name", "X", "Y", "Z", "Stars",
                       "Planets", "Native races");
    // The constructor writes the chart's header and panels, so it has to run before either thread
    // hands over systems.
    StarChart chart(chartFile, f, title);
    const int64_t count = RecordCount(base + ext::Sun, SystemRecord::kSize);
    Turns turns;
    auto part = [&](int which) {
        try {
            SystemsPart(which, count, map, chart, base, f, turns);
        } catch (...) {
            // The other thread is released first and the exception then goes on; otherwise it
            // could be left waiting for this one.
            turns.fail();
            throw;
        }
    };
    SideBySide([&] { part(1); }, [&] { part(0); });
    // Reached only when both parts ended without an exception, since the legend must follow the
    // last system.
    chart.finish();
}

using Text = fmt::memory_buffer;

void Put(Text& text, std::string_view part) { text.append(part); }

void WriteRaces(Text& text, const SectorFacts& f) {
    Put(text, "\nAlien races\n-----------\n");
    if (f.races.empty()) {
        Put(text, "No alien races.\n");
        return;
    }
    text.reserve(text.size() + 128 * (f.races.size() + 1));  // a row is about 90 bytes
    auto out = fmt::appender(text);
    fmt::format_to(out, "{:>6}  {:<21} {:>9} {:>8}  {:<14} {:>4} {:>6}  {}\n", "Id", "Name", "Planet", "System",
                   "Appearance", "Tech", "Space", "Government");
    for (size_t r = 0; r < f.races.size(); ++r) {
        const RaceFacts& a = f.races[r];
        // A home system that could not be found shows as a dash.
        const std::string system = f.homes[r].system < 0 ? "-" : std::to_string(f.homes[r].system);
        fmt::format_to(out, "{:>6}  {:<21} {:>9} {:>8}  {:<14} {:>4} {:>6}  {}\n", r, f.names[r], f.homes[r].planet,
                       system, Name(AppearanceNames, a.appearance), a.tech_level,
                       a.spatial_age == 0 ? std::string("NA") : std::to_string(a.spatial_age),
                       Name(GovernmentNames, a.government));
    }
}

void WriteSummary(Text& text, const SectorFacts& f) {
    auto out = fmt::appender(text);
    Put(text, "\nSummary\n-------\n");
    fmt::format_to(out, "Systems: {}\nStars: {}\n", f.systems, f.stars);
    Put(text, "Systems by primary star type:\n");
    // Entry 0 is skipped here and printed after the known types as "unknown". Types that do not
    // occur get no line.
    for (size_t t = 1; t <= kStarTypes; ++t) {
        if (f.primaries[t] == 0) continue;
        fmt::format_to(out, "  {:<14} {:>9}\n", StarTypeLegendName(static_cast<int>(t)), f.primaries[t]);
    }
    if (f.primaries[0]) fmt::format_to(out, "  {:<14} {:>9}\n", "unknown", f.primaries[0]);
    fmt::format_to(out, "Planets and belts: {}\n", f.planets);
    Put(text, "Planets by type:\n");
    for (size_t t = 1; t <= static_cast<size_t>(planet::kTypeCount); ++t) {
        if (f.planetTypes[t] == 0) continue;
        fmt::format_to(out, "  {:<14} {:>9}\n", Trimmed(NameOf(PlanetTypeNames, static_cast<int>(t))), f.planetTypes[t]);
    }
    // As with the stars, unknown codes come last, so the lines by type add up to the total of
    // planets and belts.
    if (f.planetTypes[0]) fmt::format_to(out, "  {:<14} {:>9}\n", "unknown", f.planetTypes[0]);
    fmt::format_to(out, "Moons: {}\nBelts: {}\nRings: {}\nAlien races: {}\nColonies: {}\n", f.moons, f.belts, f.rings,
                   f.races.size(), f.colonies);
}

// What the Empires section tells of a race's history: its wars and what changed hands.
bool IsWarOrChange(EventKind kind) {
    // Every kind is listed and there is no default, so a compiler can warn when a new kind is
    // added. The return after the switch covers values that match no kind.
    switch (kind) {
        case EventKind::kWarDeclared:
        case EventKind::kWarEnded:
        case EventKind::kColonyCaptured:
        case EventKind::kColonyLost:
        case EventKind::kColonyBreaksAway:
        case EventKind::kCapitalFounded:
        case EventKind::kCapitalMoved:
        case EventKind::kEmpireFalls:
        case EventKind::kBattle:
        case EventKind::kSiege:
            return true;
        case EventKind::kHomeWorld:
        case EventKind::kReachesSpace:
        case EventKind::kEmpireFounded:
        case EventKind::kColonyFounded:
        case EventKind::kFirstContact:
        case EventKind::kTradeAgreed:
        case EventKind::kCount:
            return false;
    }
    return false;
}

void WriteEmpires(Text& text, const std::string& base, const SectorFacts& f) {
    Put(text, "\nEmpires\n-------\n");
    const std::vector<EmpireRecord> empires = ReadAll<EmpireRecord>(base + ext::Emp);
    const std::vector<ContactRecord> contacts = ReadAll<ContactRecord>(base + ext::Con);
    // Contacts alone are enough for the section; the notice appears only when both files yield
    // nothing.
    if (empires.empty() && contacts.empty()) {
        Put(text, "No empire data: the sector's colonies have not been generated yet.\n");
        return;
    }
    // Each race's contacts in file order, as (race, partner, relation).
    struct Relation {
        size_t race, other;
        uint8_t relation;
    };
    std::vector<Relation> relations;
    relations.reserve(contacts.size() * 2);
    for (const ContactRecord& c : contacts) {
        // Each contact is entered from both sides: one between races 2 and 5 is listed under 2
        // with partner 5 and under 5 with partner 2.
        relations.push_back({c.race_a, c.race_b, c.relation});
        relations.push_back({c.race_b, c.race_a, c.relation});
    }
    // Sorting by race alone with a stable sort keeps each race's contacts in file order.
    std::stable_sort(relations.begin(), relations.end(),
                     [](const Relation& a, const Relation& b) { return a.race < b.race; });
    // The wars and the changes of hands, by race, when the sector keeps its chronicle.
    Chronicle chronicle;
    // A chronicle that cannot be read costs only the wars and changes: the reason is noted, the
    // chronicle stays empty and the rest of the section is written.
    try {
        chronicle = ReadChronicle(base);
    } catch (const IoError& e) {
        fmt::format_to(fmt::appender(text), "(The sector's chronicle could not be read: {})\n", e.what());
    }
    // Holds pointers into chronicle.events, so that list must not change until the section is
    // written.
    std::vector<std::vector<const Event*>> changes;
    for (const Event& e : chronicle.events) {
        if (!IsWarOrChange(e.kind)) continue;
        for (const uint16_t r : {e.race, e.other}) {
            if (r == kNoRace) continue;
            if (changes.size() <= r) changes.resize(size_t{r} + 1);
            // An event that names the same race on both sides would otherwise be listed twice for
            // it; comparing with the last entry suffices, since both entries would be adjacent.
            if (changes[r].empty() || changes[r].back() != &e) changes[r].push_back(&e);
        }
    }
    std::shared_ptr<display::ChronicleNames> names;
    // The names are loaded only when there are events to tell. They stay null otherwise, which is
    // fine because they are used only for a race with changes.
    if (!changes.empty()) {
        names = display::SectorChronicleNames(base);
        // Names from the report's own race list replace the lookup, with "Race 3" for a race that
        // has none. The function refers to the facts, which outlive it here.
        names->race = [&f](uint16_t r) { return r < f.names.size() && !f.names[r].empty() ? f.names[r] : "Race " + std::to_string(r); };
    }
    // About 300 bytes for a race with an empire, 60 for a contact line.
    text.reserve(text.size() + 300 * empires.size() + 64 * relations.size() + 32 * f.races.size());
    auto out = fmt::appender(text);
    auto rel = relations.begin();
    // Empire records and races may differ in number, so the loop runs to the larger and each list
    // is checked before it is indexed.
    const size_t count = std::max(empires.size(), f.races.size());
    for (size_t r = 0; r < count; ++r) {
        while (rel != relations.end() && rel->race < r) ++rel;
        // The relations are sorted by race, so one iterator walks through them alongside the loop
        // and this marks the end of the current race's share.
        const auto relEnd = std::find_if(rel, relations.end(), [r](const Relation& x) { return x.race != r; });
        if (r >= empires.size() && rel == relEnd) continue;
        fmt::format_to(out, "\nRace {}{}\n", r, r < f.names.size() && !f.names[r].empty() ? " " + f.names[r] : "");
        if (r < empires.size()) {
            const EmpireRecord& e = empires[r];
            fmt::format_to(out, "  Economic power: {} MCr   Trade bonus: {} MCr   Military power: {}\n",
                           e.economic_power, e.trade_bonus, e.military_power);
            fmt::format_to(
                out, "  Planets: {}   Moons: {}   Captive planets: {}   Subjugated planets: {}   Indep. colonies: {}\n",
                e.planets, e.moons, e.captive_planets, e.subjugated_planets, e.independent_colonies);
            fmt::format_to(out, "  Population (millions): native {}, captive {}, subjects {}, independent {}\n",
                           e.native_population, e.captive_population, e.subjects_population, e.independent_population);
        }
        for (; rel != relEnd; ++rel) {
            // The conditional yields a temporary string in both cases, and binding it to a const
            // reference keeps it alive to the end of the loop's body.
            const std::string& partner = rel->other < f.names.size() ? f.names[rel->other] : std::string();
            fmt::format_to(out, "  Contact with {}race {}{}: {}\n", partner.empty() ? "" : partner + " (", rel->other,
                           partner.empty() ? "" : ")", Name(RelationNames, rel->relation));
        }
        if (r < changes.size() && !changes[r].empty()) {
            Put(text, "  Wars and changes:\n");
            for (const Event* e : changes[r]) fmt::format_to(out, "    {}  {}\n", e->year, display::EventText(*e, *names));
        }
    }
}

}  // namespace

void main_map(const std::string& base, const std::string& map_base, bool systems, bool alien_races, bool summary,
              bool empires, Existing existing) {
    if (map_base.empty()) throw Error("No report file name was given");
    SettleBeforeReading(base);
    SectorFacts facts;
    // The race list and the home systems are gathered for any section; the two flags add the
    // systems, the colonies and the counts of bodies.
    if (systems || alien_races || summary || empires) GatherFacts(base, facts, systems, summary);
    // Needs the home systems that GatherFacts has filled in. After this line the facts are only
    // read, which lets the threads below share them.
    IndexHomes(facts);

    const std::string sector = SectorName(base);
    const std::string title = "Sector report: " + (sector.empty() ? std::string("(unnamed)") : sector);
    // Opened after the facts are gathered, so a failure while reading the sector comes before any
    // report file is begun.
    TextFile map(map_base + ".map", existing);
    std::optional<TextFile> chart;
    if (systems) chart.emplace(map_base + ".svg", existing);
    map << title << "\n" << std::string(title.size(), '=') << "\n";
    map << fmt::format("Systems: {}   Alien races: {}\n",
                       RecordCount(base + ext::Sun, SystemRecord::kSize), RecordCount(base + ext::Aln, AlienRecord::kSize));
    if (!systems && !alien_races && !summary && !empires) map << "\nNo section was chosen.\n";
    // The sections after the systems need nothing the systems' pass makes: they are made beside it.
    auto rest = std::async(std::launch::async, [&] {
        Text text;
        if (alien_races) WriteRaces(text, facts);
        if (summary) WriteSummary(text, facts);
        if (empires) WriteEmpires(text, base, facts);
        return text;
    });
    try {
        if (systems) WriteSystems(map, base, facts, *chart, title);
    } catch (...) {
        // The task still refers to the facts and the sector's name, so it is left to finish first.
        // An error of its own is dropped in favour of the one being passed on.
        rest.wait();
        throw;
    }
    // Passes on an exception from the task, in which case neither file is put in place.
    const Text text = rest.get();
    // Added only after the table of systems is complete, which keeps the sections in order
    // although they were made at the same time.
    map << std::string_view(text.data(), text.size());
    // The report and its chart are put in place together.
    map.finish();
    // The chart takes part only if the systems section was chosen, and WriteSystems has already
    // finished it by then.
    std::vector<OutputFile*> outputs{&map.output()};
    if (chart) outputs.push_back(&chart->output());
    CommitOutputs(outputs);
}

}  // namespace tharnex
