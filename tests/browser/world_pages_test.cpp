/*
 * Checks how planet and moon records become the texts, lists, pictures and button states of their
 * pages, along with the water wording and the picture table. A FakeLibrary stands in for the
 * physical calculations and logs each request in calls, so a test can check which values were
 * recomputed, in what order and with which arguments, apart from what is shown. Most planet tests
 * start from the record that Terran returns, change a few fields and pass it through the fixture's
 * fill. Moon lists are read from the sector files under base, so those tests write a SmallSector
 * first.
 */
#include <gtest/gtest.h>

#include "browser/world_pages.h"
#include "fixture.h"

namespace {

// The degree sign in UTF-8, then C. The literal is split because a hex escape takes in every hex
// digit that follows, so an unbroken \xB0C would be read as one number too large for a char.
const std::string kC = " \xC2\xB0" "C";

// A garden world with ordinary values, held in scaled integers: density 55 shows as 5.5,
// orbit_radius 10 as 1.0 A.U., albedo 30 as 0.30 and eccentricity 17 as 0.017. Its moon count
// stays at the default, so moon lists are empty unless a test sets one.
PlanetRecord Terran() {
    PlanetRecord p;
    p.planet_type = 10;
    p.diameter = 12000;
    p.density = 55;
    p.pressure = 1.0f;
    p.atmosphere = 3;
    p.atmosphere_comp = 2;
    p.water_type = 5;
    p.water_pct = 70;
    p.ice_pct = 3;
    p.cloud_pct = 40;
    p.axial_tilt = 23;
    p.eccentricity = 17;
    p.orbit_radius = 10;
    p.rotation = 24;
    p.albedo = 30;
    p.inclination = 2;
    p.temperature = 15;
    p.name = "Terra";
    return p;
}

class PlanetPageTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string base = dir.file("s");
    FakeLibrary lib;
    SystemRecord system = SmallSector().systems[0];

    // The index 4 only feeds Edit1. The star number picks which of the system's stars the planet
    // belongs to, and so which star's value goes into the orbit calculation.
    PageView fill(const PlanetRecord& p, int star = 1) { return FillPlanetPage(p, 4, base, system, star, lib); }
};

TEST_F(PlanetPageTest, PlanetBoxes) {
    // Star 2 is chosen so that the logged orbit call carries 0.40; the belt test below uses star 1
    // and gets 1.00. The trailing blanks in the Edit2 and Edit9 texts are part of what is
    // expected.
    const PageView v = fill(Terran(), 2);
    const std::pair<const char*, std::string> expected[] = {
        {"Edit1", "4"},         {"Edit112", "Terra"},      {"Edit118", "0"},
        {"Edit2", "Terran       "},                        {"Label5", "Diameter"},
        {"Edit5", "12000 km"},  {"Edit3", "1.0 A.U."},     {"Edit23", "365 days"},
        {"Edit24", "24 hours"}, {"Edit4", "5.5"},          {"Edit6", "1.00 g"},
        {"Edit7", "1.000"},     {"Edit8", "11.19 km/s"},   {"Edit9", "Standard "},
        {"Edit10", "1.000 atm"}, {"Edit11", "0.210 atm"},  {"Edit12", "Nitrogen/Oxygen"},
        {"Edit22", "0.30"},     {"Edit18", "Oceans"},      {"Edit19", "70"},
        {"Edit20", "3"},        {"Edit21", "40"},          {"Edit25", "2 \xC2\xB0"},
        {"Edit26", "0.017"},    {"Edit27", "23 \xC2\xB0"}, {"Edit37", "0.500 gauss"},
        {"Edit28", "15" + kC},  {"Edit29", "+/- 0" + kC},  {"Edit30", "+14" + kC},
        {"Edit31", "-15" + kC}, {"Edit32", "+12" + kC},    {"Edit33", "-8" + kC},
        {"Edit34", "+9" + kC},  {"Edit35", "-32" + kC},    {"Edit36", "100" + kC},
        {"Edit38", "0"},
    };
    for (const auto& [box, text] : expected) EXPECT_EQ(v.box(box), text) << box;
    // Recomputations in their order, with the planet's own star.
    EXPECT_EQ(lib.calls, (std::vector<std::string>{"gravity", "oxygen", "orbit 10 0.40", "temp_var 2", "magnetic free"}));
    // A planet with neither characteristics nor a colony gets the single line None, and the colony
    // button stays disabled.
    EXPECT_EQ(v.lines("Memo2"), std::vector<std::string>{"None"});
    EXPECT_FALSE(v.enabled.at("Button11"));
    EXPECT_EQ(v.picture("Image1"), "garden.jpg");
}

TEST_F(PlanetPageTest, PressureAndBoilingPoint) {
    struct Case {
        float pressure;
        std::string shown, boiling;
    };
    // Very High starts at exactly 900 atm, while 899.999 is still printed as a number; the boiling
    // point is 476 for both. Boiling rises with pressure, from 100 at 1 atm to 120 at 2 atm. Zero
    // and negative pressures give -273, and 1e30 atm gives N/A instead of a number.
    for (const Case& c : {Case{900.0f, "Very High", "476" + kC}, Case{899.999f, "899.999 atm", "476" + kC}, Case{2.0f, "2.000 atm", "120" + kC},
                          Case{0.0f, "0.000 atm", "-273" + kC}, Case{1.0f, "1.000 atm", "100" + kC},
                          Case{-2.0f, "-2.000 atm", "-273" + kC}, Case{1e30f, "Very High", "N/A"}}) {
        PlanetRecord p = Terran();
        p.pressure = c.pressure;
        const PageView v = fill(p);
        EXPECT_EQ(v.box("Edit10"), c.shown) << c.pressure;
        EXPECT_EQ(v.box("Edit36"), c.boiling) << c.pressure;
    }
}

TEST_F(PlanetPageTest, GiantsHaveNoLatitudeSwings) {
    // Both giant types lose only the two latitude boxes, which read NA without a slash, unlike the
    // N/A used elsewhere. Seasonal swing and gravity are still filled in.
    for (int type : {3, 20}) {
        PlanetRecord p = Terran();
        p.planet_type = static_cast<uint8_t>(type);
        const PageView v = fill(p);
        EXPECT_EQ(v.box("Edit34"), "NA");
        EXPECT_EQ(v.box("Edit35"), "NA");
        EXPECT_EQ(v.box("Edit30"), "+14" + kC);
        EXPECT_EQ(v.box("Edit6"), "1.00 g");
    }
}

TEST_F(PlanetPageTest, SwingsRoundHalvesToEven) {
    PlanetRecord p = Terran();
    p.axial_tilt = 5;      // summer 3.0 -> 3, winter 3.33 -> 3
    p.diameter = 3000;     // equator (1.5 + 4*1.5)/2 = 3.75 -> 4, polar (5 + 24)/2 = 14.5 -> 14
    p.eccentricity = 100;  // 3.0 -> 3
    const PageView v = fill(p);
    EXPECT_EQ(v.box("Edit30"), "+3" + kC);
    EXPECT_EQ(v.box("Edit31"), "-3" + kC);
    EXPECT_EQ(v.box("Edit34"), "+4" + kC);
    // This is the value that tells the rounding rules apart: 14.5 lies exactly halfway, goes to
    // the even 14, and would be 15 if halves were rounded up.
    EXPECT_EQ(v.box("Edit35"), "-14" + kC);
    EXPECT_EQ(v.box("Edit29"), "+/- 3" + kC);
}

TEST_F(PlanetPageTest, StonyBeltShowsWidthAndReducedValues) {
    PlanetRecord p = Terran();
    p.planet_type = 16;
    // For a belt the diameter field holds a width class, not kilometres: class 3 reads 0.100 A.U.
    // width.
    p.diameter = 3;
    // The sign of the orbit is dropped, both in the box (2.5 A.U.) and in the value handed to the
    // library (25).
    p.orbit_radius = -25;
    p.flags = 0x08;
    const PageView v = fill(p);
    EXPECT_EQ(v.box("Label5"), "    Width");
    EXPECT_EQ(v.box("Edit5"), "0.100 A.U. width");
    EXPECT_EQ(v.box("Edit3"), "2.5 A.U.");
    for (const char* box : {"Edit24", "Edit6", "Edit7", "Edit8", "Edit26", "Edit27", "Edit29", "Edit30", "Edit31",
                            "Edit32", "Edit33", "Edit34", "Edit35"})
        EXPECT_EQ(v.box(box), "N/A") << box;
    EXPECT_EQ(v.box("Edit10"), "0 atm");
    EXPECT_EQ(v.box("Edit11"), "0 atm");
    EXPECT_EQ(v.box("Edit37"), "None");
    EXPECT_EQ(v.box("Edit36"), "-273" + kC);
    EXPECT_EQ(v.box("Edit18"), "Oceans");
    // Liquid water reads 0 although the record says 70, while the ice percentage of 3 is shown
    // unchanged.
    EXPECT_EQ(v.box("Edit19"), "0");
    EXPECT_EQ(v.box("Edit20"), "3");
    EXPECT_EQ(v.box("Edit38"), "0");
    // A belt with a colony lists only Colony; an ordinary planet without characteristics lists
    // None before it.
    EXPECT_EQ(v.lines("Memo2"), std::vector<std::string>{"Colony"});
    EXPECT_TRUE(v.enabled.at("Button11"));
    // Only the orbit is recomputed. Gravity, oxygen, temperature swing and magnetic field are not
    // even asked for, since their boxes hold fixed texts.
    EXPECT_EQ(lib.calls, std::vector<std::string>{"orbit 25 1.00"});
    EXPECT_EQ(v.picture("Image1"), "ast.jpg");

    // Class 12 has no width to show, and the box has to say N/A.
    p.diameter = 12;  // a damaged width class
    EXPECT_EQ(fill(p).box("Edit5"), "N/A");
}

// The arguments are water type, atmosphere composition, water percentage and flags. Composition 2
// leaves the plain word, and so does composition 3 while there is no water. With 50 percent water
// composition 3 adds the chemical mix, or tainted liquid water once 0x04 is set.
TEST_F(PlanetPageTest, WaterQualification) {
    EXPECT_EQ(WaterText(5, 2, 50, 0), "Oceans");
    EXPECT_EQ(WaterText(5, 3, 0, 0), "Oceans");
    EXPECT_EQ(WaterText(5, 3, 50, 0), "Oceans of atmosphere related chemical mix");
    EXPECT_EQ(WaterText(5, 3, 50, 0x04), "Oceans of tainted liquid water");
}

TEST_F(PlanetPageTest, CharacteristicsColonyAndMoons) {
    SmallSector s;
    s.write(base);
    PlanetRecord p = s.planets[0];
    // Characteristics count from 1, so number 17 is the lowest bit of byte 2. It also reaches the
    // library, which logs magnetic tidal where an ordinary planet logs magnetic free.
    p.characteristics[2] |= 0x01;  // 17 Tidal Lock
    // Index 7 need not exist in the race file: the list only prints the number in brackets.
    p.alien_id = 7;
    const PageView v = fill(p);
    EXPECT_EQ(v.lines("Memo2"), (std::vector<std::string>{"Tidal Lock", "Int. Lifeforms [7]", "Colony"}));
    // Named moons carry their names after the fixed text.
    EXPECT_EQ(v.lines("Memo1"), (std::vector<std::string>{"Rock [0]  M0", "Ring [1]  R1"}));
    // Moon 1 is a ring, and that puts ring_ in front of the garden picture.
    EXPECT_EQ(v.picture("Image1"), "ring_garden.jpg");
    EXPECT_EQ(lib.calls.back(), "magnetic tidal");

    PlanetRecord none = Terran();
    none.flags = 0x08;
    EXPECT_EQ(fill(none).lines("Memo2"), (std::vector<std::string>{"None", "Colony"}));
}

TEST_F(PlanetPageTest, MoonListStopsAtTheEndOfTheFile) {
    SmallSector().write(base);
    PlanetRecord p = Terran();
    // The file has two moons, so a count of 200 from moon 1 yields just that one. With a start of
    // -3 and a count of 2 both indices are negative, and the list stays empty.
    p.first_moon = 1;
    p.moon_count = 200;
    EXPECT_EQ(fill(p).lines("Memo1"), std::vector<std::string>{"Ring [1]  R1"});
    p.first_moon = -3;
    p.moon_count = 2;
    EXPECT_TRUE(fill(p).lines("Memo1").empty());
}

// Several types share a picture, such as 3 and 20 or 10 and 22. Type 18 and numbers outside the
// table, up to 255, the largest the one-byte field can hold, give blank.jpg.
TEST(WorldPictureTest, Table) {
    const std::pair<int, std::string> rows[] = {
        {1, "ice.jpg"},     {2, "rock.jpg"},      {3, "giant.jpg"},   {20, "giant.jpg"}, {4, "hot.jpg"},
        {21, "hot.jpg"},    {5, "failed.jpg"},    {6, "ast.jpg"},     {7, "chunk.jpg"},  {8, "arid.jpg"},
        {9, "steppe.jpg"},  {10, "garden.jpg"},   {22, "garden.jpg"}, {11, "jungle.jpg"}, {12, "ocean.jpg"},
        {13, "desert.jpg"}, {14, "glacier.jpg"},  {15, "ast.jpg"},    {17, "ast.jpg"},   {18, "blank.jpg"},
        {19, "ring.jpg"},   {23, "tundra.jpg"},   {0, "blank.jpg"},   {24, "blank.jpg"}, {255, "blank.jpg"},
    };
    for (const auto& [type, file] : rows) EXPECT_EQ(WorldPicture(type, false), file) << type;
    EXPECT_EQ(WorldPicture(3, true), "ring_giant.jpg");
}

TEST(MoonPageTest, MoonAndRing) {
    FakeLibrary lib;
    MoonRecord m;
    m.moon_type = 13;
    m.planet_id = 3;
    m.diameter = 3000;
    m.density = 30;
    // Above the limit of 900 atm, so the moon reads Very High. The ring further down shows the
    // same pressure as a plain 950.000 atm.
    m.pressure = 950.0f;
    m.orbit_radius = 120;
    m.atmosphere_comp = 5;
    m.water_type = 5;
    m.water_pct = 10;
    m.temperature = -40;
    m.name = "Luna";
    PageView v = FillMoonPage(m, 9, lib);
    EXPECT_EQ(v.box("Edit39"), "9");
    EXPECT_EQ(v.box("Edit113"), "Luna");
    EXPECT_EQ(v.box("Edit117"), "3");
    EXPECT_EQ(v.box("Edit41"), "120 thousands km");
    EXPECT_EQ(v.box("Edit43"), "3000 km");
    EXPECT_EQ(v.box("Edit44"), "1.00 g");
    EXPECT_EQ(v.box("Edit48"), "Very High");
    EXPECT_EQ(v.box("Edit49"), "0.210 atm");
    EXPECT_EQ(v.box("Edit56"), "Oceans of atmosphere related chemical mix");
    EXPECT_EQ(v.box("Edit61"), "-40" + kC);
    EXPECT_EQ(v.picture("Image2"), "desert.jpg");
    // A moon needs only gravity and oxygen from the library; temperature is shown as stored.
    EXPECT_EQ(lib.calls, (std::vector<std::string>{"gravity", "oxygen"}));

    // The log has to be emptied here, or the moon's two calls would still be in it when the ring
    // is checked for having none.
    lib.calls.clear();
    m.moon_type = 19;
    v = FillMoonPage(m, 9, lib);
    // The unit reads kms for a ring and km for a moon, and both spellings are expected.
    EXPECT_EQ(v.box("Edit41"), "120 thousands kms");
    for (const char* box : {"Edit43", "Edit44", "Edit45", "Edit46"}) EXPECT_EQ(v.box(box), "N/A");
    EXPECT_EQ(v.box("Edit48"), "950.000 atm");
    EXPECT_EQ(v.box("Edit49"), "0 atm");
    // The water wording drops its chemical mix for a ring, although composition and water
    // percentage are the same as for the moon above.
    EXPECT_EQ(v.box("Edit56"), "Oceans");
    EXPECT_EQ(v.picture("Image2"), "ring.jpg");
    EXPECT_TRUE(lib.calls.empty());
}

}  // namespace
