// The sweep: reproducibility, the record invariants of a dense sector, lazy opening, cancel,
// failures that must leave only whole systems, and the settings checked before any write.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "common/errors.h"
#include "generator/generation/sweep.h"
#include "generator/physics/orbits_bodies.h"
#include "sector_check.h"

using namespace testing_support;

namespace {

// The files that make up one sector. Comparing them all byte for byte also covers those that stay
// empty.
constexpr const char* kExtensions[] = {".sun", ".pln", ".mon", ".aln", ".nam", ".col", ".con", ".emp", ".cmt"};

// size is a number of cells per edge and last_cell an index, so 30 becomes 29. Sizes 0 and 201,
// used to provoke a rejection, become -1 and 200.
SweepParams Params(const std::string& base, int size, int density, uint64_t seed, const TempDir& dir) {
    SweepParams p;
    p.base_name = base;
    p.last_cell = size - 1;
    p.density = density;
    p.seed = seed;
    p.settings_path = dir.path() / "vandor.ini";  // absent: every weight at its default
    return p;
}

// Both a brake and a recorder. It asks for a cancel once the given number of cells is reported
// done; with a limit of 1 << 30, which no sweep here reaches, it only records the calls it
// receives.
class CancelAfter final : public SweepMonitor {
public:
    explicit CancelAfter(int64_t cells) : cells_(cells) {}
    void begin(int64_t total) override { total_ = total; ++begins_; }
    void cellDone(int64_t done, const SweepResult&) override { done_ = done; }
    // Compares the last reported count, so the answer turns true right after the cell that reaches
    // the limit and stays true.
    bool cancelRequested() override { return done_ >= cells_; }
    void end() override { ++ends_; }
    int64_t total_ = 0, done_ = 0;
    int begins_ = 0, ends_ = 0;

private:
    int64_t cells_;
};

}  // namespace

TEST(Sweep, SameSeedGivesTheSameSectorByteForByte) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    const SweepResult a = SweepSector(Params(dir.base("a"), 12, 30, 4242, dir), diag, monitor);
    const SweepResult b = SweepSector(Params(dir.base("b"), 12, 30, 4242, dir), diag, monitor);
    // Two empty sectors would be equal as well, so the comparison means something only if systems
    // were generated.
    ASSERT_GT(a.systems, 0);
    EXPECT_EQ(a.systems, b.systems);
    for (const char* e : kExtensions) {
        EXPECT_EQ(Bytes(dir.base("a") + e), Bytes(dir.base("b") + e)) << e;
    }
    SweepSector(Params(dir.base("c"), 12, 30, 4243, dir), diag, monitor);
    EXPECT_NE(Bytes(dir.base("a") + ".pln"), Bytes(dir.base("c") + ".pln")) << "the seed must matter";

    // Threads share out the work, never the outcome; messages arrive in cell order.
    RecordingDiagnostics one;
    // The run on one thread sets the reference for the order of the messages. Its files must also
    // match sector a, which was swept with the default thread setting.
    SweepParams p1 = Params(dir.base("d"), 12, 30, 4242, dir);
    p1.threads = 1;
    SweepSector(p1, one, monitor);
    // hardware_concurrency may return 0 when the count is unknown, which then passes 0 as the
    // thread setting.
    for (const int threads : {2, 3, 8, static_cast<int>(std::thread::hardware_concurrency())}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        RecordingDiagnostics many;
        SweepParams pn = Params(dir.base("e"), 12, 30, 4242, dir);
        pn.threads = threads;
        SweepSector(pn, many, monitor);
        for (const char* e : kExtensions) {
            EXPECT_EQ(Bytes(dir.base("a") + e), Bytes(dir.base("d") + e)) << e;
            EXPECT_EQ(Bytes(dir.base("a") + e), Bytes(dir.base("e") + e)) << e;
        }
        // The lists are compared element by element, so a message that arrives early from a faster
        // thread fails here even if the files agree.
        EXPECT_EQ(one.messages, many.messages);
    }
}

TEST(Sweep, DenseSectorKeepsEveryRecordInvariant) {
    TempDir dir;
    RecordingDiagnostics diag;
    SweepMonitor monitor;
    SweepParams p = Params(dir.base(), 30, 50, 7, dir);
    // The origin mixes a negative, a positive and an extreme coordinate, so the block crosses zero
    // in X and runs past 9989 in Z.
    p.origin_x = -15;
    p.origin_y = 100;
    p.origin_z = 9989;
    const SweepResult r = SweepSector(p, diag, monitor);

    const Sector s = ReadSector(dir.base());
    // 27000 cells make the rate check below meaningful: at 51 % the standard deviation of the
    // share is about 0.003, so the tolerance of 0.02 is more than six times that.
    EXPECT_EQ(r.cells, 30 * 30 * 30);
    // The counts the sweep returns must agree with what is really in the files.
    EXPECT_EQ(r.systems, static_cast<int64_t>(s.systems.size()));
    EXPECT_EQ(r.planets, static_cast<int64_t>(s.planets.size()));
    EXPECT_EQ(r.moons, static_cast<int64_t>(s.moons.size()));
    EXPECT_EQ(r.races, static_cast<int64_t>(s.aliens.size()));
    // Density 50 occupies a cell with probability 51 %.
    EXPECT_NEAR(static_cast<double>(r.systems) / static_cast<double>(r.cells), 0.51, 0.02);
    EXPECT_GT(r.races, 0) << "a sector this size holds native races";
    ExpectSectorInvariants(s);

    // Cells are visited X-major, each at most once, inside the block (the origin Z stays at
    // 9989: cells may run past it).
    int64_t previous = -1;
    for (const SystemRecord& sys : s.systems) {
        ASSERT_GE(sys.x, -15);
        ASSERT_LE(sys.x, 14);
        ASSERT_GE(sys.y, 100);
        ASSERT_LE(sys.y, 129);
        ASSERT_GE(sys.z, 9989);
        ASSERT_LE(sys.z, 9989 + 29);
        // Turns the coordinates back into the visiting order, with X slowest and Z fastest: (-14,
        // 101, 9990) is 1 * 900 + 1 * 30 + 1 = 931. Requiring a strict rise proves the order and
        // rules out a second system in the same cell at once.
        const int64_t cell = (int64_t{sys.x} + 15) * 900 + (sys.y - 100) * 30 + (sys.z - 9989);
        ASSERT_GT(cell, previous);
        previous = cell;
    }

    // Pipeline rules visible in the records.
    int beltsSeen = 0, rings = 0;
    for (const PlanetRecord& pl : s.planets) {
        if (pl.planet_type >= 15 && pl.planet_type <= 18) {
            ++beltsSeen;
            // The widest belt is 2d6 - 1 = 11. Below orbit 15 (1.5 A.U.) 3 comes off and below 200
            // (20 A.U.) 1, so orbit 14 allows 8, orbit 15 allows 10 and orbit 200 allows 11.
            const int maxWidth = pl.orbit_radius < 15 ? 8 : (pl.orbit_radius < 200 ? 10 : 11);
            EXPECT_GE(pl.diameter, 1);
            EXPECT_LE(pl.diameter, maxWidth) << "belt at " << pl.orbit_radius;
            EXPECT_EQ(pl.atmosphere, 6);
            EXPECT_EQ(pl.atmosphere_comp, 1);
            EXPECT_EQ(pl.moon_count, 0);
            EXPECT_EQ(pl.flags, 0);
            EXPECT_EQ(pl.water_type, pl.planet_type == 18 ? 3 : 1);
            // A belt keeps its width in the diameter field, so the mass check below would compute
            // nonsense from it.
            continue;
        }
        const BulkResult bulk = BulkProperties(pl.density, pl.diameter);
        // Checked in one direction only: whatever is heavier than the limit must be type 20, but a
        // type 20 planet is not required here to be heavier.
        if (bulk.mass > 3180.0f) {
            EXPECT_EQ(pl.planet_type, 20) << "mass " << bulk.mass;
        }
        if (pl.planet_type == 3 || pl.planet_type == 20) {
            EXPECT_EQ(pl.resources, (std::array<uint8_t, 5>{})) << "no resources under a gas envelope";
        }
    }
    for (const MoonRecord& m : s.moons) {
        // Type 19 is a ring, and a diameter of 0 means exactly that: neither may occur without the
        // other.
        EXPECT_EQ(m.moon_type == 19, m.diameter == 0);
        if (m.moon_type == 19) {
            ++rings;
            EXPECT_EQ(m.atmosphere, 6);
            EXPECT_EQ(m.pressure, 0.0f);
            EXPECT_EQ(m.atmosphere_comp, 1);
        }
    }
    // Without at least one belt and one ring, the checks in the loops above would have passed
    // without testing them.
    EXPECT_GT(beltsSeen, 0);
    EXPECT_GT(rings, 0);
}

TEST(Sweep, NewFileSweepWithoutSystemsTouchesNothing) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    // An existing sector that a new, empty sweep must leave as it is.
    SweepSector(Params(dir.base(), 3, 100, 1, dir), diag, monitor);
    // A companion file next to the sector. Starting a sector afresh deletes such files, so its
    // survival shows that the empty sweep never got that far.
    std::ofstream(dir.base() + ".csv") << "companion";
    const std::string before = Bytes(dir.base() + ".pln") + Bytes(dir.base() + ".sun");

    ScriptedDice empty;
    // One draw for each of the 2 * 2 * 2 cells. 99 is the highest value a uniform(100) can give
    // and leaves a cell empty at density 0.
    for (int cell = 0; cell < 8; ++cell) empty.add(ScriptedDice::Uniform(100, 99));
    SweepParams p = Params(dir.base(), 2, 0, 0, dir);
    const SweepResult r = SweepSector(p, empty, diag, monitor);
    EXPECT_EQ(r.systems, 0);
    EXPECT_EQ(r.cells, 8);
    EXPECT_EQ(Bytes(dir.base() + ".pln") + Bytes(dir.base() + ".sun"), before);
    EXPECT_TRUE(fs::exists(dir.base() + ".csv"));

    // Nor does it create a sector where there is none.
    ScriptedDice emptyAgain;
    for (int cell = 0; cell < 8; ++cell) emptyAgain.add(ScriptedDice::Uniform(100, 99));
    SweepSector(Params(dir.base("fresh"), 2, 0, 0, dir), emptyAgain, diag, monitor);
    // The sector files are opened only when the first occupied cell turns up, so a sweep without
    // one leaves no files behind.
    EXPECT_FALSE(SectorExists(dir.base("fresh")));
}

TEST(Sweep, FirstOccupiedCellStartsTheSectorAfresh) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    SweepSector(Params(dir.base(), 4, 100, 1, dir), diag, monitor);
    // Two companions with different name patterns, one adding to the base name and one to an
    // extension. Both belong to the old sector and have to go with it.
    std::ofstream(dir.base() + "_RP.csv") << "companion";
    std::ofstream(dir.base() + ".aln1") << "companion";

    SweepParams p = Params(dir.base(), 2, 100, 9, dir);
    p.sector_name = "Outer Reach";
    const SweepResult r = SweepSector(p, diag, monitor);
    // 2 * 2 * 2 cells at density 100. The sweep before it left 4 * 4 * 4 = 64 systems, so
    // leftovers would show in the count.
    EXPECT_EQ(r.systems, 8);
    const Sector s = ReadSector(dir.base());
    EXPECT_EQ(s.systems.size(), 8u) << "the earlier 64 systems are gone";
    ExpectSectorInvariants(s);
    EXPECT_EQ(ReadSectorHeader(dir.base())->sector_name, "Outer Reach");
    EXPECT_FALSE(fs::exists(dir.base() + "_RP.csv"));
    EXPECT_FALSE(fs::exists(dir.base() + ".aln1"));
}

TEST(Sweep, AppendContinuesRecordNumbersAndKeepsTheHeader) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    SweepParams first = Params(dir.base(), 3, 60, 11, dir);
    first.new_file = false;  // appending to nothing creates the sector with this name
    first.sector_name = "First";
    const SweepResult a = SweepSector(first, diag, monitor);
    SweepParams second = Params(dir.base(), 3, 60, 12, dir);
    second.new_file = false;
    second.sector_name = "Second";
    // X 3 is the column right after a block three cells wide that starts at 0.
    second.origin_x = 3;
    const SweepResult b = SweepSector(second, diag, monitor);

    const Sector s = ReadSector(dir.base());
    EXPECT_EQ(static_cast<int64_t>(s.systems.size()), a.systems + b.systems);
    EXPECT_EQ(static_cast<int64_t>(s.planets.size()), a.planets + b.planets);
    // Run over both sweeps together: had the second one numbered its planets, moons or races from
    // 0 again, the running counters would no longer match.
    ExpectSectorInvariants(s);
    EXPECT_EQ(ReadSectorHeader(dir.base())->sector_name, "First");
    // One header record only: appending must neither replace the name nor add a second header.
    EXPECT_EQ(CountRecords(dir.base()).names, 1);
}

TEST(Sweep, BlockShapeAndOriginClamp) {
    struct Case {
        int32_t x, y, z;
        int size;
        bool flat;
        int64_t cells;
        int16_t minX, maxX, minZ, maxZ;
    };
    const Case cases[] = {
        {0, 0, 3, 5, true, 25, 0, 4, 3, 3},                  // 2D: one layer at the origin's Z
        {20000, 0, 0, 2, false, 8, 9989, 9990, 0, 1},        // origin clamped, cells run past it
        {0, 0, -30000, 1, false, 1, 0, 0, -9989, -9989},     // size 1: one cell at the origin
    };
    // The cell count is size * size for a flat block (5 * 5 = 25) and size cubed otherwise (2 * 2
    // * 2 = 8). The origin is clamped to the range -9989 to 9989 before the block is laid out, so
    // 20000 becomes 9989 and a block of two reaches 9990.
    for (const Case& c : cases) {
        SCOPED_TRACE("origin " + std::to_string(c.x) + "," + std::to_string(c.z));
        TempDir dir;
        SilentDiagnostics diag;
        CancelAfter monitor(1 << 30);
        SweepParams p = Params(dir.base(), c.size, 100, 3, dir);
        p.origin_x = c.x;
        p.origin_y = c.y;
        p.origin_z = c.z;
        p.sector_2d = c.flat;
        const SweepResult r = SweepSector(p, diag, monitor);
        EXPECT_EQ(r.cells, c.cells);
        // The total announced at the start must be the real number of cells, also for a flat
        // block, or a progress display would never reach its end.
        EXPECT_EQ(monitor.total_, c.cells);
        EXPECT_EQ(r.systems, c.cells) << "density 100 fills every cell";
        for (const SystemRecord& sys : ReadSector(dir.base()).systems) {
            EXPECT_GE(sys.x, c.minX);
            EXPECT_LE(sys.x, c.maxX);
            EXPECT_GE(sys.z, c.minZ);
            EXPECT_LE(sys.z, c.maxZ);
        }
    }
}

TEST(Sweep, CancelStopsAfterTheCurrentCellWithWholeSystems) {
    TempDir dir;
    SilentDiagnostics diag;
    // The block has 1000 cells, so a stop at 40 can only come from the monitor.
    CancelAfter monitor(40);
    const SweepResult r = SweepSector(Params(dir.base(), 10, 100, 5, dir), diag, monitor);
    EXPECT_TRUE(r.cancelled);
    // The exact count needs the cancel request to be looked at after each cell; asking less often
    // would overshoot 40.
    EXPECT_EQ(r.cells, 40);
    EXPECT_EQ(r.systems, 40);
    EXPECT_EQ(monitor.begins_, 1);
    // A cancelled sweep still has to call end, exactly once, to pair with its begin.
    EXPECT_EQ(monitor.ends_, 1);
    const Sector s = ReadSector(dir.base());
    EXPECT_EQ(s.systems.size(), 40u);
    ExpectSectorInvariants(s);
}

TEST(Sweep, FailureInsideASystemLeavesOnlyWholeSystems) {
    // Fail at draws spread over the sweep: the unfinished system must leave no record behind.
    for (int64_t failAt : {1, 2, 500, 4321, 20000}) {
        SCOPED_TRACE("fail at draw " + std::to_string(failAt));
        TempDir dir;
        SilentDiagnostics diag;
        CancelAfter monitor(1 << 30);
        // The dice are passed in and bring their own seed, 77; the 0 given to Params stands in the
        // place of a seed that is not used for them.
        FailingDice dice(77, failAt);
        EXPECT_THROW(SweepSector(Params(dir.base(), 6, 100, 0, dir), dice, diag, monitor), IoError);
        EXPECT_EQ(monitor.ends_, 1) << "the caller's busy state is always released";
        const Sector s = ReadSector(dir.base());
        ExpectSectorInvariants(s);
        // cellDone is not reported for the cell that failed, so done_ counts the finished ones. At
        // density 100 each of those holds one system; with a failure at draw 1 both sides are 0.
        EXPECT_EQ(static_cast<int64_t>(s.systems.size()), monitor.done_) << "one system per finished cell";
        const std::pair<const char*, uintmax_t> files[] = {{".sun", 196}, {".pln", 84}, {".mon", 60}, {".aln", 92}};
        // The numbers are record sizes in bytes. A record cut off halfway would leave a remainder.
        for (const auto& [e, size] : files) {
            std::error_code ec;
            // The overload with an error code does not throw for a missing file, which is possible
            // when the failure comes before the files are opened.
            const uintmax_t bytes = fs::file_size(dir.base() + e, ec);
            if (!ec) {
                EXPECT_EQ(bytes % size, 0u) << e;
            }
        }
    }
}

TEST(Sweep, UnusableDirectoryIsAnIoErrorAndCreatesNothing) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    std::ofstream(dir.path() / "plainfile") << "x";
    // The first base lies in a directory that does not exist, the second below a plain file, where
    // no directory can exist.
    for (const std::string& base : {(dir.path() / "missing" / "sector").string(),
                                    (dir.path() / "plainfile" / "sector").string()}) {
        SCOPED_TRACE(base);
        EXPECT_THROW(SweepSector(Params(base, 3, 100, 1, dir), diag, monitor), IoError);
    }
    // The sweep must not create the missing directory for itself.
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));

    // One file of an existing sector that cannot be replaced: the sector stays as it was.
    SweepSector(Params(dir.base(), 3, 100, 1, dir), diag, monitor);
    const std::string before = Bytes(dir.base() + ".pln") + Bytes(dir.base() + ".mon");
    fs::remove(dir.base() + ".emp");
    // A directory in the place of one file makes just that file impossible to write. The others
    // could still be replaced, so the sweep has to find the obstacle before it touches any of
    // them.
    fs::create_directory(dir.base() + ".emp");
    // The message says which of the two the user asked for.
    const std::pair<bool, std::string> cases[] = {
        {true, "Cannot write \"" + dir.base() + ".emp\""},
        {false, "Cannot append to the sector \"" + dir.base() + ".emp\""},
    };
    for (const auto& [newFile, message] : cases) {
        SweepParams p = Params(dir.base(), 3, 100, 2, dir);
        p.new_file = newFile;
        try {
            SweepSector(p, diag, monitor);
            // Reached only if the sweep did not throw; without it the test would pass silently in
            // that case.
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            // rfind with position 0 can match only at the start, so this tests for a prefix and
            // leaves the rest of the message free.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
        // Both modes must leave the old records alone: a new file may not truncate them and an
        // append may not add to them.
        EXPECT_EQ(Bytes(dir.base() + ".pln") + Bytes(dir.base() + ".mon"), before);
    }
    // Where the directory itself is missing, the append message says "in" after "the sector"
    // instead of quoting a file as above.
    SweepParams p = Params((dir.path() / "missing" / "sector").string(), 3, 100, 2, dir);
    p.new_file = false;
    try {
        SweepSector(p, diag, monitor);
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot append to the sector in", 0), 0u) << e.what();
    }
}

TEST(Sweep, BrokenProbabilityWeightStopsBeforeAnyWrite) {
    const char* inis[] = {
        "[Stellar Probabilities]\nG_V=70000\n",
        "[Alien Probabilities]\nHuman=-5\n",
        "[Alien Probabilities]\nExotic=200\n",
    };
    // The values are whole numbers that read correctly but lie outside what a weight may be, which
    // is an error. Text that is no whole number is treated differently, as the next test shows.
    for (const char* ini : inis) {
        SCOPED_TRACE(ini);
        TempDir dir;
        SilentDiagnostics diag;
        SweepMonitor monitor;
        // Runs before the ini file is written, so it uses the default weights and leaves a sector
        // that the failing sweep could damage.
        SweepSector(Params(dir.base(), 2, 100, 1, dir), diag, monitor);
        const std::string before = Bytes(dir.base() + ".sun");
        std::ofstream(dir.path() / "vandor.ini") << ini;
        EXPECT_THROW(SweepSector(Params(dir.base(), 2, 100, 1, dir), diag, monitor), RangeError);
        EXPECT_EQ(Bytes(dir.base() + ".sun"), before) << "the existing sector is untouched";
    }
}

TEST(Sweep, GarbageSettingsValuesFallBackToDefaults) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    // Three kinds of unreadable value: a word, nothing at all, and an exponent form. Each must
    // count as not given, so even 1e9 falls back to the default instead of failing as too large.
    std::ofstream(dir.path() / "vandor.ini")
        << "[Stellar Probabilities]\nG_V=lots\nPheno=\n[Alien Probabilities]\nHuman=1e9\n";
    const SweepResult r = SweepSector(Params(dir.base(), 4, 100, 1, dir), diag, monitor);
    // 4 * 4 * 4 cells at density 100: the sweep ran to its end in spite of the settings.
    EXPECT_EQ(r.systems, 64);
    ExpectSectorInvariants(ReadSector(dir.base()));
}

TEST(Sweep, SizeOutsideTheBlockLimitsIsRejected) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    // 0 lies just below the smallest block, the single cell swept in BlockShapeAndOriginClamp. A
    // bad size raises std::invalid_argument, not the RangeError of a bad weight.
    for (int size : {0, 201}) {
        EXPECT_THROW(SweepSector(Params(dir.base(), size, 8, 1, dir), diag, monitor), std::invalid_argument);
    }
    EXPECT_FALSE(SectorExists(dir.base()));
}

TEST(Sweep, RaceSwitchesReachEveryRace) {
    TempDir dir;
    SilentDiagnostics diag;
    SweepMonitor monitor;
    for (uint8_t maxAge : {uint8_t{0}, uint8_t{2}}) {
        // Without the cast a uint8_t would be printed as a character, here an invisible one.
        SCOPED_TRACE(static_cast<int>(maxAge));
        SweepParams p = Params(dir.base(), 16, 100, 21, dir);
        p.max_spatial_age = maxAge;
        p.tot_al_disable = true;
        const SweepResult r = SweepSector(p, diag, monitor);
        // 4096 systems have to yield more than 10 races, so that the loop below has something to
        // check; an empty list would pass it unnoticed.
        ASSERT_GT(r.races, 10);
        for (const AlienRecord& a : ReadSector(dir.base()).aliens) {
            // The limit is inclusive: with 0 each race must have exactly age 0, and with 2 the
            // ages 0 to 2 are allowed.
            EXPECT_LE(a.spatial_age, maxAge);
            EXPECT_NE(a.appearance, 13) << "no race looks totally alien";
        }
    }
}
