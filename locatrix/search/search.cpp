/*
 * Answers a query over an opened index and turns the resulting rows into cells. RunQuery checks
 * the index, picks the columns, sorts the criteria into a Plan and walks candidate rows, from the
 * full tables or from the systems inside a sphere. A row is kept when SystemOk and then RowOk
 * accept it. Rows carry just a kind, a record number and a distance, so CellOf and SortRows go
 * back to the index when a cell is wanted. Tests and cells share SystemValues and WorldValues as
 * their common form.
 */
#include "locatrix/search/search.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "display/texts.h"
#include "locatrix/search/fields.h"
#include "locatrix/search/world_verdicts.h"
#include "sector/codes.h"
#include "sector/tables.h"

namespace locatrix {
namespace {

template <typename Map>
std::string NameIn(const Map& names, int32_t record) {
    const auto it = names.find(record);
    return it == names.end() ? std::string() : it->second;
}

// The bare test, with the criterion's sign left out: SystemValuesOk compares the answer with
// negated, while world and race criteria come already split by sign in Plan.
bool SystemMatch(const Criterion& c, const SystemValues& s) { return c.field->system(c, s); }
bool WorldMatch(const SectorIndex& ix, const Criterion& c, const WorldValues& w) { return c.field->world(ix, c, w); }

// r indexes the races unchecked, so a range test has to come before the call.
bool RaceMatch(const SectorIndex& ix, const Criterion& c, int32_t r) {
    const AlienRecord& a = ix.races[static_cast<size_t>(r)];
    if (c.field->kind == ValueKind::Text) return NameHas(a.name, c.text);
    return NumberMatches(c, c.field->race(a));
}

// A row with broken links has s = -1 and passes only when the plan has no system criteria; even a
// negated one rejects it. The empty plan returns early, which spares reading the system's values.
bool SystemOk(const SectorIndex& ix, const Plan& plan, int32_t s) {
    if (s < 0 || plan.system.empty()) return plan.system.empty();
    return SystemValuesOk(plan, SystemValuesOf(ix, s, plan.systemName));
}

// The worlds and races a row stands for: every world and race of a system, the world
// itself, or the race and its home planet.
struct Related {
    const SectorIndex& ix;
    template <typename F>
    void worlds(const Row& row, F&& f) const {
        switch (row.kind) {
            case RowKind::System:
                // Each planet is followed by its own moons, so the first world handed over for a
                // system is its first planet. RowValuesOf relies on that order.
                ix.planetsOf.forEach(row.record, [&](int32_t p) {
                    f(false, p);
                    ix.moonsOf.forEach(p, [&](int32_t m) { f(true, m); });
                });
                break;
            case RowKind::Planet: f(false, row.record); break;
            case RowKind::Moon: f(true, row.record); break;
            case RowKind::Race: {
                const int64_t home = HomePlanet(ix.races[static_cast<size_t>(row.record)]);
                // Compared as a 64-bit number before it is narrowed, so a home past the planet
                // table is dropped instead of wrapping into a wrong record.
                if (home < ix.planets.size()) f(false, static_cast<int32_t>(home));
                break;
            }
        }
    }
    template <typename F>
    void races(const Row& row, F&& f) const {
        switch (row.kind) {
            case RowKind::System: {
                const auto [from, to] = ix.racesInSystem.equal_range(row.record);
                for (auto it = from; it != to; ++it) f(it->second);
                break;
            }
            case RowKind::Planet: {
                const int32_t r = ix.planets.race[static_cast<size_t>(row.record)];
                if (r >= 0 && r < static_cast<int64_t>(ix.races.size())) f(r);
                break;
            }
            case RowKind::Moon: break;
            case RowKind::Race: f(row.record); break;
        }
    }
};

// True when test accepts at least one item; an empty walk gives false. The walk has no early stop,
// so found saves the later tests but not the steps. The argument pack serves both worlds (moon
// flag and record) and races (one index).
template <typename Each, typename Test>
bool Exists(Each&& each, Test&& test) {
    bool found = false;
    each([&](auto... a) {
        if (!found && test(a...)) found = true;
    });
    return found;
}

// A planet or moon is tested directly. A system or race is judged through what it relates to:
// positive criteria need a witness, negated ones forbid any. Without related worlds, positive
// world criteria therefore fail and negated ones hold.
bool RowOk(const SectorIndex& ix, const Plan& plan, const Row& row) {
    if (row.kind == RowKind::Planet || row.kind == RowKind::Moon)
        return WorldValuesOk(ix, plan, WorldValuesOf(ix, row.kind == RowKind::Moon, row.record, plan.worldName));
    const Related rel{ix};
    // One and the same world must meet all the positive criteria. A system whose planet 4 meets
    // only the first of two, and whose moon 9 meets only the second, is refused.
    if (!plan.worldAll.empty()) {
        const bool any = Exists([&](auto f) { rel.worlds(row, f); },
                                [&](bool moon, int32_t w) {
                                    const WorldValues v = WorldValuesOf(ix, moon, w, plan.worldName);
                                    for (const Criterion* c : plan.worldAll)
                                        if (!WorldMatch(ix, *c, v)) return false;
                                    return true;
                                });
        if (!any) return false;
    }
    // Each negated criterion is checked alone, so a single world matching a single one of them
    // refuses the row.
    for (const Criterion* c : plan.worldNone) {
        if (Exists([&](auto f) { rel.worlds(row, f); },
                   [&](bool moon, int32_t w) { return WorldMatch(ix, *c, WorldValuesOf(ix, moon, w, plan.worldName)); }))
            return false;
    }
    if (!plan.raceAll.empty()) {
        const bool any = Exists([&](auto f) { rel.races(row, f); },
                                [&](int32_t r) {
                                    for (const Criterion* c : plan.raceAll)
                                        if (!RaceMatch(ix, *c, r)) return false;
                                    return true;
                                });
        if (!any) return false;
    }
    for (const Criterion* c : plan.raceNone) {
        if (Exists([&](auto f) { rel.races(row, f); }, [&](int32_t r) { return RaceMatch(ix, *c, r); })) return false;
    }
    return true;
}

}  // namespace

// Field columns store an index into q.criteria, so they are valid only with the query they were
// made from.
std::vector<Column> ColumnsFor(const Query& q) {
    std::vector<Column> cols;
    auto add = [&](ColumnKind k, std::string header, int criterion = -1) { cols.push_back({k, std::move(header), criterion}); };
    switch (q.subject) {
        case Subject::Systems: add(ColumnKind::Record, "system"); break;
        case Subject::Planets: add(ColumnKind::Record, "planet"); break;
        case Subject::Moons: add(ColumnKind::Record, "moon"); break;
        // Planets and moons lie in separate tables, so the record number alone would not tell
        // planet 7 from moon 7.
        case Subject::Worlds: add(ColumnKind::Kind, "kind"), add(ColumnKind::Record, "record"); break;
        case Subject::Races: add(ColumnKind::Record, "race"); break;
    }
    if (q.subject != Subject::Systems) add(ColumnKind::System, "system");
    add(ColumnKind::Name, "name");
    add(ColumnKind::X, "x (pc)"), add(ColumnKind::Y, "y (pc)"), add(ColumnKind::Z, "z (pc)");
    add(ColumnKind::Stars, "stars");
    if (q.subject == Subject::Planets || q.subject == Subject::Moons || q.subject == Subject::Worlds)
        add(ColumnKind::WorldType, "type");
    for (size_t i = 0; i < q.criteria.size(); ++i) {
        const Criterion& c = q.criteria[i];
        const FieldDef& f = *c.field;
        // A system row stands for many worlds and races: their values make no single cell.
        if (q.subject == Subject::Systems && f.scope != Scope::System) continue;
        if (f.scope == Scope::World && !f.worldCell) continue;
        // Criteria on the same field share a column, which points at the first of them. For
        // criteria on fields A, B, A the columns hold 0 and 1, and the third adds none.
        const bool seen = std::any_of(cols.begin(), cols.end(), [&](const Column& col) {
            return col.kind == ColumnKind::Field && q.criteria[static_cast<size_t>(col.criterion)].field == c.field;
        });
        if (!seen) add(ColumnKind::Field, std::string(f.label), static_cast<int>(i));
    }
    if (q.within || q.nearest) add(ColumnKind::Distance, "distance (pc)");
    return cols;
}

namespace {

// Rows of the subject among the given systems (all systems when `systems` is null).
template <typename Emit>
void Candidates(const SectorIndex& ix, const Query& q, const std::vector<std::pair<int32_t, double>>* systems,
                Emit&& emit) {
    const bool planets = q.subject == Subject::Planets || q.subject == Subject::Worlds;
    const bool moons = q.subject == Subject::Moons || q.subject == Subject::Worlds;
    // In the full pass the distance stays NaN, and the system handed on may be -1 for a row with
    // broken links. Worlds come as all planets, then all moons.
    if (!systems) {
        if (q.subject == Subject::Systems)
            for (int32_t s = 0; s < ix.systemCount(); ++s) emit(Row{RowKind::System, s, NAN}, s);
        if (planets)
            for (int32_t p = 0; p < ix.planets.size(); ++p) emit(Row{RowKind::Planet, p, NAN}, ix.systemOfPlanet(p));
        if (moons)
            for (int32_t m = 0; m < ix.moons.size(); ++m) emit(Row{RowKind::Moon, m, NAN}, ix.systemOfMoon(m));
        if (q.subject == Subject::Races)
            for (int32_t r = 0; r < static_cast<int64_t>(ix.races.size()); ++r)
                emit(Row{RowKind::Race, r, NAN}, ix.raceSystem[static_cast<size_t>(r)]);
        return;
    }
    // Rows inherit their system's distance and keep the order of the list. A list sorted nearest
    // first gives rows nearest first, which RunQuery needs when it cuts the result to N.
    for (const auto& [s, d] : *systems) {
        if (q.subject == Subject::Systems) emit(Row{RowKind::System, s, d}, s);
        if (planets) ix.planetsOf.forEach(s, [&](int32_t p) { emit(Row{RowKind::Planet, p, d}, s); });
        if (moons)
            ix.planetsOf.forEach(s, [&](int32_t p) { ix.moonsOf.forEach(p, [&](int32_t m) { emit(Row{RowKind::Moon, m, d}, s); }); });
        if (q.subject == Subject::Races) {
            const auto [from, to] = ix.racesInSystem.equal_range(s);
            for (auto it = from; it != to; ++it) emit(Row{RowKind::Race, it->second, d}, s);
        }
    }
}

std::vector<Row> Match(const SectorIndex& ix, const Query& q, const Plan& plan,
                       const std::vector<std::pair<int32_t, double>>* systems) {
    std::vector<Row> rows;
    Candidates(ix, q, systems, [&](const Row& row, int32_t s) {
        // The system test goes first because RowOk may have to walk all the worlds of a system.
        if (SystemOk(ix, plan, s) && RowOk(ix, plan, row)) rows.push_back(row);
    });
    return rows;
}

// The grid hands over squared distances, so the root is taken here. Equal distances are ordered by
// record number, which makes the cut of a nearest search repeatable.
std::vector<std::pair<int32_t, double>> SystemsWithin(const SectorIndex& ix, double x, double y, double z, double r) {
    std::vector<std::pair<int32_t, double>> out;
    ix.grid.forEachWithin(ix.x.data(), ix.y.data(), ix.z.data(), x, y, z, r,
                          [&](int32_t s, double d2) { out.emplace_back(s, std::sqrt(d2)); });
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second || (a.second == b.second && a.first < b.first); });
    return out;
}

std::string Number(double v, int decimals) { return display::Fixed(v, decimals); }

// A missing system, world or race gives an empty cell, not a zero. Race names and code names carry
// NaN as their number, which makes SortRows compare them as text.
Cell FieldCell(const SectorIndex& ix, const Criterion& c, const RowValues& v) {
    const FieldDef& f = *c.field;
    switch (f.scope) {
        case Scope::System: return v.system.record < 0 ? Cell{} : f.systemCell(v.system);
        case Scope::World: return !v.world || !f.worldCell ? Cell{} : f.worldCell(ix, c, *v.world);
        case Scope::Race: {
            if (v.race < 0) return {};
            const AlienRecord& a = ix.races[static_cast<size_t>(v.race)];
            if (f.kind == ValueKind::Text) return {a.name, NAN};
            const int value = f.race(a);
            if (f.kind == ValueKind::Codes) return {display::CodeName(*f.names, value), NAN};
            return {std::to_string(value), double(value)};
        }
    }
    return {};
}

// Race names are left out because they lie in ix.races and need no separate read.
bool NamesCriterion(const Criterion& c) { return c.field->kind == ValueKind::Text && c.field->scope != Scope::Race; }

// The values a row shows: its system, its world (the first of a system, the home planet of a
// race) and its race. Names are read only when `names`.
RowValues RowValuesOf(const SectorIndex& ix, const Row& row, bool names) {
    RowValues v;
    const int32_t s = SystemOfRow(ix, row);
    if (s >= 0) v.system = SystemValuesOf(ix, s, names);
    const Related rel{ix};
    rel.worlds(row, [&](bool moon, int32_t w) {
        if (!v.world) v.world = WorldValuesOf(ix, moon, w, names);
    });
    // For a system with several races the last one visited stays; ColumnsFor gives system rows no
    // race column, so it does not reach their cells.
    rel.races(row, [&](int32_t r) { v.race = r; });
    return v;
}

}  // namespace

// Codes are whole numbers, so v is cut to int for their lookup; other kinds are tested as a range
// in double.
bool NumberMatches(const Criterion& c, double v) {
    return c.field->kind == ValueKind::Codes ? InCodes(c, static_cast<int>(v)) : InRange(c, v);
}

// s indexes the columns unchecked, so -1 has to be caught before the call, as SystemOk and
// RowValuesOf do.
SystemValues SystemValuesOf(const SectorIndex& ix, int32_t s, bool withName) {
    const auto k = static_cast<size_t>(s);
    SystemValues v;
    v.record = s;
    v.x = ix.x[k], v.y = ix.y[k], v.z = ix.z[k];
    v.starType = ix.starType[k];
    v.starSubclass = ix.starSubclass[k];
    v.starCount = ix.starCount[k];
    if (withName) v.name = ix.systemName(s);
    return v;
}

WorldValues WorldValuesOf(const SectorIndex& ix, bool moon, int32_t w, bool withName) {
    const WorldColumns& col = moon ? ix.moons : ix.planets;
    const auto k = static_cast<size_t>(w);
    WorldValues v;
    v.moon = moon;
    v.record = w;
    v.owner = col.owner[k];
    v.type = col.type[k];
    v.atmosphere = col.atmosphere[k];
    v.composition = col.composition[k];
    v.water_pct = col.water_pct[k];
    v.flags = col.flags[k];
    v.temperature = col.temperature[k];
    // The gravity column speaks for all three verdict columns: when it is empty the index was
    // opened without them, and the values keep their defaults.
    if (!col.gravity.empty()) {
        v.gravity = col.gravity[k];
        v.air = col.air[k];
        v.habitable = col.habitable[k] != 0;
    }
    // A moon keeps race -1, so the race criteria treat it as a world without natives.
    if (!moon) {
        v.characteristics = col.characteristics[k];
        v.race = col.race[k];
    }
    if (withName) v.name = NameIn(col.names, w);
    return v;
}

bool SystemValuesOk(const Plan& plan, const SystemValues& s) {
    if (s.record < 0) return plan.system.empty();
    // A criterion fails when its answer equals its sign: a negated one that matches, or a plain
    // one that does not.
    for (const Criterion* c : plan.system)
        if (SystemMatch(*c, s) == c->negated) return false;
    return true;
}

bool WorldValuesOk(const SectorIndex& ix, const Plan& plan, const WorldValues& w) {
    for (const Criterion* c : plan.worldAll)
        if (!WorldMatch(ix, *c, w)) return false;
    for (const Criterion* c : plan.worldNone)
        if (WorldMatch(ix, *c, w)) return false;
    // A race number outside the table counts as no race. Such a world fails any positive race
    // criterion and passes the negated ones.
    const bool hasRace = w.race >= 0 && w.race < static_cast<int64_t>(ix.races.size());
    if (!plan.raceAll.empty()) {
        if (!hasRace) return false;
        for (const Criterion* c : plan.raceAll)
            if (!RaceMatch(ix, *c, w.race)) return false;
    }
    if (hasRace)
        for (const Criterion* c : plan.raceNone)
            if (RaceMatch(ix, *c, w.race)) return false;
    return true;
}

// System criteria share one list because a row has a single system, where negation is a plain not.
// For a row with many worlds or races, having none that matches differs from having one that does
// not, so negated criteria get lists of their own.
Plan::Plan(const Query& q) {
    for (const Criterion& c : q.criteria) {
        // A text field of a system or world reads its name.
        if (c.field->kind == ValueKind::Text && c.field->scope == Scope::System) systemName = true;
        if (c.field->kind == ValueKind::Text && c.field->scope == Scope::World) worldName = true;
        switch (c.field->scope) {
            case Scope::System: system.push_back(&c); break;
            case Scope::World: (c.negated ? worldNone : worldAll).push_back(&c); break;
            case Scope::Race: (c.negated ? raceNone : raceAll).push_back(&c); break;
        }
    }
}

int32_t SystemOfRow(const SectorIndex& ix, const Row& row) {
    switch (row.kind) {
        case RowKind::System: return row.record >= 0 && row.record < ix.systemCount() ? row.record : -1;
        case RowKind::Planet: return ix.systemOfPlanet(row.record);
        case RowKind::Moon: return ix.systemOfMoon(row.record);
        case RowKind::Race:
            return row.record >= 0 && row.record < static_cast<int64_t>(ix.races.size())
                       ? ix.raceSystem[static_cast<size_t>(row.record)]
                       : -1;
    }
    return -1;
}

// A system query with a world criterion needs moons because Related visits them beside the
// planets; a race query reaches only the home planet and does without. Verdicts depend on the
// criteria alone, whatever the subject.
IndexParts PartsFor(const Query& q, bool asSystems) {
    IndexParts parts;
    const Subject subject = asSystems ? Subject::Systems : q.subject;
    parts.moons = subject == Subject::Moons || subject == Subject::Worlds ||
                  (subject == Subject::Systems && q.has(Scope::World));
    parts.verdicts = std::any_of(q.criteria.begin(), q.criteria.end(), [](const Criterion& c) { return c.field->verdicts; });
    return parts;
}

// A negative system number means the place is given by coordinates, which always resolve. On
// failure x, y and z are left as they were.
bool Resolve(const SectorIndex& ix, const Place& p, double& x, double& y, double& z) {
    if (p.system < 0) {
        x = p.x, y = p.y, z = p.z;
        return true;
    }
    if (p.system >= ix.systemCount()) return false;
    const auto s = static_cast<size_t>(p.system);
    x = ix.x[s], y = ix.y[s], z = ix.z[s];
    return true;
}

// The distance is NaN because neither half of the test reads it.
bool SystemPasses(const SectorIndex& ix, const Plan& plan, int32_t system) {
    return SystemOk(ix, plan, system) && RowOk(ix, plan, Row{RowKind::System, system, NAN});
}

bool RowPasses(const SectorIndex& ix, const Plan& plan, const Row& row) { return RowOk(ix, plan, row); }

// Absent verdicts would not fail by themselves: WorldValuesOf would leave defaults and the query
// would quietly return wrong rows. The check therefore comes before any row is read.
void CheckHolds(const SectorIndex& ix, const IndexParts& need) {
    if (!ix.held.covers(need)) throw std::logic_error("the index lacks the moons or verdicts a query needs");
}

// With both within and nearest, the first limits the systems and the second ranks them, so
// distances are measured from the place of nearest. An unknown system sets error and returns the
// columns without rows.
SearchResult RunQuery(const SectorIndex& ix, const Query& q) {
    CheckHolds(ix, PartsFor(q));
    SearchResult result;
    result.columns = ColumnsFor(q);
    const Plan plan(q);
    std::optional<std::vector<std::pair<int32_t, double>>> systems;
    double cx = 0, cy = 0, cz = 0;
    if (q.within) {
        if (!Resolve(ix, q.within->centre, cx, cy, cz)) {
            result.error = "System " + std::to_string(q.within->centre.system) + " is not in the sector.";
            return result;
        }
        systems = SystemsWithin(ix, cx, cy, cz, q.within->radius);
    }
    if (!q.nearest) {
        result.rows = Match(ix, q, plan, systems ? &*systems : nullptr);
        return result;
    }
    double nx = 0, ny = 0, nz = 0;
    if (!Resolve(ix, q.nearest->centre, nx, ny, nz)) {
        result.error = "System " + std::to_string(q.nearest->centre.system) + " is not in the sector.";
        return result;
    }
    // Spheres of growing radius until N rows lie inside: every row nearer than the sphere's
    // edge has then been seen. A sphere that covers the whole sector ends the search.
    const double span = std::sqrt(3.0) * 65536;
    // One flag per system makes the overlap test of each round a lookup instead of a search
    // through the list.
    std::vector<bool> inReach;
    if (systems) {
        inReach.assign(static_cast<size_t>(ix.systemCount()), false);
        for (const auto& e : *systems) inReach[static_cast<size_t>(e.first)] = true;
    }
    for (double r = 8;; r *= 2) {
        auto near = SystemsWithin(ix, nx, ny, nz, std::min(r, span));
        if (systems) {
            std::erase_if(near, [&](const auto& e) { return !inReach[static_cast<size_t>(e.first)]; });
        }
        // Each round starts afresh. For N = 5, three rows within 8 pc call for a second round;
        // nine within 16 pc end it, and the cut keeps the first five, which are the nearest.
        std::vector<Row> rows = Match(ix, q, plan, &near);
        if (static_cast<int64_t>(rows.size()) >= q.nearest->count || r >= span) {
            if (static_cast<int64_t>(rows.size()) > q.nearest->count) rows.resize(static_cast<size_t>(q.nearest->count));
            result.rows = std::move(rows);
            return result;
        }
    }
}

// Fetches the row's values anew for this one cell, and asks for names only when the column shows
// one.
Cell CellOf(const SectorIndex& ix, const Query& q, const Row& row, const Column& column) {
    const bool names = column.kind == ColumnKind::Name ||
                       (column.kind == ColumnKind::Field && column.criterion >= 0 &&
                        column.criterion < static_cast<int>(q.criteria.size()) &&
                        NamesCriterion(q.criteria[static_cast<size_t>(column.criterion)]));
    return CellFrom(ix, q, row, column, RowValuesOf(ix, row, names));
}

// Cells of one row can share the same values, but their names must have been read if a column
// shows them. Without a system the coordinates are blank, since zeros would look like a real
// place.
Cell CellFrom(const SectorIndex& ix, const Query& q, const Row& row, const Column& column, const RowValues& v) {
    const SystemValues& s = v.system;
    auto coord = [&](int16_t c) { return s.record < 0 ? Cell{} : Cell{std::to_string(c), double(c)}; };
    switch (column.kind) {
        case ColumnKind::Kind: {
            // The order follows RowKind, whose value is the index: a moon is 2. A new kind needs
            // an entry here.
            static constexpr std::array<const char*, 4> kKinds = {"system", "planet", "moon", "race"};
            return {kKinds[static_cast<size_t>(row.kind)], double(row.kind)};
        }
        case ColumnKind::Record: return {std::to_string(row.record), double(row.record)};
        case ColumnKind::System: return s.record < 0 ? Cell{} : Cell{std::to_string(s.record), double(s.record)};
        case ColumnKind::Name:
            switch (row.kind) {
                case RowKind::System: return {s.name, NAN};
                case RowKind::Planet:
                case RowKind::Moon: return {v.world ? v.world->name : std::string(), NAN};
                case RowKind::Race: return {ix.races[static_cast<size_t>(row.record)].name, NAN};
            }
            return {};
        case ColumnKind::X: return coord(s.x);
        case ColumnKind::Y: return coord(s.y);
        case ColumnKind::Z: return coord(s.z);
        case ColumnKind::Stars: return s.record < 0 ? Cell{} : Cell{StarsText(s), NAN};
        case ColumnKind::WorldType:
            // For a system or race, v.world is a related world and not the row itself, so its type
            // stays out of this column.
            if ((row.kind != RowKind::Planet && row.kind != RowKind::Moon) || !v.world) return {};
            return {display::CodeName(PlanetTypeNames, v.world->type), NAN};
        case ColumnKind::Field:
            if (column.criterion < 0 || column.criterion >= static_cast<int>(q.criteria.size())) return {};
            return FieldCell(ix, q.criteria[static_cast<size_t>(column.criterion)], v);
        // The text is rounded while the number keeps its full value, so 4.121 and 4.124 both show
        // 4.12 and still sort apart.
        case ColumnKind::Distance: return std::isnan(row.distance) ? Cell{} : Cell{Number(row.distance, 2), row.distance};
    }
    return {};
}

// Each cell is made once and kept beside its row's position, because CellOf reads the index again
// on every call and a sort compares a row many times.
void SortRows(const SectorIndex& ix, const Query& q, const Column& column, bool descending, std::vector<Row>& rows) {
    std::vector<std::pair<Cell, size_t>> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) keyed.emplace_back(CellOf(ix, q, rows[i], column), i);
    auto less = [](const Cell& a, const Cell& b) {
        // Numbers decide where there are any, so 9 comes before 10, which text order would
        // reverse.
        if (!std::isnan(a.number) || !std::isnan(b.number)) {
            if (std::isnan(a.number)) return false;  // empty cells last
            if (std::isnan(b.number)) return true;
            return a.number < b.number;
        }
        return a.text < b.text;
    };
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        // Swapping the arguments keeps ties equal in both directions. Negating the answer would
        // make equal cells less than each other, which stable_sort does not allow.
        return descending ? less(b.first, a.first) : less(a.first, b.first);
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keyed) sorted.push_back(rows[k.second]);
    rows = std::move(sorted);
}

}  // namespace locatrix
