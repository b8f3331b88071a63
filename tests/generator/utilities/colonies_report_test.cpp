/*
 * Runs the colonies report on small sectors written to disk and checks the text file it leaves.
 * ReportSector holds systems, planets, a moon and colonies that refer to each other by index; a
 * test alters these vectors first and then calls write(), because the report reads the sector from
 * its base path and not from memory. One test compares the whole text, and others look for the
 * lines that names, large indexes or a race without colonies change. The failure tests damage one
 * record or remove a file and expect an exception.
 */
#include "generator/utilities/colonies_report.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/bits.h"
#include "common/errors.h"
#include "sector_fixture.h"

namespace {

SystemRecord System(int16_t x, int16_t y, int16_t z) {
    SystemRecord s;
    s.star_count = 1;
    s.x = x;
    s.y = y;
    s.z = z;
    return s;
}

// An owner of -1 means that no race holds the planet.
PlanetRecord Planet(int32_t system, uint8_t type, int16_t colonyAlien = -1) {
    PlanetRecord p;
    p.system_id = system;
    p.planet_type = type;
    p.colony_alien_id = colonyAlien;
    return p;
}

// The kind decides which list the world index points into: 1 for planets, 2 for moons. The same
// index 0 can therefore mean either.
ColonyRecord Colony(int32_t world, uint8_t kind, uint16_t race, uint16_t allegiance) {
    ColonyRecord c;
    c.world_id = world;
    c.world_kind = kind;
    c.race_id = race;
    c.allegiance_id = allegiance;
    c.population = 45;
    c.colony_type = 1;
    c.starport = 2;
    c.law = 5;
    c.stability = 7;
    c.crime = 3;
    c.gnp = 1200;
    c.power = 40;
    return c;
}

// Race 3 owns a moon base in system 4, a colony in system 2 and another colony in system 2;
// its people also live independently in system 0; race 5 owns a colony that is left out.
struct ReportSector {
    // Must stay ahead of base, which is built from it: members are initialised in the order they
    // are declared.
    TempDir dir;
    std::string base = dir.file("rep");
    std::vector<SystemRecord> systems{System(1, 2, 3), System(-4, 5, 6), System(10, 20, 30), System(0, 0, 0),
                                      System(-100, 200, -300)};
    // Planets 1 and 3 both lie in system 2, so two colonies of race 3 there have to count as one
    // controlled system.
    std::vector<PlanetRecord> planets{Planet(4, 3, 3), Planet(2, 10, 3), Planet(0, 12), Planet(2, 8, 3)};
    std::vector<MoonRecord> moons{MoonRecord{}};
    std::vector<ColonyRecord> colonies;

    ReportSector() {
        // The base finds its system through two links: moon 0 belongs to planet 0, and planet 0
        // lies in system 4.
        moons[0].planet_id = 0;
        moons[0].moon_type = 2;

        ColonyRecord moonBase = Colony(0, 2, 3, 3);
        moonBase.population = 5;
        // Neither flag 9 nor 16 has a line in the report, so the base shows -None although its
        // facilities are not empty.
        SetFlag(moonBase.facilities, 9);
        SetFlag(moonBase.facilities, 16);
        ColonyRecord main = Colony(1, 1, 3, 3);
        SetFlag(main.facilities, 1);
        SetFlag(main.facilities, 8);
        SetFlag(main.facilities, 10);
        ColonyRecord other = Colony(1, 1, 5, 5);
        // Listed because its people are race 3, but with no allegiance to that race its system 0
        // stays out of the controlled ones.
        ColonyRecord independent = Colony(2, 1, 3, ColonyRecord::kIndependent);
        independent.colony_type = 9;
        independent.population = 20;
        // A value of two digits shows that the stability column is padded to two places.
        independent.stability = 10;
        ColonyRecord second = Colony(3, 1, 3, 3);
        second.colony_type = 11;
        second.starport = 5;
        // Population is stored as a code, not a count: 5, 20, 45 and 61 are printed as 60
        // thousands, 1 millions, 600 millions and 11000 millions.
        second.population = 61;
        colonies = {moonBase, main, other, independent, second};
    }
    void write() {
        WriteRecords(base, systems);
        WriteRecords(base, planets);
        WriteRecords(base, moons);
        WriteRecords(base, colonies);
        WriteRecords(base, std::vector<ContactRecord>{});
        // With no race records there are no race names, so the basic report shows bare numbers.
        WriteRecords(base, std::vector<AlienRecord>{});
    }
};

// Headings carry the index of the colony record, so they jump from 1 to 3 over the colony of race
// 5. Plan alleg is the owner stored on the planet, and -1 read as an unsigned sixteen-bit number
// prints as 65535. The systems at the end stand in index order: 2 comes before 4 although the base
// in system 4 is reported first.
const char* const kRace3Report =
    "   Colonies owned by Race [     3 ]\n"
    "   --------------------------------\n"
    "\n"
    "\n"
    "Moon base: 0\n"
    "world id  : 0\n"
    "system    : 4\n"
    "world     : Rock         \n"
    "type      : Agricultural\n"
    "race      : 3\n"
    "allegiance: 3\n"
    "Plan alleg: 3\n"
    "Population: 60 thousands\n"
    "starport  : Good\n"
    "law       : 5     stability :  7     crime     : 3\n"
    "gnp       : 1200\n"
    "power     : 40\n"
    "  Facilities: \n"
    "    -None\n"
    "\n"
    "Colony: 1\n"
    "world id  : 1\n"
    "system    : 2\n"
    "world     : Terran       \n"
    "type      : Agricultural\n"
    "race      : 3\n"
    "allegiance: 3\n"
    "Plan alleg: 3\n"
    "Population: 600 millions\n"
    "starport  : Good\n"
    "law       : 5     stability :  7     crime     : 3\n"
    "gnp       : 1200\n"
    "power     : 40\n"
    "  Facilities: \n"
    "    -Military Base\n"
    "    -Orbital tower\n"
    "\n"
    "Colony: 3\n"
    "world id  : 2\n"
    "system    : 0\n"
    "world     : Ocean        \n"
    "type      : Settlement\n"
    "race      : 3\n"
    "allegiance: Independant\n"
    "Plan alleg: 65535\n"
    "Population: 1 millions\n"
    "starport  : Good\n"
    "law       : 5     stability : 10     crime     : 3\n"
    "gnp       : 1200\n"
    "power     : 40\n"
    "  Facilities: \n"
    "    -None\n"
    "\n"
    "Colony: 4\n"
    "world id  : 3\n"
    "system    : 2\n"
    "world     : Arid         \n"
    "type      : Research\n"
    "race      : 3\n"
    "allegiance: 3\n"
    "Plan alleg: 3\n"
    "Population: 11000 millions\n"
    "starport  : None\n"
    "law       : 5     stability :  7     crime     : 3\n"
    "gnp       : 1200\n"
    "power     : 40\n"
    "  Facilities: \n"
    "    -None\n"
    "\n"
    "\n"
    "\n"
    "Systems controlled: 2\n"
    "\n"
    "    Id     X     Y     Z  \n"
    "--------------------------\n"
    "\n"
    "     2    10    20    30    \n"
    "     4  -100   200  -300    \n";

TEST(ColoniesReport, ReportsEveryColonyOfTheRaceAndTheSystemsItControls) {
    ReportSector sector;
    sector.write();
    const std::string out = sector.dir.file("out");
    WriteColoniesReport(sector.base, out, 3);
    EXPECT_EQ(ReadText(out + ".log"), kRace3Report);
}

TEST(ColoniesReport, NamesStandBesideTheNumbers) {
    ReportSector sector;
    sector.systems[2].name = "Vand\xe9r";  // Windows-1252 bytes
    sector.planets[1].name = "Kesh";
    sector.moons[0].name = "Little";
    AlienRecord own, other;
    own.name = "Ulk";
    sector.write();
    // Written after sector.write(), which puts down an empty list. A race's number is its place in
    // the file, so three unnamed records have to come before the one for race 3.
    WriteRecords(sector.base, std::vector<AlienRecord>{other, other, other, own});
    const std::string out = sector.dir.file("out");
    WriteColoniesReport(sector.base, out, 3);
    // The single byte e9 of the stored name must come out as the é of this source text. System 4
    // has no name and must end its line without empty brackets.
    const std::string text = ReadText(out + ".log");
    for (const char* line : {"world id  : 0  (Little)\n", "world id  : 1  (Kesh)\nsystem    : 2  (Vandér)\n",
                             "race      : 3  (Ulk)\nallegiance: 3  (Ulk)\n", "     2    10    20    30    Vandér\n",
                             "system    : 4\n", "     4  -100   200  -300    \n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

// The marks are one per system of the sector: a race far past system 65535 is reported.
TEST(ColoniesReport, ABigSectorIsReportedWhole) {
    ReportSector sector;
    // 70001 systems make 70000 the last valid index. Held in sixteen bits it would wrap to 70000 -
    // 65536 = 4464, an existing system, and the report would name that one without an error.
    sector.systems.resize(70001, System(7, 8, 9));
    sector.planets[1].system_id = 70000;
    sector.write();
    const std::string out = sector.dir.file("out");
    WriteColoniesReport(sector.base, out, 3);
    const std::string text = ReadText(out + ".log");
    EXPECT_NE(text.find("system    : 70000\n"), std::string::npos);
    // Colony 1 has moved to system 70000, colony 4 still holds system 2 and the moon base system
    // 4.
    EXPECT_NE(text.find("Systems controlled: 3\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("     2    10    20    30    \n     4  -100   200  -300    \n 70000     7     8     9    \n"))
        << text;
}

TEST(ColoniesReport, RaceWithoutColoniesGivesTheHeadingsOnly) {
    ReportSector sector;
    sector.write();
    const std::string out = sector.dir.file("none");
    WriteText(out + ".log", "old contents that must go\n");
    // 70000 doesn't fit the sixteen-bit race numbers given to the colonies. Cut to that width it
    // would be 4464, so the heading also shows that the number is kept whole.
    WriteColoniesReport(sector.base, out, 70000);
    EXPECT_EQ(ReadText(out + ".log"),
              "   Colonies owned by Race [ 70000 ]\n"
              "   --------------------------------\n\n\n\n\n"
              "Systems controlled: 0\n\n"
              "    Id     X     Y     Z  \n"
              "--------------------------\n\n");
}

// A report stopped part-way leaves no part of it: the old report, when there is one, stays
// whole, and none appears where there was none.
TEST(ColoniesReport, BadCodesAndMissingRecordsEndTheReportAndLeaveTheOldOne) {
    struct Case {
        const char* name;
        std::function<void(ReportSector&)> damage;
        // A code or index that can never be valid raises RangeError. An index that is valid in
        // form but has no record behind it raises IoError: with five systems, 0 to 4, index 5 is
        // the first of these and -1 belongs to the others.
        bool rangeError;
    };
    const Case cases[] = {
        {"world type 0", [](ReportSector& s) { s.planets[1].planet_type = 0; }, true},
        {"moon type 24", [](ReportSector& s) { s.moons[0].moon_type = 24; }, true},
        {"colony class 12", [](ReportSector& s) { s.colonies[1].colony_type = 12; }, true},
        {"starport 6", [](ReportSector& s) { s.colonies[1].starport = 6; }, true},
        {"population 70", [](ReportSector& s) { s.colonies[1].population = 70; }, true},
        {"system -1", [](ReportSector& s) { s.planets[1].system_id = -1; }, true},
        {"system past the end", [](ReportSector& s) { s.planets[1].system_id = 5; }, false},
        {"planet past the end", [](ReportSector& s) { s.colonies[1].world_id = 9; }, false},
        {"controlled system past the end", [](ReportSector& s) { s.systems.resize(3); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages a new sector, so no fault carries over to the next. Cutting the
        // systems to three removes system 4, where the moon base lies.
        ReportSector sector;
        c.damage(sector);
        sector.write();
        const std::string out = sector.dir.file("out"), old = sector.dir.file("old");
        WriteText(old + ".log", "the last report\n");
        // The same failure is run against a path with no report and against one that has a report.
        for (const std::string& to : {out, old}) {
            if (c.rangeError) {
                EXPECT_THROW(WriteColoniesReport(sector.base, to, 3), RangeError);
            } else {
                EXPECT_THROW(WriteColoniesReport(sector.base, to, 3), IoError);
            }
        }
        EXPECT_FALSE(std::filesystem::exists(out + ".log"));
        EXPECT_EQ(ReadText(old + ".log"), "the last report\n");
        // The name x is only used to get at the directory; no such file has to exist.
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(sector.dir.file("x")).parent_path())) {
            EXPECT_EQ(e.path().string().find(".saving-"), std::string::npos) << "a temporary is left: " << e.path();
        }
    }
}

TEST(ColoniesReport, MissingSectorFileIsAnInputOutputError) {
    ReportSector sector;
    sector.write();
    // A sector with one of its files gone is refused; it is not read as having none of those
    // records.
    std::filesystem::remove(sector.base + ".con");
    EXPECT_THROW(WriteColoniesReport(sector.base, sector.dir.file("out"), 3), IoError);
}

}  // namespace
