/*
 * Drives BrowserSession without a window: a small sector is written into a temporary directory,
 * loaded and moved through, and the caption, counts, indexes and shown records are read back. A
 * fake library notes the calls an upgrade makes and supplies its colonies, so the tests can check
 * both the order of the steps and what they leave on disk. Other tests damage or remove files to
 * see what is refused and what can still be browsed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "browser/session.h"
#include "browser/star_page.h"
#include "fixture.h"

namespace {

class SessionTest : public ::testing::Test {
protected:
    // Member order matters: base is built from dir, and session is handed lib. Destruction runs
    // the other way, so lib outlives session.
    TempDir dir;
    std::string base = dir.file("alpha");
    FakeLibrary lib;
    BrowserSession session{lib};
};

TEST_F(SessionTest, CurrentSectorLoadsWithoutLibraryCallsOrWrites) {
    SmallSector().write(base);
    // Taken between writing and loading, so an equal time afterwards shows that opening a current
    // sector did not rewrite its header.
    const auto before = std::filesystem::last_write_time(base + ".nam");
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    EXPECT_TRUE(lib.calls.empty());
    EXPECT_EQ(std::filesystem::last_write_time(base + ".nam"), before);
    EXPECT_EQ(session.caption(), "Quillon Browser v1.6 - Test sector");
    EXPECT_EQ(session.count(PageKind::Planets), 7);
    EXPECT_EQ(session.count(PageKind::Moons), 2);
    EXPECT_EQ(session.count(PageKind::Stars), 2);
    EXPECT_EQ(session.count(PageKind::Aliens), 1);
    EXPECT_EQ(session.count(PageKind::Colony), 1);
    EXPECT_EQ(session.page(), PageKind::Planets);
}

TEST_F(SessionTest, ASystemCopysNewSectorShowsItsFileNameBesideItsName) {
    SmallSector().write(base);
    const std::string target = dir.file("campaign-copy");
    CopySystem(base, 0, target);
    ASSERT_EQ(session.LoadSector(target), LoadResult::Accepted);
    EXPECT_EQ(session.caption(), "Quillon Browser v1.6 - New sector (campaign-copy.sun)");
}

TEST_F(SessionTest, VersionThreeRebuildsEmpiresThenUpgradesOnce) {
    SmallSector s;
    s.races.resize(3);
    s.colonies.clear();
    s.write(base, 3);
    ColonyRecord c;
    c.allegiance_id = 1;
    c.power = 5;
    lib.newColonies = {c, c, c};
    lib.newColonies[1].allegiance_id = ColonyRecord::kIndependent;  // belongs to no race
    // Large enough to stand out: had it been added to a race, one of the totals 0, 5 and 7 below
    // would be at least 1000.
    lib.newColonies[1].power = 1000;
    lib.newColonies[2].allegiance_id = 2;
    lib.newColonies[2].power = 7;

    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    // The colonies have to exist before the empires can be summed from them. The argument of
    // update_data is the version found in the header, 3.
    EXPECT_EQ(lib.calls, (std::vector<std::string>{"main_colony", "update_data 3"}));
    EXPECT_EQ(ReadSectorHeader(base)->format_version, 8);
    EXPECT_EQ(session.count(PageKind::Colony), 3);  // counted after the upgrade
    const auto empires = Records<EmpireRecord>(base);
    ASSERT_EQ(empires.size(), 3u);
    EXPECT_EQ(empires[0].military_power, 0);
    EXPECT_EQ(empires[1].military_power, 5);
    EXPECT_EQ(empires[2].military_power, 7);
    EXPECT_EQ(empires[1].economic_power, 100);
    EXPECT_EQ(empires[1].planets, 1);

    lib.calls.clear();
    // A second session knows only what is on disk, so an empty call list means that version 8 was
    // saved in the header.
    BrowserSession again(lib);
    ASSERT_EQ(again.LoadSector(base), LoadResult::Accepted);
    EXPECT_TRUE(lib.calls.empty());
}

// A file the upgrade cannot write (a directory stands in: tests run as root) is reported, and
// the header keeps its old version so that the next load upgrades again.
TEST_F(SessionTest, AFailedUpgradeKeepsTheOldVersionAndSaysWhy) {
    SmallSector().write(base, 3);
    lib.newColonies = {ColonyRecord{}};
    std::filesystem::remove(base + ".emp");
    std::filesystem::create_directory(base + ".emp");
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);  // browsed as it is
    EXPECT_NE(session.upgradeError().find(".emp"), std::string::npos) << session.upgradeError();
    EXPECT_EQ(ReadSectorHeader(base)->format_version, 3);
    // The run stops between the two library steps: the colonies were made, writing the empires
    // failed, and update_data was not reached.
    EXPECT_EQ(lib.calls, (std::vector<std::string>{"main_colony"}));

    std::filesystem::remove(base + ".emp");
    BrowserSession again(lib);
    ASSERT_EQ(again.LoadSector(base), LoadResult::Accepted);
    EXPECT_EQ(again.upgradeError(), "");
    EXPECT_EQ(ReadSectorHeader(base)->format_version, 8);
}

// newColonies stays empty here, so there is nothing to sum; the single empire keeps its military
// power of 12 instead of dropping to 0.
TEST_F(SessionTest, VersionThreeWithoutColoniesLeavesEmpiresAlone) {
    SmallSector s;
    s.colonies.clear();
    s.write(base, 3);
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    ASSERT_EQ(Records<EmpireRecord>(base).size(), 1u);
    EXPECT_EQ(Records<EmpireRecord>(base)[0].military_power, 12);
}

TEST_F(SessionTest, VersionFiveOnlyUpgrades) {
    SmallSector().write(base, 5);
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    EXPECT_EQ(lib.calls, (std::vector<std::string>{"update_data 5"}));
    EXPECT_EQ(ReadSectorHeader(base)->format_version, 8);
}

TEST_F(SessionTest, RefusedSectorKeepsTheOpenOne) {
    SmallSector().write(base);
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    // Moves off the first page and record, so that a refused load which reset the position would
    // be noticed.
    session.setPage(PageKind::Stars);
    session.next();

    const std::string foreign = dir.file("foreign");
    SmallSector().write(foreign);
    WriteHeader(foreign, 8, "x", 1);
    const std::string headless = dir.file("headless");
    SmallSector().write(headless);
    std::filesystem::remove(headless + ".nam");
    const std::string noPlanets = dir.file("noplanets");
    SmallSector().write(noPlanets);
    std::filesystem::remove(noPlanets + ".pln");

    // Refused are a header written with a different last argument, a missing .nam file and a
    // missing .pln file; the open sector, page and index survive all three.
    for (const auto& b : {foreign, headless, noPlanets}) {
        EXPECT_EQ(session.LoadSector(b), LoadResult::Refused) << b;
        EXPECT_EQ(session.base(), base);
        EXPECT_EQ(session.page(), PageKind::Stars);
        EXPECT_EQ(session.index(PageKind::Stars), 1);
    }
}

TEST_F(SessionTest, LongCaptionIsCutTo70) {
    SmallSector().write(base);
    // The text before the name takes 23 characters, so 50 letters would make 73; three have to go.
    WriteHeader(base, 8, std::string(50, 'n'));
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    EXPECT_EQ(session.caption().size(), 70u);
}

TEST_F(SessionTest, NavigationStaysInsideTheFile) {
    SmallSector s;
    s.planets.resize(10);
    s.write(base);
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    session.previous();
    EXPECT_EQ(session.currentIndex(), 0);
    session.last();
    EXPECT_EQ(session.currentIndex(), 9);
    session.next();
    EXPECT_EQ(session.currentIndex(), 9);
    struct Case {
        const char* text;
        bool moves;
        int32_t index;
    };
    // The rows run in order on one session, so a refused text leaves the index of the last
    // accepted one: 7 until "0" is taken, then 0. The valid range is 0 to 9, so "10", the count
    // itself, is refused; spaces around a number are allowed.
    for (const Case& c : {Case{"7", true, 7}, Case{"12", false, 7}, Case{"10", false, 7}, Case{"-1", false, 7},
                          Case{"abc", false, 7}, Case{"3x", false, 7}, Case{"", false, 7}, Case{"0", true, 0},
                          Case{"99999999999", false, 0}, Case{" 4 ", true, 4}}) {
        EXPECT_EQ(session.goTo(c.text), c.moves) << c.text;
        EXPECT_EQ(session.currentIndex(), c.index) << c.text;
    }
    // Each page keeps its own index.
    session.setPage(PageKind::Stars);
    session.last();
    session.setPage(PageKind::Planets);
    EXPECT_EQ(session.currentIndex(), 4);
    session.setPage(PageKind::Stars);
    EXPECT_EQ(session.currentIndex(), 1);
}

TEST_F(SessionTest, OneRecordAndEmptyPages) {
    SmallSector s;
    s.systems.resize(1);
    s.moons.clear();
    s.planets[0].moon_count = 0;
    s.write(base);
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    session.setPage(PageKind::Stars);
    session.last();
    EXPECT_EQ(session.currentIndex(), 0);
    session.first();
    EXPECT_EQ(session.currentIndex(), 0);
    session.setPage(PageKind::Moons);
    // Count minus one would be -1 on an empty page; the index has to stay at 0, and showing it
    // gives NoRecords.
    session.last();
    EXPECT_EQ(session.currentIndex(), 0);
    EXPECT_TRUE(std::holds_alternative<NoRecords>(session.ShowCurrentRecord()));
}

TEST_F(SessionTest, PlanetBelongsToTheLastStarWhoseFirstPlanetItReached) {
    SmallSector().write(base);
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    // Stars are numbered from 1 within their system. With first planets 0, 2 and 5, planet 4 has
    // reached star 2 but not star 3, so it belongs to star 2.
    for (auto [index, star] : {std::pair{0, 1}, {1, 1}, {2, 2}, {4, 2}, {5, 3}}) {
        session.setIndex(PageKind::Planets, index);
        auto shown = session.ShowCurrentRecord();
        ASSERT_TRUE(std::holds_alternative<PlanetOnShow>(shown));
        EXPECT_EQ(std::get<PlanetOnShow>(shown).star, star) << index;
    }
    session.setIndex(PageKind::Planets, 6);
    session.ShowCurrentRecord();
    EXPECT_EQ(session.currentSystem(), 1);
}

TEST_F(SessionTest, CurrentSystemFollowsEveryPage) {
    SmallSector s;
    // Builds a chain that ends in system 1: the new colony is on moon 2 (world_kind 2 is a moon),
    // which circles planet 6, which lies in system 1. The race's home is planet 6 too, once the
    // sign is dropped.
    s.planets[6].moon_count = 1;
    s.planets[6].first_moon = 2;
    MoonRecord m;
    m.planet_id = 6;
    s.moons.push_back(m);
    ColonyRecord c;
    c.world_kind = 2;
    c.world_id = 2;
    s.colonies.push_back(c);
    s.races[0].planet_id = -6;
    s.write(base);
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    session.setPage(PageKind::Moons);
    session.last();
    session.ShowCurrentRecord();
    EXPECT_EQ(session.currentSystem(), 1);
    // Showing system 0 in between means the next 1 has to come from the race's home planet, not
    // from the moon shown before.
    session.setPage(PageKind::Stars);
    session.ShowCurrentRecord();
    EXPECT_EQ(session.currentSystem(), 0);
    session.setPage(PageKind::Aliens);
    ASSERT_TRUE(std::holds_alternative<AlienOnShow>(session.ShowCurrentRecord()));
    EXPECT_EQ(session.currentSystem(), 1);
    session.setPage(PageKind::Colony);
    session.last();
    ASSERT_TRUE(std::holds_alternative<ColonyOnShow>(session.ShowCurrentRecord()));
    EXPECT_EQ(session.currentSystem(), 1);
}

TEST_F(SessionTest, AliensWithoutRacesFallBackToStars) {
    SmallSector s;
    s.races.clear();
    s.write(base);
    std::filesystem::remove(base + ".aln");
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    session.setPage(PageKind::Aliens);
    // The result tells the caller that there are no races, and the page has already changed to
    // Stars when the call returns.
    EXPECT_TRUE(std::holds_alternative<NoAlienRaces>(session.ShowCurrentRecord()));
    EXPECT_EQ(session.page(), PageKind::Stars);
}

TEST_F(SessionTest, DamagedLinksReadNothingOutsideTheFiles) {
    SmallSector s;
    // The links fail in different ways: past the end, below zero, very far out, and a world_kind
    // that is neither 1 nor 2.
    s.planets[0].system_id = 999;
    s.moons[0].planet_id = -5;
    s.races[0].planet_id = 1 << 30;
    s.colonies[0].world_id = 12345;
    s.colonies[0].world_kind = 7;
    s.write(base);
    // A trailing partial record is not counted.
    {
        std::FILE* f = std::fopen((base + ".pln").c_str(), "ab");
        std::fputs("junk", f);
        std::fclose(f);
    }
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    EXPECT_EQ(session.count(PageKind::Planets), 7);
    auto planet = session.ShowCurrentRecord();
    ASSERT_TRUE(std::holds_alternative<PlanetOnShow>(planet));
    EXPECT_EQ(std::get<PlanetOnShow>(planet).star, 1);
    for (PageKind p : {PageKind::Moons, PageKind::Aliens, PageKind::Colony}) {
        session.setPage(p);
        EXPECT_FALSE(std::holds_alternative<NoRecords>(session.ShowCurrentRecord()));
    }
    EXPECT_FALSE(session.FindPlanetColony(0).has_value());
}

TEST_F(SessionTest, FindsThePlanetsColony) {
    SmallSector s;
    ColonyRecord moonColony;
    // Both colonies carry world_id 3 and the one on the moon comes first, so a search by number
    // alone would return 0 instead of 1.
    moonColony.world_kind = 2;
    moonColony.world_id = 3;
    ColonyRecord planetColony;
    planetColony.world_kind = 1;
    planetColony.world_id = 3;
    s.colonies = {moonColony, planetColony};
    s.write(base);
    ASSERT_EQ(session.LoadSector(base), LoadResult::Accepted);
    EXPECT_EQ(session.FindPlanetColony(3), 1);
    EXPECT_FALSE(session.FindPlanetColony(4).has_value());
}

}  // namespace
