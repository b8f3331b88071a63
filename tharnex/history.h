#pragma once
// The interstellar history of a sector, turn by turn: races settle the worlds their growing
// reach allows, meet, trade, fight and take colonies, colonies break away. main_colony is this
// history with the default options written at once; polisium builds it with the user's
// options, shows it turn by turn and writes it. docs/polisium.md gives the rules.
#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sector/chronicle.h"
#include "sector/records.h"
#include "tharnex/tharnex.h"

namespace tharnex {

struct HistoryOptions {
    uint64_t seed = 0;        // 0: from the sector's record counts, so a sector always gets the same history
    int turn_years = 50;      // 1..1000
    int turns = 0;            // 0: from the oldest space travel to the present; fewer stop earlier
    double pace = 1.0;        // 0.25..4: how fast reaches grow and how many worlds a race wants
    double aggression = 1.0;  // 0..3: weight of militancy against tolerance when races meet
    bool peaceful = false;    // no wars: races meet as No intercourse at worst
    int present_year = 2300;  // calendar year of the present turn
    int present_turn = -1;    // the turn written as the sector's present; -1: the last
    bool keep_future = false; // the events after the present are kept in the chronicle too
};

// Where and when a colony of the history was founded (its record as founded is the
// chronicle's colony of the same number).
struct HistoryColony {
    int32_t system = 0;  // .sun record of its world
    int founded = 0;     // turn of founding; 0 for home worlds
    bool home() const { return founded == 0; }
};

struct History {
    size_t races = 0;
    uint64_t seed = 0;
    int first_year = 0;  // year of turn 0, in years before the last turn (negative)
    int turn_years = 50;
    int turns = 0;       // states 0..turns; turn t ends in year first_year + t * turn_years
    // What the turns changed, dated by the calendar, and the colonies as founded: the colonies,
    // contacts and empires of any turn are worked out from it (ColoniesAt and friends).
    Chronicle chronicle;
    std::vector<HistoryColony> colonies;  // in .col order: home worlds, then by turn
    // Worlds that carried a colony mark when the history was built (cleared when it is written),
    // ascending, and the planets' marks then, one entry per marked planet.
    std::vector<int64_t> marked_planets, marked_moons;
    struct PlanetMarks {
        int16_t colony_alien_id = -1;
        bool colony = false;   // flags bit 4
        bool crowded = false;  // characteristic 36 (High population)
        bool operator==(const PlanetMarks&) const = default;
    };
    std::vector<PlanetMarks> marked_planet_marks;
    int yearOf(int turn) const { return first_year + turn * turn_years; }
    int present() const { return chronicle.calendar.present_turn; }
};

class Cancelled : public Error {
public:
    Cancelled() : Error("cancelled") {}
};

// Called between the passes and after every turn with the work done so far (0..1000); false
// stops the build with Cancelled.
using HistoryProgress = std::function<bool(int permille)>;

// Reads the sector and runs the history in memory; writes nothing.
History build_history(const std::string& base, const HistoryOptions& options, const HistoryProgress& progress = {});

// The colonies' records as they stand after turn t: those founded by then, with the events
// up to t applied and their figures (age, gnp, power) worked out for that turn. Each race's
// empire totals then: record i for race i, military power summed from the colonies as the
// browser does. The contacts met by turn t. The same from a chronicle read from a sector.
std::vector<ColonyRecord> ColoniesAt(const Chronicle& chronicle, int turn);
std::vector<ContactRecord> ContactsAt(const Chronicle& chronicle, int turn);
std::vector<EmpireRecord> EmpiresAt(const Chronicle& chronicle, int turn);
inline std::vector<ColonyRecord> ColoniesAt(const History& h, int turn) { return ColoniesAt(h.chronicle, turn); }
inline std::vector<ContactRecord> ContactsAt(const History& h, int turn) { return ContactsAt(h.chronicle, turn); }
inline std::vector<EmpireRecord> EmpiresAt(const History& h, int turn) { return EmpiresAt(h.chronicle, turn); }
// The allegiance of every colony founded by turn t, by colony number (kNotFounded after).
inline constexpr uint16_t kNotFounded = 0xFFFE;
std::vector<uint16_t> AllegiancesAt(const Chronicle& chronicle, int turn);

// Makes turn the campaign's present (within 0..turns), in the year given: every event is
// dated anew, the present turn in that year.
void SetPresent(History& history, int turn, int present_year);

// The chronicle as the sector keeps it: the events up to the present turn, and the future
// ones too when the options asked for them.
Chronicle StoredChronicle(const History& history);

// Writes the history's present: the sector's .col, .con, .emp and .chr are replaced and the
// colony marks of .pln and .mon set, in one commit of the sector (sector/commit.h): on any
// failure (IoError), or a kill part-way, the sector is the old one or the new one, whole.
//
// With OnlyIntoEmpty the sector must have no colonies, contacts or empires yet: that is looked
// at under the sector's lock, so of two writers started together one writes and the other gets
// AlreadyHasCivilisations, with nothing written.
enum class Civilisations { Replace, OnlyIntoEmpty };
class AlreadyHasCivilisations : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
void write_history(const std::string& base, const History& history, Civilisations existing = Civilisations::Replace);

// For fault-injection tests: the commit hook of sector/commit.h as the library's writers see
// it (the library keeps its own copy of the sector code).
void SetHistoryCommitFaultHook(int (*hook)(const char* call, const std::string& path));

// Builds and writes a history in one step, the sector locked throughout (nothing can change it
// in between, so writing reads only the worlds whose marks change); returns the history.
History build_and_write_history(const std::string& base, const HistoryOptions& options,
                                Civilisations existing = Civilisations::Replace,
                                const HistoryProgress& progress = {});

}  // namespace tharnex
