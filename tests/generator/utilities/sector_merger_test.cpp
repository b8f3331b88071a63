/*
 * Merges one small sector into another on disk and checks the files record by record. Plain builds
 * a sector with simple links, ToAdd puts into it the links and colony marks that a merge has to
 * shift, keep or clear, and MergeFixture writes both before each test. Snapshot reads the files of
 * a sector as text, so a test can show that a merge that was refused or failed changed nothing.
 * The hook called before each write lets tests throw or kill the process at a chosen file.
 */
#include "generator/utilities/sector_merger.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <limits>
#include <map>

#include "common/bits.h"
#include "common/errors.h"
#include "sector/sector_files.h"
#include "sector_fixture.h"
#include "tests/support/lock_holder.h"

namespace {

// Comparing the encoded form covers every field that is stored, including those a merge has no
// reason to touch.
template <typename R>
std::vector<uint8_t> Bytes(const R& r) {
    std::vector<uint8_t> b(R::kSize);
    Encode(r, b.data());
    return b;
}

struct Sector {
    std::vector<SystemRecord> systems;
    std::vector<PlanetRecord> planets;
    std::vector<MoonRecord> moons;
    std::vector<AlienRecord> aliens;

    void write(const std::string& base, const std::string& notes) const {
        WriteRecords(base, systems);
        WriteRecords(base, planets);
        WriteRecords(base, moons);
        WriteRecords(base, aliens);
        WriteText(base + ".cmt", notes);
    }
};

// Needs at least one system when there are planets, since they are dealt out by remainder. Moon i
// and race i refer to planet i, so there should be no more of either than planets.
Sector Plain(int systems, int planets, int moons, int aliens) {
    Sector s;
    for (int i = 0; i < systems; ++i) {
        SystemRecord r;
        r.star_count = 1;
        // Only x differs between systems, so two sectors built here share cells wherever their
        // indexes overlap.
        r.x = static_cast<int16_t>(i);
        r.first_planet = {i, 0, 0};
        s.systems.push_back(r);
    }
    for (int i = 0; i < planets; ++i) {
        PlanetRecord p;
        p.system_id = i % systems;
        p.planet_type = 2;
        s.planets.push_back(p);
    }
    for (int i = 0; i < moons; ++i) {
        MoonRecord m;
        m.planet_id = i;
        s.moons.push_back(m);
    }
    for (int i = 0; i < aliens; ++i) {
        AlienRecord a;
        a.planet_id = i;
        s.aliens.push_back(a);
    }
    return s;
}

// 10 systems, 40 planets, 12 moons, 3 races with a link of every kind, shifted or not.
Sector ToAdd() {
    Sector s = Plain(10, 40, 12, 3);
    for (int i = 0; i < 10; ++i) s.systems[i].first_planet = {4 * i, 4 * i + 1, 4 * i + 2};
    s.systems[3].alien_id = 1;
    // Flag 19 is what makes alien_id on a planet a real link; planet 6 has a race number without
    // it.
    SetFlag(s.planets[5].characteristics, 19);
    s.planets[5].alien_id = 0;
    s.planets[6].alien_id = 2;  // no intelligent life: not a link
    s.planets[7].moon_count = 3;
    s.planets[7].first_moon = 4;
    s.planets[8].first_moon = 9;  // no moons: not a link
    // Bit 4 marks a colony on planets and on moons alike. The race number beside it counts only
    // when the bit is set.
    SetBit(s.planets[9].flags, 4);
    s.planets[9].colony_alien_id = 1;
    s.planets[10].colony_alien_id = 2;  // no colony flag: not a link
    SetBit(s.planets[11].flags, 4);      // colony flag without a race
    SetFlag(s.planets[11].characteristics, 36);  // crowded by its colony
    SetBit(s.moons[2].flags, 4);         // a moon base
    s.aliens[0].planet_id = 5;
    // A negative home planet is a link too: the merge keeps its sign and shifts its size.
    s.aliens[1].planet_id = -7;
    s.aliens[2].planet_id = 0;
    return s;
}

// Takes in the files a merge writes as well as those it must not touch, so one comparison covers
// both.
std::map<std::string, std::string> Snapshot(const std::string& base) {
    std::map<std::string, std::string> files;
    for (const char* e : {".sun", ".pln", ".mon", ".aln", ".cmt", ".nam", ".col", ".con", ".emp"}) {
        files[e] = ReadText(base + e);
    }
    return files;
}

struct MergeFixture : ::testing::Test {
    TempDir dir;
    // Both base paths are built from dir, which has to be declared before them.
    std::string mainBase = dir.file("main");
    std::string addBase = dir.file("add");
    Sector added = ToAdd();

    void SetUp() override {
        Plain(5, 20, 6, 2).write(mainBase, "main note\r\n");
        added.write(addBase, "first added\r\n\r\nthird added\r\n");
        // Files the merge must leave alone.
        WriteText(mainBase + ".nam", std::string(60, 'n'));
        WriteText(mainBase + ".col", std::string(28, 'c'));
        WriteText(mainBase + ".con", std::string(6, 'k'));
        WriteText(mainBase + ".emp", std::string(52, 'e'));
    }
};

TEST_F(MergeFixture, AppendsTheAddedSectorWithEveryLinkShifted) {
    const auto before = Snapshot(mainBase);
    // Kept to show that the added sector is only read: its files must be the same after the merge.
    const auto addBefore = Snapshot(addBase);
    const MergeSummary summary = MergeSectors(mainBase, addBase);

    // The expected records: shifted by 5 systems, 20 planets, 6 moons and 2 races. The added
    // sector's colonies stay behind, so its worlds lose their colony marks.
    Sector want = ToAdd();
    // Planet indexes move by the main sector's 20 planets, so system 0 goes from 0, 1, 2 to 20,
    // 21, 22.
    for (auto& s : want.systems) s.first_planet = {s.first_planet[0] + 20, s.first_planet[1] + 20, s.first_planet[2] + 20};
    want.systems[3].alien_id = 3;
    for (auto& p : want.planets) p.system_id += 5;
    // Race 0 becomes 0 + 2 = 2. Planets 6 and 8 get no change here: their numbers are not links
    // and must be copied as they are.
    want.planets[5].alien_id = 2;
    want.planets[7].first_moon = 10;
    ClearBit(want.planets[9].flags, 4);
    want.planets[9].colony_alien_id = -1;
    want.planets[10].colony_alien_id = -1;  // a stale colony race goes too
    ClearBit(want.planets[11].flags, 4);
    ClearFlag(want.planets[11].characteristics, 36);
    ClearBit(want.moons[2].flags, 4);
    for (auto& m : want.moons) m.planet_id += 20;
    want.aliens[0].planet_id = 25;
    // The shift goes away from zero to keep the sign: -7 becomes -27, where plain addition would
    // give 13 and a different meaning.
    want.aliens[1].planet_id = -27;
    want.aliens[2].planet_id = 20;

    auto sun = ReadAll<SystemRecord>(mainBase + ".sun");
    auto pln = ReadAll<PlanetRecord>(mainBase + ".pln");
    auto mon = ReadAll<MoonRecord>(mainBase + ".mon");
    auto aln = ReadAll<AlienRecord>(mainBase + ".aln");
    // The sizes are asserted first because the loops below index up to them.
    ASSERT_EQ(sun.size(), 15u);
    ASSERT_EQ(pln.size(), 60u);
    ASSERT_EQ(mon.size(), 18u);
    ASSERT_EQ(aln.size(), 5u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(Bytes(sun[5 + i]), Bytes(want.systems[i])) << "system " << i;
    for (size_t i = 0; i < 40; ++i) EXPECT_EQ(Bytes(pln[20 + i]), Bytes(want.planets[i])) << "planet " << i;
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(Bytes(mon[6 + i]), Bytes(want.moons[i])) << "moon " << i;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Bytes(aln[2 + i]), Bytes(want.aliens[i])) << "race " << i;
    // -1 means no race and must not be shifted; adding 2 would turn it into a link to race 1.
    EXPECT_EQ(sun[5].alien_id, -1);
    // Index 31 is added planet 11, which had the colony bit but no race.
    EXPECT_EQ(pln[31].colony_alien_id, -1);

    // The main sector's own records come first, untouched.
    EXPECT_EQ(ReadText(mainBase + ".sun").substr(0, before.at(".sun").size()), before.at(".sun"));
    EXPECT_EQ(ReadText(mainBase + ".cmt"), "main note\r\nfirst added\r\n\r\nthird added\r\n");
    const auto after = Snapshot(mainBase);
    for (const char* e : {".nam", ".col", ".con", ".emp"}) EXPECT_EQ(after.at(e), before.at(e)) << e;
    EXPECT_EQ(Snapshot(addBase), addBefore);

    // Three colony marks dropped; the five main systems at x 0..4 share their cells with the
    // first five added ones.
    EXPECT_EQ(summary.clearedColonies, 3);
    EXPECT_EQ(summary.sharedCells, 5);
    EXPECT_EQ(summary.firstSharedCell, (std::array<int16_t, 3>{0, 0, 0}));
    const auto notes = MergeNotes(summary);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("3 of its worlds lost their colony mark"), std::string::npos) << notes[0];
    EXPECT_EQ(notes[1], "5 systems of the added sector lie on cells the main sector already holds (the first at "
                        "(0,0,0)): those cells now hold two systems.");
}

TEST_F(MergeFixture, APlainMergeHasNothingToAdd) {
    Sector apart = Plain(3, 3, 0, 0);
    // At z 7 no added system shares a cell with the main sector, and Plain sets no colony marks,
    // so neither kind of note applies.
    for (auto& sys : apart.systems) sys.z = 7;
    apart.write(addBase, "");
    EXPECT_TRUE(MergeNotes(MergeSectors(mainBase, addBase)).empty());
}

TEST_F(MergeFixture, EmptyAddedNotesAppendOneEmptyLine) {
    WriteText(addBase + ".cmt", "");
    MergeSectors(mainBase, addBase);
    // The main note keeps its own line end, and the empty text adds one more.
    EXPECT_EQ(ReadText(mainBase + ".cmt"), "main note\r\n\r\n");
}

TEST_F(MergeFixture, FailureAtAnyWriteLeavesTheMainSectorAsItWas) {
    const auto before = Snapshot(mainBase);
    for (const char* failAt : {".sun", ".pln", ".mon", ".aln", ".cmt"}) {
        SCOPED_TRACE(failAt);
        MergeHooks hooks;
        // The hook gets the file's extension and runs before that file is written, so throwing
        // here stands for a full disk at that point. Files handled earlier in the same merge have
        // to be put back.
        hooks.beforeWrite = [&](std::string_view e) {
            if (e == failAt) throw IoError("write", mainBase + failAt, ENOSPC);
        };
        EXPECT_THROW(MergeSectors(mainBase, addBase, hooks), IoError);
        // Checked inside the loop, because the next failure starts from these same files.
        EXPECT_EQ(Snapshot(mainBase), before);
    }
}

TEST_F(MergeFixture, AKillBeforeTheSystemsLeavesLooseRecordsThatTheNextMergeReplaces) {
    // The same merge, undisturbed, into a copy.
    const std::string reference = dir.file("reference");
    for (const char* e : {".sun", ".pln", ".mon", ".aln", ".cmt", ".nam", ".col", ".con", ".emp"}) {
        std::filesystem::copy_file(mainBase + e, reference + e);
    }
    MergeSectors(reference, addBase);
    const auto before = Snapshot(mainBase);

    // The kill has to hit a separate process. SIGKILL runs no handlers or destructors, so the
    // child can't undo what it has already written.
    const pid_t child = fork();
    if (child == 0) {
        MergeHooks hooks;
        hooks.beforeWrite = [](std::string_view e) {
            if (e == ".sun") raise(SIGKILL);
        };
        MergeSectors(mainBase, addBase, hooks);
        // Reached only if the kill didn't happen. It leaves without running destructors, which in
        // the child could remove the directory the parent still uses, and the parent then fails on
        // WIFSIGNALED.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadText(mainBase + ".sun"), before.at(".sun")) << "no added system is committed";
    // The counts must still be those of the main sector, 5, 20, 6 and 2, whatever lies loose
    // behind them in the other files.
    const RecordCounts committed = CommittedCounts(mainBase);
    EXPECT_EQ((std::array<int64_t, 4>{committed.systems, committed.planets, committed.moons, committed.aliens}),
              (std::array<int64_t, 4>{5, 20, 6, 2}));

    MergeSectors(mainBase, addBase);
    // Equality with the copy shows that the second merge neither doubles the loose records nor
    // shifts links past them, and that the notes are added once.
    EXPECT_EQ(Snapshot(mainBase), Snapshot(reference));
}

TEST_F(MergeFixture, AnotherWriterOnTheMainSectorRefusesTheMergeAndChangesNothing) {
    const auto before = Snapshot(mainBase);
    // Named so that the lock is held to the end of the test; an unnamed object would release it at
    // once.
    const LockHeldElsewhere holder(mainBase);
    EXPECT_THROW(MergeSectors(mainBase, addBase), SectorBusy);
    EXPECT_EQ(Snapshot(mainBase), before);
}

TEST_F(MergeFixture, ProblemsFoundBeforeWritingChangeNothing) {
    const auto before = Snapshot(mainBase);
    // A race number that would leave the 16-bit field.
    added.systems[9].alien_id = 32766;
    added.write(addBase, "x\r\n");
    EXPECT_THROW(MergeSectors(mainBase, addBase), RangeError);
    EXPECT_EQ(Snapshot(mainBase), before);

    added = ToAdd();
    // Only 5 below the largest value, so a shift by 20 planets would overflow.
    added.aliens[2].planet_id = std::numeric_limits<int32_t>::max() - 5;
    added.write(addBase, "x\r\n");
    EXPECT_THROW(MergeSectors(mainBase, addBase), RangeError);
    EXPECT_EQ(Snapshot(mainBase), before);

    // Missing files of the sector to add.
    for (const char* e : {".aln", ".cmt"}) {
        // Writes the full set again, which brings back the file removed in the round before and
        // leaves just one missing.
        ToAdd().write(addBase, "x\r\n");
        std::filesystem::remove(addBase + e);
        EXPECT_THROW(MergeSectors(mainBase, addBase), IoError) << e;
        EXPECT_EQ(Snapshot(mainBase), before) << e;
    }
}

TEST_F(MergeFixture, MergingASectorIntoItselfIsRefused) {
    const auto before = Snapshot(mainBase);
    EXPECT_THROW(MergeSectors(mainBase, mainBase), SameSectorError);
    // The same files under a different spelling of the path: comparing the two strings would not
    // find the match.
    EXPECT_THROW(MergeSectors(mainBase, dir.file("./main")), SameSectorError);
    EXPECT_EQ(Snapshot(mainBase), before);
}

}  // namespace
