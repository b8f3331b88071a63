/*
 * Turns a rolled unit into what the window shows: table rows, a one-line summary and the full log.
 * Overview walks stars, their planets and the planets' moons through the first-index and count
 * fields of the records, and a row builder per kind fills the columns that apply, leaving the
 * others empty. SystemLog takes another path: it writes the unit into a temporary sector, lets the
 * library produce the log there and reads the text back.
 */
#include "sysforge/forge/preview.h"

#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/star_page.h"
#include "browser/world_pages.h"
#include "common/errors.h"
#include "display/texts.h"
#include "display/verdicts.h"
#include "sector/codes.h"
#include "sector/sector_files.h"
#include "sector/tables.h"
#include "sector/text.h"
#include "tharnex/tharnex.h"

namespace forge {
namespace {

namespace fs = std::filesystem;

// Indexed by star slot, so users must keep i below kMaxStars as the loops here do.
const char* const kStarLabels[kMaxStars] = {"Primary", "Companion 1", "Companion 2"};

std::string Name(const NameTable& table, int code) { return display::CodeName(table, code); }

std::string Gravity(float g) { return display::Fixed(g, 2) + " g"; }

std::string Air(int atmosphere, int comp) { return Name(AtmosphereNames, atmosphere) + ", " + Name(CompositionNames, comp); }

// "breathable; habitable" or "thin; not habitable: too cold (-40 °C), no liquid water".
std::string Verdict(const display::WorldFacts& facts) {
    return std::string(display::AirName(display::AirOf(facts).kind)) + "; " +
           display::HabitabilityText(display::HumanHabitability(facts));
}

// An id outside the unit's aliens gives the plain "native race". Otherwise the name, if there is
// one, comes first and is converted from the record's Windows-1252 to UTF-8, followed by
// appearance and tech level.
std::string RaceText(const SystemUnit& unit, int32_t alienId) {
    if (alienId < 0 || alienId >= static_cast<int32_t>(unit.aliens.size())) return "native race";
    const AlienRecord& race = unit.aliens[static_cast<size_t>(alienId)];
    std::string text = race.name.empty() ? std::string() : Cp1252ToUtf8(race.name) + ": ";
    text += Name(AppearanceNames, race.appearance) + ", tech level " + std::to_string(race.tech_level);
    return text;
}

OverviewRow StarRow(const SystemRecord& s, int i) {
    OverviewRow row;
    row.label = kStarLabels[i];
    row.picture = StarPicture(s.star_type[i], i + 1);
    row.type = StarText(s.star_type[i], s.star_subclass[i]);
    // The primary has no distance, so the array starts with the first companion: slot 1 reads
    // entry 0. Distances are in tenths, so 125 shows as "12.5 A.U.".
    if (i > 0) row.orbit = display::Fixed(s.companion_distance[i - 1] * 0.1, 1) + " A.U.";
    // For a star the moons column holds its number of orbits, belts included.
    row.moons = std::to_string(s.planet_count[i]) + (s.planet_count[i] == 1 ? " orbit" : " orbits");
    return row;
}

OverviewRow PlanetRow(const SystemUnit& unit, const PlanetRecord& p, int64_t number) {
    OverviewRow row;
    row.depth = 1;
    row.type = Name(PlanetTypeNames, p.planet_type);
    // Only the size of the radius is shown, so -15 and 15 both read "1.5 A.U.".
    row.orbit = display::Fixed(std::abs(p.orbit_radius) * 0.1, 1) + " A.U.";
    row.temperature = display::Celsius(p.temperature);
    // A belt stops here with type, orbit and temperature; the surface columns below stay empty.
    if (IsBeltOrRing(p.planet_type)) {
        row.label = "Belt " + std::to_string(number);
        row.picture = WorldPicture(p.planet_type, false);
        return row;
    }
    row.label = "Planet " + std::to_string(number);
    bool ringed = false;
    for (int m = 0; m < p.moon_count; ++m) {
        // Widened to 64 bits before adding, so a large first index cannot overflow; the range test
        // then skips any moon the unit does not hold.
        const int64_t at = int64_t{p.first_moon} + m;
        // Rings are stored among the moons, so one ring record is enough to choose the ringed
        // picture.
        if (at >= 0 && at < static_cast<int64_t>(unit.moons.size()) && IsRing(unit.moons[at].moon_type)) ringed = true;
    }
    row.picture = WorldPicture(p.planet_type, ringed);
    const display::WorldFacts facts = display::FactsOf(p);
    row.gravity = Gravity(facts.gravity);
    row.atmosphere = Air(p.atmosphere, p.atmosphere_comp);
    row.verdict = Verdict(facts);
    row.moons = std::to_string(p.moon_count);
    if (HasNativeRace(p.characteristics)) row.race = RaceText(unit, p.alien_id);
    return row;
}

OverviewRow MoonRow(const MoonRecord& m, int64_t number) {
    OverviewRow row;
    row.depth = 2;
    row.label = (IsRing(m.moon_type) ? "Ring " : "Moon ") + std::to_string(number);
    row.picture = WorldPicture(m.moon_type, false);
    row.type = Name(PlanetTypeNames, m.moon_type);
    // The record counts thousands of kilometres: 400 becomes "400000 km". Widening first keeps the
    // product from overflowing an int.
    row.orbit = std::to_string(int64_t{m.orbit_radius} * 1000) + " km";
    // A ring has no surface to describe, so its remaining columns stay empty.
    if (IsRing(m.moon_type)) return row;
    row.temperature = display::Celsius(m.temperature);
    const display::WorldFacts facts = display::FactsOf(m);
    row.gravity = Gravity(facts.gravity);
    row.atmosphere = Air(m.atmosphere, m.atmosphere_comp);
    row.verdict = Verdict(facts);
    return row;
}

// A private folder, removed with everything in it when the object goes.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = (fs::temp_directory_path() / "sysforge-XXXXXX").string();
        // mkdtemp creates the folder for this user only and writes the chosen name over the X's,
        // which is why pattern is a writable string and is read again afterwards.
        if (!mkdtemp(pattern.data())) throw IoError("create a temporary folder in", fs::temp_directory_path().string(), errno);
        path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        // The error_code form does not throw when a file cannot be removed, since an exception
        // leaving a destructor would end the program.
        fs::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, perhaps while the other object still uses
    // it.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

// Rows come out depth first, each star followed by its planets and each planet by its moons, so
// that depth alone is enough to rebuild the tree. Numbers start at zero: with first_planet 0 and
// two planets the labels are "Planet 0" and "Planet 1".
std::vector<OverviewRow> Overview(const SystemUnit& unit) {
    std::vector<OverviewRow> rows;
    const SystemRecord& s = unit.system;
    // Bodies go by their record numbers, as the system log beside the overview numbers them.
    for (int i = 0; i < s.star_count && i < kMaxStars; ++i) {
        rows.push_back(StarRow(s, i));
        for (int k = 0; k < s.planet_count[i]; ++k) {
            const int64_t at = int64_t{s.first_planet[i]} + k;
            // An index outside the unit ends this star's run, so a count larger than the list
            // shows fewer rows instead of reading past it.
            if (at < 0 || at >= static_cast<int64_t>(unit.planets.size())) break;
            const PlanetRecord& p = unit.planets[static_cast<size_t>(at)];
            rows.push_back(PlanetRow(unit, p, at));
            // Belts have no rows below them; their moon fields are not followed.
            if (IsBeltOrRing(p.planet_type)) continue;
            for (int m = 0; m < p.moon_count; ++m) {
                const int64_t moon = int64_t{p.first_moon} + m;
                if (moon < 0 || moon >= static_cast<int64_t>(unit.moons.size())) break;
                rows.push_back(MoonRow(unit.moons[static_cast<size_t>(moon)], moon));
            }
        }
    }
    return rows;
}

std::string Summary(const SystemUnit& unit) {
    const SystemRecord& s = unit.system;
    std::string stars;
    for (int i = 0; i < s.star_count && i < kMaxStars; ++i) stars += (i ? " + " : "") + StarText(s.star_type[i], s.star_subclass[i]);
    int planets = 0, belts = 0;
    // The conditional picks one of the two counters and the increment applies to it, so each
    // record is counted exactly once.
    for (const PlanetRecord& p : unit.planets) (IsBeltOrRing(p.planet_type) ? belts : planets)++;
    auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return stars + ", " + count(planets, "planet", "planets") + ", " + count(belts, "belt", "belts") + ", " +
           count(unit.moons.size(), "moon", "moons") + ", " + count(unit.aliens.size(), "native race", "native races") +
           " at " + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.z);
}

// The folder is declared first and so destroyed last, after the input stream has closed its file;
// it goes even when a step throws.
std::string SystemLog(const SystemUnit& unit, uint8_t game_system) {
    PrivateFolder folder;
    const std::string base = (folder.path() / "preview").string();
    StartSector(base, "preview");
    {
        // The block closes and destroys the appender before the library opens the same files, so
        // the log is made from complete records.
        SectorAppender files(base);
        AppendSystem(files, unit);
        files.close();
    }
    const std::string logFile = (folder.path() / "system.log").string();
    tharnex::main_starlog(base, logFile, 0, game_system, tharnex::kOutputText);
    std::ifstream in(logFile, std::ios::binary);
    if (!in) throw IoError("read", logFile, errno);
    std::ostringstream text;
    // An empty log sets the fail bit on text, yet str() still returns the empty string.
    text << in.rdbuf();
    return text.str();
}

}  // namespace forge
