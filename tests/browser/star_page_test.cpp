/*
 * Checks how a system's record and the planet file beside it become the texts, lists and pictures
 * of a page, and how one system is copied from one sector into another. The tests write a
 * SmallSector under a base path in a temporary directory, and the code under test opens the files
 * by that path. The page tests pass the SystemRecord separately, so star data can be changed in
 * memory while the planet lists still come from disk. The copy tests read the target's records
 * back and check that links between records were moved to their new indices.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "browser/star_page.h"
#include "fixture.h"
#include "common/bits.h"

namespace {

TEST(StarPageTest, ThreeStarSystem) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector s;
    // Planet 3 becomes a gas giant so that one line of the second star's list differs from its
    // neighbours, which shows that the kind is looked up planet by planet.
    s.planets[3].planet_type = 3;
    s.write(base);
    SystemRecord sys = s.systems[0];
    // Ages and companion distances are held in tenths: 46 shows as 4.6 billions years, 55 as 5.5
    // A.U. and 1200 as 120.0 A.U.
    sys.age = 46;
    sys.companion_distance = {55, 1200};
    sys.x = 3;
    sys.y = -4;
    sys.z = 5;
    const PageView v = FillStarPage(sys, 0, base);
    const std::pair<const char*, std::string> expected[] = {
        {"Edit62", "0"},       {"Edit114", "Sol"},     {"Edit63", "3"},        {"Edit66", "-4"},
        {"Edit64", "5"},       {"Edit65", "G2 V"},     {"Edit70", "M4 V"},     {"Edit74", "F0 VII"},
        {"Edit67", "1.000"},   {"Edit71", "0.050"},    {"Edit75", "0.0005"},   {"Edit68", "1.000"},
        {"Edit72", "0.400"},   {"Edit76", "0.600"},    {"Edit69", "4.6 billions years"},
        {"Edit73", "5.5 A.U."}, {"Edit77", "120.0 A.U."}, {"Edit78", "2"},     {"Edit79", "3"},
        {"Edit80", "1"},
    };
    for (const auto& [box, text] : expected) EXPECT_EQ(v.box(box), text) << box;
    // A line holds the kind, the planet's index in the sector file and its name. The stars own
    // consecutive runs of 2, 3 and 1 planets, so the indices run on from list to list and agree
    // with the counts in Edit78 to Edit80.
    EXPECT_EQ(v.lines("Memo3"), (std::vector<std::string>{"Terran  [ 0 ]  P0", "Rock  [ 1 ]  P1"}));
    EXPECT_EQ(v.lines("Memo4"), (std::vector<std::string>{"Rock  [ 2 ]  P2", "Gas Giant  [ 3 ]  P3", "Rock  [ 4 ]  P4"}));
    EXPECT_EQ(v.lines("Memo5"), (std::vector<std::string>{"Rock  [ 5 ]  P5"}));
    EXPECT_EQ(v.picture("Image3"), "yellowsun.jpg");
    EXPECT_EQ(v.picture("Image4"), "redsun.jpg");
    EXPECT_EQ(v.picture("Image5"), "whitedwarf.jpg");
}

TEST(StarPageTest, NebulaAndCompanionClearing) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector s;
    s.write(base);
    SystemRecord neb = s.systems[1];
    // The expected text is plain Nebula even with a subclass of 7; only a spectral class such as
    // G2 V carries the digit.
    neb.star_subclass = {7, 0, 0};
    PageView v = FillStarPage(neb, 1, base);
    EXPECT_EQ(v.box("Edit65"), "Nebula");
    EXPECT_EQ(v.box("Edit67"), "N/A");
    EXPECT_EQ(v.box("Edit68"), "N/A");
    // A nebula still shows an age, unlike the pulsar further down, whose age box stays empty.
    EXPECT_EQ(v.box("Edit69"), "0.0 billions years");
    EXPECT_EQ(v.picture("Image3"), "nebula.jpg");
    // With one star in the system the companions' boxes are blank, their planet counts included,
    // instead of showing 0 or N/A.
    for (const char* box : {"Edit70", "Edit71", "Edit72", "Edit73", "Edit79", "Edit74", "Edit75", "Edit76", "Edit77",
                            "Edit80"})
        EXPECT_EQ(v.box(box), "") << box;
    EXPECT_EQ(v.lines("Memo3"), std::vector<std::string>{"Rock  [ 6 ]  P6"});

    SystemRecord two = s.systems[0];
    // The record still links a planet to the third star, but star_count decides what is shown, so
    // Edit74 and Memo5 have to stay empty.
    two.star_count = 2;
    two.star_type = {16, 17, 0};
    v = FillStarPage(two, 0, base);
    EXPECT_EQ(v.box("Edit70"), "Black hole");
    EXPECT_EQ(v.box("Edit74"), "");
    EXPECT_EQ(v.box("Edit69"), "");  // special objects have no age
    EXPECT_TRUE(v.lines("Memo5").empty());
    EXPECT_EQ(v.picture("Image3"), "pulsar.jpg");
    EXPECT_EQ(v.picture("Image4"), "sky.jpg");  // a black hole has its picture only as the main star
    EXPECT_EQ(v.picture("Image5"), "blank.jpg");
}

// The second number is the star's place in the system, 1 for the main star. Types 17, 19 and 22
// have their own picture only in place 1 and show sky.jpg as companions, while a nebula (15) or
// pulsar (16) keeps its picture in a later place. Types 0, 14 and 18 have none and fall back to
// sky.jpg.
TEST(StarPageTest, StarPictures) {
    const std::tuple<int, int, std::string> rows[] = {
        {1, 1, "bluesun.jpg"},  {11, 2, "bluesun.jpg"},  {13, 3, "bluesun.jpg"},  {2, 1, "redgsun.jpg"},
        {12, 1, "redgsun.jpg"}, {3, 1, "whitesun.jpg"},  {4, 2, "whitesun.jpg"},  {5, 1, "yellowsun.jpg"},
        {6, 1, "orangesun.jpg"}, {7, 1, "redsun.jpg"},   {8, 1, "redsun.jpg"},    {10, 1, "redsun.jpg"},
        {9, 1, "whitedwarf.jpg"}, {15, 2, "nebula.jpg"}, {16, 3, "pulsar.jpg"},   {17, 1, "blackhole.jpg"},
        {17, 2, "sky.jpg"},     {19, 1, "ion_storm.jpg"}, {19, 3, "sky.jpg"},     {22, 1, "rift.jpg"},
        {22, 2, "sky.jpg"},     {14, 1, "sky.jpg"},      {18, 1, "sky.jpg"},      {0, 1, "sky.jpg"},
    };
    for (const auto& [type, star, file] : rows) EXPECT_EQ(StarPicture(type, star), file) << type << "/" << star;
}

TEST(StarPageTest, PlanetListsStopAtTheEndOfTheFile) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector().write(base);
    SystemRecord s;
    // Nine stars exceed the three slots of the per-star arrays, so the count cannot serve
    // unchecked as a loop bound.
    s.star_count = 9;
    s.star_type = {5, 5, 5};
    // 255 planets from index 5 end after 5 and 6, the last of the seven in the file. A negative
    // start and one far past the end give empty lists, not an error.
    s.planet_count = {255, 1, 1};
    s.first_planet = {5, -4, 100000};
    const PageView v = FillStarPage(s, 0, base);
    EXPECT_EQ(v.lines("Memo3"), (std::vector<std::string>{"Rock  [ 5 ]  P5", "Rock  [ 6 ]  P6"}));
    EXPECT_TRUE(v.lines("Memo4").empty());
    EXPECT_TRUE(v.lines("Memo5").empty());
}

// Gives each copy test a source sector on disk and an unused path for the target. dir has to stay
// declared before source and target, because members are initialised in declaration order and both
// call dir.file.
class CopyTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string source = dir.file("src");
    std::string target = dir.file("dst");
    SmallSector s;

    void SetUp() override {
        // Planet 0 (star 1) carries a race and a colony, its moons a colony flag.
        s.planets[0].characteristics[4] |= 0x08;  // 36 High population
        // Owner 0 is a real index, so finding -1 in the copy proves that the link was cut.
        s.planets[0].colony_alien_id = 0;
        // Flags are numbered from 1, so 0x08 is flag 4. Characteristic 36 above follows the same
        // rule: 35 / 8 gives byte 4, remainder 3 gives bit 0x08.
        s.moons[0].flags = 0x08;
        s.write(source);
    }
};

TEST_F(CopyTest, ThreeStarSystemIntoTargetWithTenPlanets) {
    SmallSector t;
    // The target starts with 1 system, 10 planets, 4 moons and 2 races. The counts all differ, so
    // a link shifted by the wrong table's count shows up as a wrong number.
    t.systems.resize(1);
    t.planets.resize(10);
    t.moons.resize(4);
    t.races.resize(2);
    t.write(target);
    // Measured before the copy, to show at the end that no colony record was appended.
    const auto col = std::filesystem::file_size(target + ".col");

    CopySystem(source, 0, target);

    const auto sun = Records<SystemRecord>(target);
    ASSERT_EQ(sun.size(), 2u);
    // The source's first planets 0, 2 and 5 are shifted by the 10 planets already in the target.
    EXPECT_EQ(sun[1].first_planet, (std::array<int32_t, 3>{10, 12, 15}));
    EXPECT_EQ(sun[1].alien_id, -1);
    const auto pln = Records<PlanetRecord>(target);
    ASSERT_EQ(pln.size(), 16u);
    for (size_t i = 10; i < 16; ++i) EXPECT_EQ(pln[i].system_id, 1);
    const PlanetRecord& home = pln[10];
    EXPECT_EQ(home.first_moon, 4);
    EXPECT_EQ(home.alien_id, 2);
    // The colony does not travel: its owner link, its flag and characteristic 36 are cleared on
    // the copy, while characteristic 19 stays and the race comes along as record 2.
    EXPECT_EQ(home.colony_alien_id, -1);
    EXPECT_FALSE(TestBit(home.flags, 4));
    EXPECT_FALSE(TestFlag(home.characteristics, 36));
    EXPECT_TRUE(TestFlag(home.characteristics, 19));
    const auto mon = Records<MoonRecord>(target);
    ASSERT_EQ(mon.size(), 6u);
    EXPECT_EQ(mon[4].planet_id, 10);
    EXPECT_EQ(mon[5].planet_id, 10);
    EXPECT_FALSE(TestBit(mon[4].flags, 4));
    const auto aln = Records<AlienRecord>(target);
    ASSERT_EQ(aln.size(), 3u);
    EXPECT_EQ(aln[2].planet_id, 10);
    EXPECT_EQ(aln[2].name, "Zorg");
    EXPECT_EQ(std::filesystem::file_size(target + ".col"), col);
    // The source is untouched.
    EXPECT_EQ(Records<PlanetRecord>(source)[0].flags, 0x08);
}

TEST_F(CopyTest, NewTargetIsCreatedAndSecondCopyFollowsTheFirst) {
    // Nothing exists at the target path yet. System 1 has a single planet, index 6 in the source,
    // which becomes planet 0 here.
    CopySystem(source, 1, target);
    auto header = ReadSectorHeader(target);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->sector_name, "New sector");
    EXPECT_EQ(header->format_version, 8);
    EXPECT_TRUE(std::filesystem::exists(target + ".cmt"));
    for (const char* e : {".col", ".con", ".emp"}) EXPECT_TRUE(std::filesystem::exists(target + e)) << e;
    CopySystem(source, 0, target);
    const auto sun = Records<SystemRecord>(target);
    ASSERT_EQ(sun.size(), 2u);
    EXPECT_EQ(sun[0].first_planet[0], 0);
    // One planet is already there, so 0, 2 and 5 become 1, 3 and 6. The first copy brought no
    // moons, so planet 1 still starts at moon 0.
    EXPECT_EQ(sun[1].first_planet, (std::array<int32_t, 3>{1, 3, 6}));
    const auto pln = Records<PlanetRecord>(target);
    ASSERT_EQ(pln.size(), 7u);
    EXPECT_EQ(pln[0].system_id, 0);
    EXPECT_EQ(pln[1].system_id, 1);
    EXPECT_EQ(pln[1].first_moon, 0);
}

TEST_F(CopyTest, CopyIntoTheOpenSectorItself) {
    // Records are appended to the very files they are read from. The sector holds 2 systems, 7
    // planets and 2 moons beforehand, so the copies begin at 2, 7 and 2, and their links must
    // point to the new records, not the originals.
    CopySystem(source, 0, source);
    const auto pln = Records<PlanetRecord>(source);
    ASSERT_EQ(pln.size(), 13u);
    EXPECT_EQ(pln[7].name, "P0");
    EXPECT_EQ(pln[7].first_moon, 2);
    EXPECT_EQ(pln[7].system_id, 2);
    const auto mon = Records<MoonRecord>(source);
    ASSERT_EQ(mon.size(), 4u);
    EXPECT_EQ(mon[2].planet_id, 7);
    EXPECT_EQ(Records<SystemRecord>(source)[2].first_planet[0], 7);
}

TEST_F(CopyTest, FailedCopyLeavesTheTargetAsItWas) {
    SmallSector t;
    t.write(target);
    // A moon link past the end of the source's .mon: the copy fails part-way.
    SmallSector broken = s;
    // The bad link sits on planet 3, in the middle of the system's six, and asks for moons 50 to
    // 54 where the file has two.
    broken.planets[3].moon_count = 5;
    broken.planets[3].first_moon = 50;
    broken.write(source);
    // A copy only adds records at the end of these four files, so equal sizes before and after
    // mean that no part of it stayed behind.
    const auto sizes = [&] {
        std::vector<uintmax_t> v;
        for (const char* e : {".sun", ".pln", ".mon", ".aln"}) v.push_back(std::filesystem::file_size(target + e));
        return v;
    };
    const auto before = sizes();
    EXPECT_THROW(CopySystem(source, 0, target), IoError);
    EXPECT_EQ(sizes(), before);
    // The source has two systems, so index 7 has to fail as well and leave the target at the same
    // sizes.
    EXPECT_THROW(CopySystem(source, 7, target), IoError);
    EXPECT_EQ(sizes(), before);
}

}  // namespace
