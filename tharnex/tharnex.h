#pragma once
// libtharnex: the system and alien logs, the sector report, colony generation, the upgrade of
// older sectors and the recomputed values the browser shows. Both programs link it.
//
// Failures: the operations throw. IoError (common/errors.h) for a file that cannot be opened,
// read or written; tharnex::Error for everything else (a record number outside its file, an
// unknown output kind or game system, printing without a print sink). A damaged sector never
// crashes an operation: a link past the end of a file or a code outside its table is shown as
// missing or empty.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/output_file.h"
#include "sector/codes.h"
#include "sector/records.h"

namespace tharnex {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Output kinds of the logs.
inline constexpr uint8_t kOutputText = 0;     // plain text, UTF-8
inline constexpr uint8_t kOutputPrinter = 1;  // handed to the print sink
inline constexpr uint8_t kOutputHtml = 2;     // standalone HTML5 document, UTF-8

// Game systems (rule sets) of the logs: the codes of sector/codes.h.
inline constexpr uint8_t kStandard = game_system::kStandard;
inline constexpr uint8_t kAlternity = game_system::kAlternity;
inline constexpr uint8_t kBattlelords = game_system::kBattlelords;
inline constexpr uint8_t kGurps = game_system::kGurps;
inline constexpr uint8_t kSpaceMaster = game_system::kSpaceMaster;
inline constexpr uint8_t kFuzion = game_system::kFuzion;
inline constexpr uint8_t kGameSystemCount = game_system::kCount;
// "Standard" .. "Fuzion"; "" outside the rule sets.
std::string_view GameSystemName(uint8_t game_system);

// Where printed logs go: the host program registers a sink that shows its print dialog. The
// sink gets the sheet's name, fit for a file name ("System 12"), and the sheet itself: the
// HTML log, so a printout keeps its headings, tables and aligned columns. Printing without a sink throws tharnex::Error. An empty function
// removes the sink.
using PrintSink = std::function<void(const std::string& title, const std::string& text)>;
void set_print_sink(PrintSink sink);

// Files are written whole (common/output_file.h): the old file stays until the new one is
// complete. With Existing::Refuse a file that is there (or appears meanwhile) is not replaced.
//
// The log of system record `system` of the sector: written to log_file (output 0 or 2) or
// handed to the print sink (output 1, log_file ignored).
void main_starlog(const std::string& base, const std::string& log_file, int32_t system,
                  uint8_t game_system, uint8_t output, Existing existing = Existing::Replace);

// The log of race record `race` of the sector, written into the open stream (output 0 or 2);
// the caller closes the stream.
void main_alienlog(const std::string& base, uint16_t race, uint8_t game_system, uint8_t output,
                   std::ostream& log);
// The same log written to log_file (created or replaced); a failure names the file and its cause.
void write_alienlog(const std::string& base, uint16_t race, uint8_t game_system, uint8_t output,
                    const std::string& log_file, Existing existing = Existing::Replace);

// Sector report: writes map_base + ".map" with the chosen sections (a short report even with
// none), and with `systems` also map_base + ".svg", a star chart of the sector.
void main_map(const std::string& base, const std::string& map_base, bool systems, bool alien_races,
              bool summary, bool empires, Existing existing = Existing::Replace);

// Readies main_alien: loads the alien probability table from vandor.ini beside the running
// program and seeds the dice from the clock. main_alien calls it itself when it was not called.
void tharnex_ini();

// Rolls one race for a world described by hand and writes it to base + ".aln": with create the
// file is created afresh and the race is its record 0, otherwise the race is appended.
void main_alien(int16_t temperature, uint8_t atmosphere_comp, uint8_t world_type, float gravity,
                bool create, const std::string& base, int32_t planet, bool tot_al_disable,
                uint8_t max_spatial_age);

// Colony generation: rewrites col_file and con_file (the sector's .col and .con) from the
// sector's races and worlds, marks the colonised planets and moons (flags bit 4, the planet's
// colony_alien_id, characteristic 36 on crowded worlds) and leaves in each of the twelve
// arrays one value per race of aln_file, indexed by race record number. The result depends
// only on the sector: the same sector always gets the same colonies.
void main_colony(std::vector<int32_t>& economic_power, std::vector<int32_t>& native_population,
                 std::vector<int32_t>& trade_bonus, std::vector<int32_t>& independent_population,
                 std::vector<int32_t>& captive_population, std::vector<int32_t>& subjects_population,
                 std::vector<int32_t>& planets, std::vector<int32_t>& captive_planets,
                 std::vector<int32_t>& subjugated_planets, std::vector<int32_t>& moons,
                 std::vector<int32_t>& spare, std::vector<int32_t>& independent_colonies,
                 const std::string& base, const std::string& col_file, const std::string& con_file,
                 const std::string& aln_file);

// Brings a sector of format version 3..7 to version 8 in place (the header's version is the
// caller's). Never drops a record.
void update_data(const std::string& base, uint8_t version);

// Recomputations. gravity_calcul: mass (Earth masses), escape velocity (cm/s), gravity (g)
// of a body of density (tenths of Earth's) and diameter (km).
void gravity_calcul(uint8_t density, int32_t diameter, float& mass, float& escape_velocity, float& gravity);
// Oxygen partial pressure at the surface, atm; 0 for compositions without free oxygen.
float oxygene_calcul(uint8_t ice_pct, uint8_t water_pct, uint8_t atmosphere_comp, float gravity);
// Orbital period in days of an orbit (tenths of an A.U.) around a star of the given mass.
int32_t orbit_calcul(int16_t orbit_radius, float star_mass);
// Day and night temperature swings (degrees C, magnitudes) of a planet of star `star` (1..3).
void temp_var(int32_t& day_swing, int32_t& night_swing, int16_t orbit_radius, uint8_t atmosphere,
              int32_t rotation, int16_t temperature, const SystemRecord& system, uint8_t star);
// Surface magnetic field in gauss.
float magnetic_calcul(bool tidal_lock, uint8_t density, uint8_t planet_type, float mass, int32_t rotation);

}  // namespace tharnex
