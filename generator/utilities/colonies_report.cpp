/*
 * Builds a text report in one pass over the colony records and then one over the systems. Each
 * colony that matches the race is printed with its world, planet and system, found by following
 * record numbers from file to file. The same pass marks the systems where the race owns a colony,
 * and the closing table is printed from those marks. The helpers turn stored codes into text, and
 * a code they cannot name throws and so ends the report at that line.
 */
#include "generator/utilities/colonies_report.h"

#include <cerrno>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <vector>

#include "common/bits.h"
#include "common/errors.h"
#include "common/math.h"
#include "display/text_file.h"
#include "sector/commit.h"
#include "sector/codes.h"
#include "sector/record_access.h"
#include "sector/records.h"
#include "sector/sector_files.h"
#include "sector/tables.h"
#include "sector/text.h"

namespace {

using ReportWriter = display::TextFile;

// The name of a code that must lie in its table; anything else ends the report.
std::string RequiredName(const NameTable& table, int code, const char* what) {
    // Both ends are inclusive and the lower one is the table's own base: a table with base 1 and
    // last code 5 accepts 1 to 5 and throws on 0 and 6.
    if (code < table.base || code > LastCode(table)) {
        throw RangeError(fmt::format("Range check error: {} {} is outside {}..{}", what, code, table.base,
                                     LastCode(table)));
    }
    return NameOf(table, code);
}

std::string PopulationLine(int code) {
    const auto thousands = PopulationThousands(code);
    if (!thousands) throw RangeError(fmt::format("Range check error: population code {} is outside 0..69", code));
    // The unit changes at 1000 thousands: 999 prints as 999 thousands, 25000 as 25 millions.
    if (*thousands <= 999) return fmt::format("Population: {} thousands", *thousands);
    return fmt::format("Population: {} millions", Round(static_cast<long double>(*thousands) * 0.001L));
}

// A record number with the record's name after it when it has one, so a game master need not
// look numbers up; unnamed sectors read as before.
std::string WithName(std::string line, const std::string& name) {
    if (!name.empty()) line += "  (" + Cp1252ToUtf8(name) + ")";
    return line;
}

// A race number without a record gives an empty name, which WithName leaves out, so the number is
// still printed and the report goes on.
std::string RaceName(RecordReader<AlienRecord>& aln, uint16_t race) {
    auto a = aln.read(race);
    return a ? a->name : std::string();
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
    // Depends on flags 1 to 8 alone: a colony whose only set flag lies above 8 also prints -None.
    if (!any) out.line("    -None");
}

}  // namespace

void WriteColoniesReport(const std::string& sectorBase, const std::string& outputBase, int64_t race, Existing existing) {
    // Has to come before the readers below open their files, so that the counts and records they
    // give are taken afterwards.
    SettleBeforeReading(sectorBase);
    ReportWriter out(outputBase + ".log", existing);
    RecordReader<PlanetRecord> pln(SectorPath(sectorBase, ext::Pln), true);
    RecordReader<MoonRecord> mon(SectorPath(sectorBase, ext::Mon), true);
    RecordReader<ColonyRecord> col(SectorPath(sectorBase, ext::Col), true);
    // Contacts take no part, but a sector without them is not whole; races give their names.
    RecordReader<ContactRecord>(SectorPath(sectorBase, ext::Con), true);
    RecordReader<AlienRecord> aln(SectorPath(sectorBase, ext::Aln), true);
    RecordReader<SystemRecord> sun(SectorPath(sectorBase, ext::Sun), true);

    // One mark per system of the sector, however many it has.
    const int64_t systemCount = sun.count();
    // Indexed by system record number, so a planet's system_id must be checked against systemCount
    // before it is used here.
    std::vector<bool> controlled(static_cast<size_t>(systemCount), false);
    int64_t controlledCount = 0;

    out.line(fmt::format("   Colonies owned by Race [{:6} ]", race));
    out.line("   --------------------------------");
    out.line();
    out.line();

    const int64_t colonies = col.count();
    for (int64_t n = 0; n < colonies; ++n) {
        const ColonyRecord colony = ReadRequired(col, n);
        // For race 4 this takes every colony with allegiance 4, whoever lives there, and
        // independent colonies whose people are race 4. A colony of race 4 people under allegiance
        // 7 is skipped.
        const bool owned = colony.allegiance_id == race;
        const bool independentOfRace = colony.race_id == race && colony.allegiance_id == ColonyRecord::kIndependent;
        if (!owned && !independentOfRace) continue;

        PlanetRecord planet;
        int worldType = 0;
        std::string worldName;
        // Both branches must fill planet, because system_id and colony_alien_id are read from it
        // below. A moon base gets there through its moon's planet_id, while the type and name
        // printed stay the moon's own. Any kind other than kPlanet is read as a moon.
        if (colony.world_kind == world_kind::kPlanet) {
            planet = ReadRequired(pln, colony.world_id);
            worldType = planet.planet_type;
            worldName = planet.name;
        } else {
            const MoonRecord moon = ReadRequired(mon, colony.world_id);
            worldType = moon.moon_type;
            worldName = moon.name;
            planet = ReadRequired(pln, moon.planet_id);
        }

        out.line(fmt::format("{}{}", colony.world_kind == world_kind::kPlanet ? "Colony: " : "Moon base: ", n));
        out.line(WithName(fmt::format("world id  : {}", colony.world_id), worldName));
        // A negative number is not looked up, but the line is printed before the two checks that
        // follow, so the report shows the number that ended it.
        const auto system = planet.system_id >= 0 ? sun.read(planet.system_id) : std::nullopt;
        out.line(WithName(fmt::format("system    : {}", planet.system_id), system ? system->name : std::string()));
        if (planet.system_id < 0) {
            throw RangeError(fmt::format("Range check error: system {} is not a system number", planet.system_id));
        }
        // Guards the index into controlled: with 50 systems, 49 is the last number accepted.
        if (planet.system_id >= systemCount) {
            throw IoError("read", sun.path(), fmt::format("record {} is past the end of the file", planet.system_id));
        }
        // Independent colonies of the race's people do not make a system controlled.
        if (!controlled[static_cast<size_t>(planet.system_id)] && owned) {
            // Testing the mark first counts a system once: three owned colonies in system 12 add
            // 1.
            controlled[static_cast<size_t>(planet.system_id)] = true;
            ++controlledCount;
        }
        out.line("world     : " + RequiredName(PlanetTypeNames, worldType, "world type"));
        out.line("type      : " + RequiredName(ColonyClassNames, colony.colony_type, "colony class"));
        out.line(WithName(fmt::format("race      : {}", colony.race_id), RaceName(aln, colony.race_id)));
        // The independent value is a marker, not a race number, so it is not looked up among the
        // races.
        if (colony.allegiance_id == ColonyRecord::kIndependent) {
            out.line("allegiance: Independant");
        } else {
            out.line(WithName(fmt::format("allegiance: {}", colony.allegiance_id), RaceName(aln, colony.allegiance_id)));
        }
        // The cast prints the field as an unsigned 16-bit number: -1 reads 65535.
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
    // Walking the marks instead of the colonies lists the systems in ascending record number,
    // whatever order the colonies came in.
    for (int64_t s = 0; s < systemCount; ++s) {
        if (!controlled[static_cast<size_t>(s)]) continue;
        const SystemRecord system = ReadRequired(sun, s);
        std::string row = fmt::format("{:6} {:5} {:5} {:5}    ", s, system.x, system.y, system.z);
        if (!system.name.empty()) row += Cp1252ToUtf8(system.name);
        out.line(row);
    }
    out.close();
}
