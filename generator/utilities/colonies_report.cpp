/*
 * Lists the colonies of one race in a single pass over the colony file, then the systems that race
 * controls. Each matching colony is traced through its world to a planet, whose system id is
 * marked when the race owns the colony. The second table is printed from those marks, so it has to
 * follow the full pass. Text is written as the records are read, and a code outside its table
 * stops the report by exception at that point.
 */
#include "generator/utilities/colonies_report.h"

#include <cerrno>
#include <fmt/format.h>
#include <fstream>
#include <vector>

#include "common/bits.h"
#include "common/errors.h"
#include "common/math.h"
#include "display/text_file.h"
#include "sector/codes.h"
#include "sector/record_access.h"
#include "sector/records.h"
#include "sector/sector_files.h"
#include "sector/tables.h"

namespace {

// One mark for each possible system id 0..65535; it serves as the size of the mark list, the bound
// of the id check and the end of the final loop.
constexpr int kSystemMarks = 65536;

using ReportWriter = display::TextFile;

// The name of a code that must lie in its table; anything else ends the report.
std::string RequiredName(const NameTable& table, int code, const char* what) {
    if (code < table.base || code > LastCode(table)) {
        throw RangeError(fmt::format("Range check error: {} {} is outside {}..{}", what, code, table.base,
                                     LastCode(table)));
    }
    return NameOf(table, code);
}

// Up to 999 thousand the figure is printed as it stands; from 1000 on it is rounded to millions,
// so 12400 thousands reads "12 millions".
std::string PopulationLine(int code) {
    const auto thousands = PopulationThousands(code);
    if (!thousands) throw RangeError(fmt::format("Range check error: population code {} is outside 0..69", code));
    if (*thousands <= 999) return fmt::format("Population: {} thousands", *thousands);
    return fmt::format("Population: {} millions", Round(static_cast<long double>(*thousands) * 0.001L));
}

void WriteFacilities(ReportWriter& out, const ColonyRecord& colony) {
    out.line("  Facilities: ");
    bool any = false;
    // Only the first eight facilities belong in the report.
    for (int flag = 1; flag <= 8; ++flag) {
        if (!TestFlag(colony.facilities, flag)) continue;
        out.line("    -" + NameOf(FacilityNames, flag));
        any = true;
    }
    // Depends on the eight flags tested above, so a colony with none of them set gets this line
    // whatever its other bits hold.
    if (!any) out.line("    -None");
}

}  // namespace

void WriteColoniesReport(const std::string& sectorBase, const std::string& outputBase, int64_t race) {
    ReportWriter out(outputBase + ".log");
    RecordReader<PlanetRecord> pln(SectorPath(sectorBase, ext::Pln), true);
    RecordReader<MoonRecord> mon(SectorPath(sectorBase, ext::Mon), true);
    RecordReader<ColonyRecord> col(SectorPath(sectorBase, ext::Col), true);
    // Contacts and races take no part, but a sector without them is not whole.
    RecordReader<ContactRecord>(SectorPath(sectorBase, ext::Con), true);
    RecordReader<AlienRecord>(SectorPath(sectorBase, ext::Aln), true);
    RecordReader<SystemRecord> sun(SectorPath(sectorBase, ext::Sun), true);

    // Indexed by system id, which removes duplicates when a race has several colonies in one
    // system and yields the final table in ascending order without a sort.
    std::vector<bool> controlled(kSystemMarks, false);
    int64_t controlledCount = 0;

    out.line(fmt::format("   Colonies owned by Race [{:6} ]", race));
    out.line("   --------------------------------");
    out.line();
    out.line();

    const int64_t colonies = col.count();
    for (int64_t n = 0; n < colonies; ++n) {
        const ColonyRecord colony = ReadRequired(col, n);
        const bool owned = colony.allegiance_id == race;
        // For race 3, a colony with allegiance 3 is listed whoever lives there, and an independent
        // colony of race 3 is listed too. A colony of race 3 under allegiance 5 is skipped.
        const bool independentOfRace = colony.race_id == race && colony.allegiance_id == ColonyRecord::kIndependent;
        if (!owned && !independentOfRace) continue;

        PlanetRecord planet;
        int worldType = 0;
        if (colony.world_kind == world_kind::kPlanet) {
            planet = ReadRequired(pln, colony.world_id);
            worldType = planet.planet_type;
        } else {
            // Any kind other than planet is read as a moon. The system id is taken from the planet
            // record, so the parent planet is loaded as well, while the world type stays the
            // moon's own.
            const MoonRecord moon = ReadRequired(mon, colony.world_id);
            worldType = moon.moon_type;
            planet = ReadRequired(pln, moon.planet_id);
        }

        out.line(fmt::format("{}{}", colony.world_kind == world_kind::kPlanet ? "Colony: " : "Moon base: ", n));
        out.line(fmt::format("world id  : {}", colony.world_id));
        out.line(fmt::format("system    : {}", planet.system_id));
        // Must come before the mark list is indexed. The bad id has already been written on the
        // line above, which shows in the report where it stopped.
        if (planet.system_id < 0 || planet.system_id >= kSystemMarks) {
            throw RangeError(fmt::format("Range check error: system {} is outside 0..65535", planet.system_id));
        }
        // Independent colonies of the race's people do not make a system controlled.
        if (!controlled[planet.system_id] && owned) {
            controlled[planet.system_id] = true;
            ++controlledCount;
        }
        // Planets and moons share this one name table, so a moon's type code has to lie in it as
        // well.
        out.line("world     : " + RequiredName(PlanetTypeNames, worldType, "world type"));
        out.line("type      : " + RequiredName(ColonyClassNames, colony.colony_type, "colony class"));
        out.line(fmt::format("race      : {}", colony.race_id));
        if (colony.allegiance_id == ColonyRecord::kIndependent) {
            out.line("allegiance: Independant");
        } else {
            out.line(fmt::format("allegiance: {}", colony.allegiance_id));
        }
        // Taken from the planet record, so a moon base shows the value of its parent planet. The
        // cast prints the field as unsigned: -1 would read 65535.
        out.line(fmt::format("Plan alleg: {}", static_cast<uint16_t>(planet.colony_alien_id)));
        out.line(PopulationLine(colony.population));
        out.line("starport  : " + RequiredName(StarportNames, colony.starport, "starport class"));
        out.line(fmt::format("law       : {}     stability : {:2}     crime     : {}", colony.law, colony.stability,
                             colony.crime));
        out.line(fmt::format("gnp       : {}", colony.gnp));
        out.line(fmt::format("power     : {}", colony.power));
        WriteFacilities(out, colony);
        out.line();
    }

    out.line();
    out.line();
    out.line(fmt::format("Systems controlled: {}", controlledCount));
    out.line();
    out.line("    Id     X     Y     Z  ");
    out.line("--------------------------");
    out.line();
    for (int s = 0; s < kSystemMarks; ++s) {
        if (!controlled[s]) continue;
        // The system id doubles as the record number in the .sun file.
        const SystemRecord system = ReadRequired(sun, s);
        out.line(fmt::format("{:6} {:5} {:5} {:5}    ", s, system.x, system.y, system.z));
    }
    out.close();
}
