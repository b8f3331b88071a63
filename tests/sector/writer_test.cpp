/*
 * Checks that creating, extending or replacing a sector either happens completely or changes
 * nothing. WriteOneSystem is the one write path used throughout: it opens a SectorWriter, fills a
 * unit through the writer's appender, commits, and reports the commit to the writer. Around it the
 * tests provoke failures by file size limits, by ending a child process at a chosen step and by
 * two processes racing. Snapshot compares the folder byte by byte before and after.
 */
#include "sector/sector_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "sector/commit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// Maps each file name to its full content, so comparing two snapshots also finds leftover, missing
// or altered files.
Files Snapshot(const fs::path& dir) {
    Files out;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out[e.path().filename().string()] = s.str();
    }
    return out;
}

// One system of two planets, written the way every writer does.
void WriteOneSystem(const std::string& base, SectorStart start, const std::string& name = "born") {
    SectorWriter w(base, name, start);
    SectorAppender& out = w.files();
    out.begin();
    SystemRecord s;
    s.star_count = 1;
    // An index into the whole planet file: 0 for the first system, 2 for one appended after it.
    s.first_planet = {static_cast<int32_t>(out.pln.count()), 0, 0};
    s.planet_count = {2, 0, 0};
    for (int i = 0; i < 2; ++i) {
        PlanetRecord p;
        p.system_id = static_cast<int32_t>(out.sun.count());
        out.pln.append(p);
    }
    out.sun.append(s);
    out.commit();
    // Reached only when the commit did not throw; after a failure the writer is destroyed without
    // this call.
    w.committed();
    w.close();
}

TEST(SectorWriter, ANewSectorAppearsWholeWithItsHeaderAndFirstSystem) {
    TempDir dir;
    const std::string base = dir.file("N");
    WriteOneSystem(base, SectorStart::New, "Fresh");
    const Files files = Snapshot(dir.path());
    std::vector<std::string> names;
    for (const auto& [n, bytes] : files) names.push_back(n);
    // The map keeps its keys sorted, so the list can be compared in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string>{"N.aln", "N.cmt", "N.col", "N.con", "N.emp", "N.mon", "N.nam", "N.pln", "N.sun"}));
    EXPECT_EQ(files.at("N.sun").size(), SystemRecord::kSize);
    EXPECT_EQ(files.at("N.pln").size(), 2 * PlanetRecord::kSize);
    EXPECT_EQ(ReadSectorHeader(base)->sector_name, "Fresh");
    // Passes the default name "born", yet the header must still say "Fresh" afterwards.
    WriteOneSystem(base, SectorStart::Append);
    EXPECT_EQ(CountRecords(base).systems, 2);
    EXPECT_EQ(ReadSectorHeader(base)->sector_name, "Fresh");
}

// A first write that fails (a full disk, a file-size limit) leaves no file at all, so the
// same command can simply be run again; a replacement that fails keeps the old sector.
TEST(SectorWriter, AFailedFirstWriteLeavesNothingAndTheOldSectorIsKept) {
    for (const SectorStart start : {SectorStart::New, SectorStart::Append, SectorStart::Replace}) {
        // Zero leaves no room for a single byte, and 60 is less than one 84-byte planet. At 200
        // the two planets (168) and the system (196) would each fit, and the write is expected to
        // fail even so.
        for (const rlim_t limit : {0, 60, 200}) {
            TempDir dir;
            const std::string base = dir.file("N");
            if (start == SectorStart::Replace) WriteOneSystem(base, SectorStart::New, "old");
            const Files before = Snapshot(dir.path());
            EXPECT_TRUE(FailsWithIoErrorUnderFileSizeLimit(limit, [&] { WriteOneSystem(base, start); })) << limit;
            EXPECT_EQ(Snapshot(dir.path()), before) << "limit " << limit;
            // New is refused when any sector file exists, so success here also proves the failed
            // attempt left none. For a replacement, a count of 1 shows that the old system was not
            // kept beside the new one.
            WriteOneSystem(base, start == SectorStart::Replace ? start : SectorStart::New);
            EXPECT_EQ(CountRecords(base).systems, 1);
        }
    }
}

TEST(SectorWriter, ANewSectorIsRefusedWhereOneIsAndNothingChanges) {
    TempDir dir;
    const std::string base = dir.file("N");
    // One file of the nine is enough to count as an existing sector.
    std::ofstream(base + ".cmt") << "only the notes are there";
    const Files before = Snapshot(dir.path());
    EXPECT_THROW(WriteOneSystem(base, SectorStart::New), SectorAlreadyExists);
    EXPECT_EQ(Snapshot(dir.path()), before);
}

// Killed before any call of its birth, the sector is not there or there whole; the next
// writer finds it so and a new sector can be made at once.
int gCalls = 0, gKillAt = -1;
int KillAt(const char*, const std::string&) {
    // Calls are numbered from 0, so the initial -1 never matches. Ending by _exit skips
    // destructors, so no cleanup code runs, much as in a kill.
    if (gCalls++ == gKillAt) _exit(9);
    return 0;
}

TEST(SectorWriter, AKillDuringTheBirthLeavesNoSectorOrAWholeOne) {
    // Has no fixed end: each round stops the child one call later, until a child gets through all
    // its calls and exits with 0. The steps need not be counted here when the commit gains or
    // loses some.
    for (int at = 0;; ++at) {
        TempDir dir;
        const std::string base = dir.file("N");
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Set in the child only, so the parent writes undisturbed and each new child starts
            // counting at 0.
            gKillAt = at;
            SetCommitFaultHook(&KillAt);
            WriteOneSystem(base, SectorStart::New);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        const bool finished = WEXITSTATUS(status) == 0;
        // The next program to make or open the sector settles it.
        try {
            // If the child left a whole sector this is refused, otherwise it makes one. Both ways
            // exactly one system must be there.
            WriteOneSystem(base, SectorStart::New);
        } catch (const SectorAlreadyExists&) {
        }
        const Files now = Snapshot(dir.path());
        EXPECT_EQ(now.size(), 9u) << "killed at call " << at;
        EXPECT_EQ(now.count("N.sun") ? now.at("N.sun").size() : 0, SystemRecord::kSize) << "killed at call " << at;
        EXPECT_TRUE(ReadSectorHeader(base)) << at;
        if (finished) break;
    }
}

// Two programs making one new sector at once: one makes it, the other is refused.
TEST(SectorWriter, OfTwoWritersStartedTogetherExactlyOneMakesTheSector) {
    // The outcome depends on timing, so the race is run several times.
    for (int round = 0; round < 5; ++round) {
        TempDir dir;
        const std::string base = dir.file("N");
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (pid_t& c : children) {
            c = fork();
            if (c == 0) {
                char x;
                (void)!read(go[0], &x, 1);
                try {
                    WriteOneSystem(base, SectorStart::New);
                } catch (const SectorAlreadyExists&) {
                    // The loser may find the finished sector or the lock still held; both count as
                    // a refusal.
                    _exit(1);
                } catch (const SectorBusy&) {
                    _exit(1);
                }
                _exit(0);
            }
        }
        (void)!write(go[1], "xx", 2);
        int made = 0;
        for (const pid_t c : children) {
            int status = 0;
            waitpid(c, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            made += WEXITSTATUS(status) == 0;
        }
        EXPECT_EQ(made, 1);
        EXPECT_EQ(CountRecords(base).systems, 1);
        EXPECT_EQ(Snapshot(dir.path()).size(), 9u);
    }
}

}  // namespace
