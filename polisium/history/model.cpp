/*
 * Turns sector records and a built history into rows of finished text for tables, and into colony
 * marks for a map. Race names start in NativeRaces, are laid out by record number in RaceNames,
 * and can then be passed to the empire, contact and event functions. Each query takes a turn and
 * works from the history without changing it. Those that walk the events stop at the first later
 * turn, so the chronicle must be sorted by turn.
 */
#include "polisium/history/model.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "display/texts.h"
#include "sector/record_access.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "sector/tables.h"
#include "sector/text.h"

namespace polisium {

// Streams the races in record order and follows each one's link to its planet, then the planet's
// link to its system. A broken link changes only the text of the home column; the race keeps its
// row.
std::vector<RaceRow> NativeRaces(const std::string& base) {
    std::vector<RaceRow> rows;
    RecordReader<PlanetRecord> planets(base + ext::Pln);
    RecordReader<SystemRecord> systems(base + ext::Sun);
    RecordStream<AlienRecord> races(base + ext::Aln);
    AlienRecord race;
    while (races.next(race)) {
        const AlienRecord* a = &race;
        RaceRow row;
        // Clamped rather than cut to 16 bits: record 70000 becomes 65535, where a plain cast would
        // give 4464, the number of another race.
        row.race = static_cast<uint16_t>(std::min<int64_t>(races.index(), 65535));
        row.name = a->name.empty() ? fmt::format("Race {}", races.index()) : Cp1252ToUtf8(a->name);
        row.tech = std::to_string(a->tech_level);
        row.spatialAge = a->spatial_age == 0 ? "none" : fmt::format("{} centuries", a->spatial_age);
        const int64_t home = HomePlanet(*a);
        const auto planet = planets.read(home);
        if (!planet) {
            row.home = "missing";
        } else {
            // Names first where the worlds have them, the record numbers beside.
            const auto system = systems.read(planet->system_id);
            // Either name can be lacking on its own, giving for example "Terra (planet 12) in
            // system 4". A system record that cannot be read is treated like an unnamed one, since
            // its number is known from the planet.
            const std::string world = planet->name.empty() ? fmt::format("planet {}", home)
                                                           : fmt::format("{} (planet {})", Cp1252ToUtf8(planet->name), home);
            const std::string where = !system || system->name.empty()
                                          ? fmt::format("system {}", planet->system_id)
                                          : fmt::format("{} (system {})", Cp1252ToUtf8(system->name), planet->system_id);
            row.home = world + " in " + where;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The result has exactly count entries: surplus rows are dropped, and numbers without a row get
// "Race N", so it can be indexed by any race below count.
std::vector<std::string> RaceNames(const std::vector<RaceRow>& races, size_t count) {
    std::vector<std::string> names(count);
    for (size_t r = 0; r < count; ++r) names[r] = r < races.size() ? races[r].name : fmt::format("Race {}", r);
    return names;
}

namespace {

std::string NameOf(const std::vector<std::string>& names, size_t race) {
    return race < names.size() ? names[race] : fmt::format("Race {}", race);
}

}  // namespace

// The position in the empires list is the race number, and the same number indexes the relation
// counts, so the two must stay aligned.
std::vector<EmpireRow> EmpireRows(const tharnex::History& h, int turn, const std::vector<std::string>& names) {
    const std::vector<EmpireRecord> empires = tharnex::EmpiresAt(h, turn);
    // Relations by race: counts of each kind; slot 0 counts codes outside the table.
    using Counts = std::array<int, relation::kCount + 1>;
    std::vector<Counts> relations(h.races, Counts{});
    for (const ContactRecord& c : tharnex::ContactsAt(h, turn)) {
        // A code above the table goes to slot 0, which the text loop skips by starting at 1. The
        // contact then has no effect on the row, and the index stays inside the array.
        const int kind = c.relation <= relation::kCount ? c.relation : 0;
        // A contact is stored once for two races, so it is counted on both sides, each checked
        // against the number of races.
        if (c.race_a < h.races) ++relations[c.race_a][static_cast<size_t>(kind)];
        if (c.race_b < h.races) ++relations[c.race_b][static_cast<size_t>(kind)];
    }
    std::vector<EmpireRow> rows;
    for (size_t r = 0; r < empires.size(); ++r) {
        const EmpireRecord& e = empires[r];
        const int colonies = e.planets + e.moons;
        // A race without planets or moons at this turn gets no row, so a row's position is not its
        // race number; row.race holds that.
        if (colonies == 0) continue;
        EmpireRow row;
        row.race = static_cast<uint16_t>(r);
        row.name = NameOf(names, r);
        row.colonies = std::to_string(colonies);
        // Widening the first term makes the whole sum 64-bit, so three large populations cannot
        // overflow a 32-bit int.
        const int64_t people = int64_t{e.native_population} + e.captive_population + e.subjects_population;
        row.population = fmt::format("{} millions", people);
        row.economy = fmt::format("{} MCr", e.economic_power);
        row.military = std::to_string(e.military_power);
        std::string text;
        for (int k = 1; k <= relation::kCount; ++k) {
            // Kinds with no contacts are left out and the rest joined with commas in table order;
            // when nothing is left the column reads "none".
            if (relations[r][static_cast<size_t>(k)] == 0) continue;
            if (!text.empty()) text += ", ";
            text += fmt::format("{} {}", relations[r][static_cast<size_t>(k)], display::CodeName(RelationNames, k));
        }
        row.relations = text.empty() ? "none" : text;
        rows.push_back(std::move(row));
    }
    // The widest empires first.
    std::stable_sort(rows.begin(), rows.end(), [](const EmpireRow& a, const EmpireRow& b) {
        // The column is text, so it is turned back into a number: compared as strings, "9" would
        // rank above "12". The stable sort keeps equal empires in order of race number.
        return std::stoi(a.colonies) > std::stoi(b.colonies);
    });
    return rows;
}

// Lists first contacts up to and including the turn, with the relation code stored in that event.
// EmpireRows instead counts the relations that ContactsAt gives for the turn.
std::vector<ContactRow> ContactRows(const tharnex::History& h, int turn, const std::vector<std::string>& names) {
    std::vector<ContactRow> rows;
    for (const Event& e : h.chronicle.events) {
        if (e.turn > turn) break;
        if (e.kind != EventKind::kFirstContact) continue;
        rows.push_back({NameOf(names, e.race), NameOf(names, e.other), display::CodeName(RelationNames, e.code),
                        std::to_string(e.year)});
    }
    return rows;
}

// owners, h.colonies and h.chronicle.colonies describe the same colony at the same index. There is
// one mark per colony, so a system with several colonies appears several times.
std::vector<ColonyMark> TerritoryAt(const tharnex::History& h, int turn) {
    std::vector<ColonyMark> marks;
    const std::vector<uint16_t> owners = tharnex::AllegiancesAt(h.chronicle, turn);
    for (size_t k = 0; k < owners.size() && k < h.colonies.size(); ++k) {
        const uint16_t owner = owners[k];
        if (owner == tharnex::kNotFounded) continue;
        // An independent colony has no owning empire, so the race recorded for the colony stands
        // in as the owner.
        marks.push_back({h.colonies[k].system, owner == ColonyRecord::kIndependent ? h.chronicle.colonies[k].race_id : owner});
    }
    return marks;
}

// Years count backwards from the present, so -1200 reads "1200 years ago". Widening before the
// minus sign matters because the lowest int has no positive counterpart.
std::string YearText(int year) {
    if (year >= 0) return "the present";
    return fmt::format("{} years ago", -int64_t{year});
}

std::string TurnLabel(const tharnex::History& h, int turn) {
    const Calendar& cal = h.chronicle.calendar;
    const int year = cal.yearOf(turn);
    // The distance to the present decides the wording: year 1900 with the present at 2300 gives
    // -400, printed as "400 years before the present". The subtraction is done in 64 bits to avoid
    // overflow.
    const int64_t from = int64_t{year} - cal.present_year;
    const std::string when = from == 0 ? "the present"
                             : from < 0 ? fmt::format("{} years before the present", -from)
                                        : fmt::format("{} years after the present", from);
    return fmt::format("Turn {} of {}: {}, {}", turn, h.turns, year, when);
}

std::vector<TurnEvent> TurnEvents(const tharnex::History& h, int turn, const display::ChronicleNames& names) {
    std::vector<TurnEvent> rows;
    for (const Event& e : h.chronicle.events) {
        // Earlier events are passed over and the first later one ends the walk, leaving the
        // unbroken run of events that belong to this turn.
        if (e.turn < turn) continue;
        if (e.turn > turn) break;
        rows.push_back({display::EventTitle(e.kind), display::EventText(e, names)});
    }
    return rows;
}

display::ChronicleNames HistoryNames(const std::vector<std::string>& races, const display::ChronicleNames& places) {
    display::ChronicleNames n = places;
    // The lambda keeps its own copies of the name list and of the former lookup, so the result may
    // outlive both arguments. Races beyond the list are still named by the former lookup; the
    // other members of places are kept as they were.
    n.race = [races, fallback = places.race](uint16_t r) { return r < races.size() ? races[r] : fallback(r); };
    return n;
}

// Contacts are counted over the whole chronicle, but empires only at the last turn and by the same
// test as EmpireRows, so a race that has lost all its colonies by then is not counted.
BuildSummary Summarise(const tharnex::History& h, double seconds) {
    BuildSummary s;
    s.races = h.races;
    s.colonies = h.colonies.size();
    s.contacts = static_cast<size_t>(std::count_if(h.chronicle.events.begin(), h.chronicle.events.end(),
                                                   [](const Event& e) { return e.kind == EventKind::kFirstContact; }));
    for (const EmpireRecord& e : tharnex::EmpiresAt(h, h.turns)) {
        if (e.planets + e.moons > 0) ++s.empires;
    }
    s.seconds = seconds;
    return s;
}

std::string SummaryLine(const BuildSummary& s) {
    return fmt::format("{} races, {} colonies, {} contacts, {} empires, {:.2f} s", s.races, s.colonies, s.contacts,
                       s.empires, s.seconds);
}

}  // namespace polisium
