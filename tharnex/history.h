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
};

inline constexpr uint16_t kNotFounded = 0xFFFE;  // allegiance of a colony before its founding turn

struct HistoryColony {
    ColonyRecord colony;  // as it stands at the end of the history
    int32_t system = 0;   // .sun record of its world
    int founded = 0;      // turn of founding; 0 for home worlds
    uint16_t first_owner = 0;
    struct Change {
        int turn;
        uint16_t allegiance;  // ColonyRecord::kIndependent when it breaks away
    };
    std::vector<Change> changes;  // in turn order
    bool home() const { return founded == 0; }
    uint16_t allegianceAt(int turn) const;  // kNotFounded before its founding
};

struct HistoryContact {
    ContactRecord contact;
    int met = 0;  // turn of the first meeting
};

struct History {
    size_t races = 0;
    uint64_t seed = 0;
    int first_year = 0;  // year of turn 0, in years before the present (negative)
    int turn_years = 50;
    int turns = 0;       // states 0..turns; turn t ends in year first_year + t * turn_years
    std::vector<HistoryColony> colonies;  // in .col order: home worlds, then by turn
    std::vector<HistoryContact> contacts; // in .con order: by turn, then by races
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

// The colonies' records as they stand after turn t (founded ones only, allegiance of that
// turn), and each race's empire totals then: record i for race i, military power summed
// from the colonies as the browser does.
std::vector<ColonyRecord> ColoniesAt(const History& history, int turn);
std::vector<EmpireRecord> EmpiresAt(const History& history, int turn);
// The contacts met by turn t.
std::vector<ContactRecord> ContactsAt(const History& history, int turn);

// Writes the end of the history: the sector's .col, .con and .emp are replaced (new files,
// then renamed) and the colony marks of .pln and .mon set in the same step. On any failure
// (IoError) the marks already written are put back and the old files stay: the sector is as
// it was.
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

// Builds and writes a history in one step, the sector locked throughout (nothing can change it
// in between, so writing reads only the worlds whose marks change); returns the history.
History build_and_write_history(const std::string& base, const HistoryOptions& options,
                                Civilisations existing = Civilisations::Replace,
                                const HistoryProgress& progress = {});

}  // namespace tharnex
