#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "fixture.h"
#include "tharnex/tharnex.h"

using namespace tharnex;

// Links past the ends of the files and codes outside their tables: every operation carries on
// and says what is missing.
TEST(DamagedSector, NoOperationCrashesOrReadsOutsideAFile) {
    TempDir dir;
    Sector s = SmallSector(dir);
    s.systems[0].star_count = 9;
    s.systems[0].planet_count = {200, 255, 255};
    s.systems[0].star_type = {200, 0, 99};
    s.systems[0].first_planet = {5, -40, 2000000000};
    s.systems[1].star_mass[0] = 0;              // no period around a massless star
    s.systems[2].x = -32768;                   // coordinates across the whole range
    s.systems[3].x = 32767;
    s.planets[0].moon_count = 200;              // moons past the end of .mon
    s.planets[0].first_moon = 1;
    s.planets[0].alien_id = 77;                 // a native race that is not there
    s.planets[1].planet_type = 99;
    s.planets[1].atmosphere = 0;
    s.planets[1].atmosphere_comp = 250;
    s.planets[1].water_type = 40;
    s.planets[2].diameter = 999;                // belt width class out of range
    s.planets[3].system_id = 1000;              // a planet of no system
    s.moons[0].moon_type = 0;
    s.races[0].planet_id = INT32_MIN;           // home world past the end, with no positive twin
    s.races[1].limb_pairs = 200;
    s.races[1].appearance = 99;
    s.races[1].tech_level = 0;
    s.races[1].government = 99;
    s.colonies.push_back({});
    s.colonies.back().world_id = 999;
    s.contacts.push_back({40000, 0, 9});
    s.empires.resize(1);
    s.write();

    for (int32_t system = 0; system < 4; ++system) {
        for (uint8_t output : {kOutputText, kOutputHtml}) {
            const std::string path = dir.file("log" + std::to_string(system) + std::to_string(output));
            ASSERT_NO_THROW(main_starlog(s.base, path, system, kBattlelords, output)) << system;
        }
    }
    const std::string log = ReadText(dir.file("log00"));
    EXPECT_NE(log.find("is missing from the sector"), std::string::npos);
    EXPECT_NE(log.find("unknown (200)"), std::string::npos);
    for (uint16_t race : {0, 1}) {
        std::ostringstream out;
        ASSERT_NO_THROW(main_alienlog(s.base, race, kSpaceMaster, kOutputHtml, out));
    }
    ASSERT_NO_THROW(main_map(s.base, dir.file("map"), true, true, true, true));
    // The report names an unknown code the way the logs do.
    const std::string map = ReadText(dir.file("map") + ".map");
    EXPECT_NE(map.find("unknown (99)"), std::string::npos);
    std::vector<int32_t> a[12];
    ASSERT_NO_THROW(main_colony(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], s.base,
                                s.base + ".col", s.base + ".con", s.base + ".aln"));
    for (const auto& v : a) EXPECT_EQ(v.size(), 2u);
    // The race whose home is missing holds nothing; the other keeps its home.
    for (const ColonyRecord& c : s.read<ColonyRecord>()) EXPECT_EQ(c.race_id, 1);
    ASSERT_NO_THROW(update_data(s.base, 7));
    EXPECT_EQ(s.read<PlanetRecord>().size(), s.planets.size());
}
