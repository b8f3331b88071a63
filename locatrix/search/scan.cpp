#include "locatrix/search/scan.h"

#include <algorithm>
#include <sstream>
#include <thread>
#include <type_traits>

#include "locatrix/search/index.h"
#include "locatrix/search/raw_values.h"
#include "locatrix/search/search.h"
#include "locatrix/search/tables_out.h"
#include "sector/commit.h"
#include "sector/block_reader.h"
#include "sector/record_access.h"

namespace locatrix {
namespace {

// Windows small enough to stay in the cache between the read and the pass over them.
constexpr size_t kWindowBytes = 256 << 10;

// A world criterion on a field every record holds at a fixed offset, tested on the bytes
// before the world's values are gathered: most records fail a narrow query here. The full
// test follows for those that pass.
struct QuickTest {
    size_t offset;
    bool wide;  // int16 rather than one byte
    const Criterion* criterion;
};

std::vector<QuickTest> QuickTests(const Plan& plan, bool moon) {
    std::vector<QuickTest> tests;
    for (const Criterion* c : plan.worldAll) {
        const RawField& raw = c->field->raw;
        if (raw.held) tests.push_back({moon ? raw.moon : raw.planet, raw.wide, c});
    }
    return tests;
}

bool QuickPass(const std::vector<QuickTest>& tests, const uint8_t* rec) {
    for (const QuickTest& t : tests) {
        const int v = t.wide ? byteio::Get<int16_t>(rec, t.offset) : rec[t.offset];
        if (!NumberMatches(*t.criterion, v)) return false;
    }
    return true;
}

// The scan's view of a sector: the races and colonies (few, read whole) and the counts.
struct Scan {
    const Query& q;
    const Plan plan;
    std::vector<Column> columns;
    SectorIndex lent;  // races and colonies only
    std::string sun, pln, mon;
    int64_t systems = 0, planets = 0;
    bool verdicts = false;
};

// One reader of each file per thread for the systems and planets rows point to. They come in
// record order, but a narrow query points to a few scattered ones: small windows serve both.
constexpr size_t kPointedWindowBytes = 8 << 10;
struct Readers {
    BlockReader<SystemRecord> sun;
    BlockReader<PlanetRecord> pln;
    explicit Readers(const Scan& s)
        : sun(s.sun, kPointedWindowBytes / SystemRecord::kSize), pln(s.pln, kPointedWindowBytes / PlanetRecord::kSize) {}
};

SystemValues SystemOf(const Scan& s, Readers& in, int32_t system, bool withName) {
    if (system < 0 || system >= s.systems) return {};
    const uint8_t* rec = in.sun.bytesAt(system);
    return rec ? SystemValuesFrom(rec, system, withName) : SystemValues{};
}

// The system a moon's planet belongs to, -1 when a link is broken.
int32_t SystemOfPlanetRecord(const Scan& s, Readers& in, int32_t planet) {
    if (planet < 0 || planet >= s.planets) return -1;
    const uint8_t* rec = in.pln.bytesAt(planet);
    return rec ? PlanetValuesFrom(rec, planet, false, false).owner : -1;
}

void WriteRow(const Scan& s, const Row& row, const RowValues& v, std::ostream& out) {
    std::vector<std::string> fields;
    fields.reserve(s.columns.size());
    for (const Column& c : s.columns) fields.push_back(CellFrom(s.lent, s.q, row, c, v).text);
    WriteCsvRow(out, fields);
}

// Tests a world and, when it passes, writes its row.
void Visit(const Scan& s, Readers& in, WorldValues&& w, int32_t system, const uint8_t* rec, std::ostream& out) {
    if (!WorldValuesOk(s.lent, s.plan, w)) return;
    if (!s.plan.system.empty() && !SystemValuesOk(s.plan, SystemOf(s, in, system, s.plan.systemName))) return;
    RowValues v;
    v.system = SystemOf(s, in, system, true);
    const bool moon = w.moon;
    const Row row{moon ? RowKind::Moon : RowKind::Planet, w.record, NAN};
    if (!s.plan.worldName)
        w.name = moon ? RawName(rec, at::moon::name, at::moon::name_chars) : RawName(rec, at::planet::name, at::planet::name_chars);
    v.race = w.race >= 0 && w.race < static_cast<int64_t>(s.lent.races.size()) ? w.race : -1;
    v.world = std::move(w);
    WriteRow(s, row, v, out);
}

// Planets or moons from .. to-1: `values` reads a record, `systemOf` finds its system.
template <typename R, typename Values, typename SystemOf>
void ScanWorlds(const Scan& s, const std::string& path, int64_t from, int64_t to, std::ostream& out, Values&& values,
                SystemOf&& systemOf) {
    Readers in(s);
    BlockReader<R> file(path, kWindowBytes / R::kSize);
    const std::vector<QuickTest> quick = QuickTests(s.plan, std::is_same_v<R, MoonRecord>);
    for (int64_t k = from; k < to; ++k) {
        const uint8_t* rec = file.bytesAt(k);
        if (!rec) break;
        if (!QuickPass(quick, rec)) continue;
        WorldValues w = values(rec, static_cast<int32_t>(k), s.plan.worldName, s.verdicts);
        const int32_t system = systemOf(in, w.owner);
        Visit(s, in, std::move(w), system, rec, out);
    }
}

void ScanPlanets(const Scan& s, int64_t from, int64_t to, std::ostream& out) {
    ScanWorlds<PlanetRecord>(s, s.pln, from, to, out, PlanetValuesFrom, [](Readers&, int32_t system) { return system; });
}

void ScanMoons(const Scan& s, int64_t from, int64_t to, std::ostream& out) {
    ScanWorlds<MoonRecord>(s, s.mon, from, to, out, MoonValuesFrom,
                           [&](Readers& in, int32_t planet) { return SystemOfPlanetRecord(s, in, planet); });
}

void ScanSystems(const Scan& s, int64_t from, int64_t to, std::ostream& out) {
    BlockReader<SystemRecord> file(s.sun, kWindowBytes / SystemRecord::kSize);
    const bool races = !s.plan.raceAll.empty() || !s.plan.raceNone.empty();
    for (int64_t k = from; k < to; ++k) {
        const uint8_t* rec = file.bytesAt(k);
        if (!rec) break;
        const auto system = static_cast<int32_t>(k);
        const Row row{RowKind::System, system, NAN};
        if (!SystemValuesOk(s.plan, SystemValuesFrom(rec, system, s.plan.systemName))) continue;
        if (races && !RowPasses(s.lent, s.plan, row)) continue;
        RowValues v;
        v.system = SystemValuesFrom(rec, system, true);
        const auto [first, last] = s.lent.racesInSystem.equal_range(system);
        for (auto it = first; it != last; ++it) v.race = it->second;
        WriteRow(s, row, v, out);
    }
}

// The races' home systems, through their home planets' records, in the order the index
// links them.
void LinkRaces(Scan& s) {
    Readers in(s);
    SectorIndex& ix = s.lent;
    ix.racesInSystem.clear();
    for (size_t r = 0; r < ix.races.size(); ++r) {
        const int64_t home = HomePlanet(ix.races[r]);
        const int32_t planet = home < s.planets ? static_cast<int32_t>(home) : -1;
        const int32_t system = SystemOfPlanetRecord(s, in, planet);
        ix.raceSystem[r] = system >= 0 && system < s.systems ? system : -1;
        if (ix.raceSystem[r] >= 0) ix.racesInSystem.emplace(ix.raceSystem[r], static_cast<int32_t>(r));
    }
}

// Scans records 0 .. count-1 in two halves on two threads; the halves' rows follow each
// other in record order.
template <typename Part>
void InTwoHalves(int64_t count, std::ostream& out, Part&& part) {
    std::ostringstream halves[2];
    std::exception_ptr errors[2];
    std::thread helper([&] {
        try {
            part(count / 2, count, halves[1]);
        } catch (...) {
            errors[1] = std::current_exception();
        }
    });
    try {
        part(0, count / 2, halves[0]);
    } catch (...) {
        errors[0] = std::current_exception();
    }
    helper.join();
    for (const auto& e : errors)
        if (e) std::rethrow_exception(e);
    out << halves[0].view() << halves[1].view();
}

}  // namespace

bool CanScan(const Query& q) {
    if (q.within || q.nearest) return false;
    // A system asked about its worlds needs them grouped by system: the index does that.
    if (q.subject == Subject::Systems) return !q.has(Scope::World);
    return q.subject == Subject::Planets || q.subject == Subject::Moons || q.subject == Subject::Worlds;
}

void ScanToCsv(const std::string& base, const Query& q, std::ostream& out) {
    SettleBeforeReading(base);
    Scan s{q, Plan(q), ColumnsFor(q), {}, base + SystemRecord::kExtension, base + PlanetRecord::kExtension,
           base + MoonRecord::kExtension};
    s.systems = RawRecordStream(s.sun, SystemRecord::kSize, true).count();
    s.planets = BlockReader<PlanetRecord>(s.pln, 1).count();
    s.verdicts = PartsFor(q).verdicts;
    s.lent.base = base;
    // Races and colonies are read only for a query that asks about them.
    const bool owners = std::any_of(q.criteria.begin(), q.criteria.end(),
                                    [](const Criterion& c) { return c.field->colonies; });
    if (q.has(Scope::Race) || owners) ReadRacesAndColonies(base, s.lent);

    std::vector<std::string> headers;
    for (const Column& c : s.columns) headers.push_back(c.header);
    WriteCsvHeader(out, headers);
    if (q.subject == Subject::Systems) {
        if (q.has(Scope::Race)) LinkRaces(s);
        InTwoHalves(s.systems, out, [&](int64_t from, int64_t to, std::ostream& o) { ScanSystems(s, from, to, o); });
        return;
    }
    if (q.subject != Subject::Moons)
        InTwoHalves(s.planets, out, [&](int64_t from, int64_t to, std::ostream& o) { ScanPlanets(s, from, to, o); });
    if (q.subject != Subject::Planets) {
        const int64_t moons = BlockReader<MoonRecord>(s.mon, 1).count();
        InTwoHalves(moons, out, [&](int64_t from, int64_t to, std::ostream& o) { ScanMoons(s, from, to, o); });
    }
}

}  // namespace locatrix
