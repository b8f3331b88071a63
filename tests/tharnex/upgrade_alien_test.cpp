#include <gtest/gtest.h>

#include <fstream>

#include "fixture.h"
#include "tests/support/file_size_limit.h"
#include "tharnex/tharnex.h"

using namespace tharnex;

TEST(Upgrade, DefinesWhatOldFilesLeftUndefinedAndDropsNothing) {
    TempDir dir;
    Sector s = SmallSector(dir);
    s.planets[3].colony_alien_id = 7;          // no colony bit: the link means nothing
    SetBit(s.planets[4].flags, 4);
    s.planets[4].colony_alien_id = 1;          // a real colony link stays
    s.write();
    std::filesystem::remove(s.base + ".col");
    std::filesystem::remove(s.base + ".cmt");
    // Old writers left bytes behind the names and in the padding.
    {
        std::fstream pln(s.base + ".pln", std::ios::in | std::ios::out | std::ios::binary);
        pln.seekp(84 * 2 + 80);                 // unused name bytes of planet 2
        pln.write("JUNK", 4);
        pln.seekp(84 * 5 + 30);                 // padding of planet 5
        pln.write("\x5A\x5A", 2);
        std::ofstream tail(s.base + ".mon", std::ios::app | std::ios::binary);
        tail.write("half a moon", 11);           // an interrupted append
    }
    const auto before = ReadText(s.base + ".pln");
    update_data(s.base, 5);

    const auto planets = s.read<PlanetRecord>();
    ASSERT_EQ(planets.size(), s.planets.size());
    EXPECT_EQ(planets[3].colony_alien_id, -1);
    EXPECT_EQ(planets[4].colony_alien_id, 1);
    const std::string after = ReadText(s.base + ".pln");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(84 * 2 + 80, 4), std::string(4, '\0'));
    EXPECT_EQ(after.substr(84 * 5 + 30, 2), std::string(2, '\0'));
    // Everything else is as it was.
    for (size_t i = 0; i < s.planets.size(); ++i) EXPECT_EQ(planets[i].name, s.planets[i].name);
    EXPECT_EQ(RecordCount(s.base + ".mon", MoonRecord::kSize), 3);
    EXPECT_EQ(std::filesystem::file_size(s.base + ".mon"), 3u * 60u);
    EXPECT_EQ(ReadText(s.base + ".mon.partial"), "half a moon");
    EXPECT_TRUE(std::filesystem::exists(s.base + ".col"));
    EXPECT_TRUE(std::filesystem::exists(s.base + ".cmt"));
    // Already current: nothing to do; unknown old versions are refused.
    EXPECT_NO_THROW(update_data(s.base, 8));
    EXPECT_THROW(update_data(s.base, 2), Error);
    EXPECT_THROW(update_data(dir.file("missing"), 4), IoError);
}

TEST(Upgrade, APieceThatCannotBeSetAsideLeavesNoSideFileAndNoCut) {
    TempDir dir;
    Sector s = SmallSector(dir);
    s.write();
    std::ofstream(s.base + ".mon", std::ios::app | std::ios::binary).write("half", 4);
    const auto before = ReadText(s.base + ".mon");
    // A file-size limit of 0 makes the first byte of the side file fail, as a full disk would.
    EXPECT_TRUE(FailsWithIoErrorUnderFileSizeLimit(0, [&] { update_data(s.base, 5); }));
    EXPECT_FALSE(std::filesystem::exists(s.base + ".mon.partial"));
    EXPECT_EQ(ReadText(s.base + ".mon"), before);
}

TEST(SingleRace, MainAlienWritesExactlyThatRace) {
    TempDir dir;
    const std::string base = dir.file("temp0");
    Sector s;
    s.base = base;
    s.planets.push_back(World(-1, 10, 0, 0, 0, 2, 15, 0));
    s.races = {Race(0, 1, 0, "old"), Race(0, 1, 0, "older")};
    s.write();
    tharnex_ini();
    main_alien(15, 2, 10, 1.0f, true, base, 0, true, 100);
    const auto races = ReadAll<AlienRecord>(base + ".aln");
    ASSERT_EQ(races.size(), 1u);
    EXPECT_EQ(races[0].planet_id, 0);
    EXPECT_NE(races[0].appearance, 13);  // "Totally alien" was disabled
    EXPECT_LE(races[0].spatial_age, 100);
    // Its log follows at once, as the Alien Generator asks for it.
    std::ostringstream log;
    main_alienlog(base, 0, kAlternity, kOutputText, log);
    EXPECT_NE(log.str().find("Alternity ability scores"), std::string::npos);
    // Without create the race is appended.
    main_alien(15, 2, 10, 1.0f, false, base, 0, false, 0);
    EXPECT_EQ(RecordCount(base + ".aln", AlienRecord::kSize), 2);
    EXPECT_EQ(ReadAll<AlienRecord>(base + ".aln")[1].spatial_age, 0);
}
