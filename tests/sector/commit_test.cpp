#include "sector/commit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // name -> bytes, every entry of the folder

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

Files Snapshot(const fs::path& dir) {
    Files out;
    for (const auto& e : fs::directory_iterator(dir)) {
        out[e.path().filename().string()] = e.is_directory() ? "<dir>" : Slurp(e.path());
    }
    return out;
}

// A sector with the files one commit changes: .col/.con replaced, .emp created, .aln1
// removed, and two patches in .pln.
struct Fixture {
    TempDir dir;
    std::string base = dir.file("S");
    Fixture() {
        Put(base + ".sun", std::string(196, 's'));
        Put(base + ".pln", std::string(84 * 3, 'p'));
        Put(base + ".col", "old colonies");
        Put(base + ".con", "old contacts");
        Put(base + ".aln1", "companion");
    }
    Files before() const { return Snapshot(dir.path()); }
    void change() const {
        SectorCommit c(base);
        c.replace(base + ".col", "new colonies");
        c.replace(base + ".con", "new contacts");
        c.replace(base + ".emp", "new empires");
        c.remove(base + ".aln1");
        c.patch(base + ".pln", 4, {'p', 'p'}, {'A', 'B'});
        c.patch(base + ".pln", 100, {'p'}, {'C'});
        c.commit();
    }
    Files after() const {
        Files f = Snapshot(dir.path());
        f.erase("S.aln1");
        f["S.col"] = "new colonies";
        f["S.con"] = "new contacts";
        f["S.emp"] = "new empires";
        f["S.pln"][4] = 'A';
        f["S.pln"][5] = 'B';
        f["S.pln"][100] = 'C';
        return f;
    }
};

// The hook's plan for this process: fail (or end the process at) the call numbered `at`.
int gCalls = 0, gAt = -1, gErrno = 0;
bool gKill = false;
bool gFailFirstRename = false;  // and count from the call after it
std::string gOnly;              // when set, only calls of this kind count

int Hook(const char* call, const std::string& path) {
    if (std::getenv("COMMIT_TRACE")) std::fprintf(stderr, "%d %s %s\n", gCalls, call, path.c_str());
    if (gFailFirstRename && std::string(call) == "rename") {
        gFailFirstRename = false;
        return EIO;
    }
    if (!gOnly.empty() && gOnly != call) return 0;
    if (gCalls++ != gAt) return 0;
    if (gKill) _exit(9);
    return gErrno;
}

struct Plan {
    Plan(int at, int e, bool kill, std::string only = {}) {
        gCalls = 0;
        gAt = at;
        gErrno = e;
        gKill = kill;
        gOnly = std::move(only);
        SetCommitFaultHook(&Hook);
    }
    ~Plan() { SetCommitFaultHook(nullptr); }
};

int CallsOfOneCommit() {
    Fixture f;
    const Plan plan(-1, 0, false);
    f.change();
    return gCalls;
}

TEST(Commit, ChangesEveryFileTogetherAndLeavesNothingElse) {
    Fixture f;
    const Files expected = f.after();
    const Plan trace(-1, 0, false);
    f.change();
    EXPECT_EQ(Snapshot(f.dir.path()), expected);
    EXPECT_FALSE(HasPendingCommit(f.base));
}

// Every system call of a commit, failed in turn: the commit throws IoError and the folder is
// byte for byte as before, or (a failure after the last step that counts) wholly new.
TEST(Commit, AFailedCallAnywhereLeavesTheOldStateOrTheNew) {
    const int calls = CallsOfOneCommit();
    ASSERT_GT(calls, 20);
    for (const int e : {EIO, ENOSPC, EXDEV}) {
        for (int at = 0; at < calls; ++at) {
            Fixture f;
            const Files old = f.before(), fresh = f.after();
            bool threw = false;
            {
                const Plan plan(at, e, false);
                try {
                    f.change();
                } catch (const IoError&) {
                    threw = true;
                }
            }
            const SectorLock settle(f.base);  // what the next writer finds
            const Files now = Snapshot(f.dir.path());
            EXPECT_TRUE(now == old || now == fresh) << "errno " << e << " at call " << at;
            if (threw) {
                EXPECT_EQ(now, old) << "a failed commit is reported as failed and undone, call " << at;
            }
        }
    }
}

// A kill between any two calls, then the next program to take the lock: wholly old or wholly new.
TEST(Commit, AKillAnywhereIsSettledByTheNextOpenerToOneState) {
    const int calls = CallsOfOneCommit();
    for (int at = 0; at <= calls; ++at) {
        Fixture f;
        const Files old = f.before(), fresh = f.after();
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            const Plan plan(at, 0, true);
            try {
                f.change();
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << at;
        { const SectorLock next(f.base); }
        const Files now = Snapshot(f.dir.path());
        EXPECT_TRUE(now == old || now == fresh) << "killed at call " << at;
    }
}

// Interrupted twice: killed in the commit, then the program settling it fails part-way (or is
// killed) while undoing it; the one after still finds a single state.
TEST(Commit, AnInterruptedSettleIsSettledAgain) {
    for (const bool kill : {false, true}) {
        for (int at = 0; at < 24; ++at) {
            Fixture f;
            const Files old = f.before(), fresh = f.after();
            for (const int step : {0, 1}) {
                const pid_t child = fork();
                ASSERT_NE(child, -1);
                if (child == 0) {
                    if (step == 0) {
                        const Plan plan(0, 0, true, "rename");  // stopped at its first rename
                        f.change();
                    } else {
                        // The settle's roll forward fails at its first rename, and its undo
                        // is then stopped or failed at call `at`.
                        const Plan plan(at, EIO, kill);
                        gFailFirstRename = true;
                        try {
                            SettleBeforeReading(f.base);
                        } catch (...) {
                        }
                    }
                    _exit(0);
                }
                int status = 0;
                waitpid(child, &status, 0);
            }
            { const SectorLock next(f.base); }
            const Files now = Snapshot(f.dir.path());
            EXPECT_TRUE(now == old || now == fresh) << (kill ? "killed" : "failed") << " at call " << at;
        }
    }
}

TEST(Commit, AFolderInAFilesPlaceIsRefusedBeforeAnythingChanges) {
    Fixture f;
    fs::create_directory(f.base + ".emp");
    const Files old = f.before();
    try {
        f.change();
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("S.emp"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Snapshot(f.dir.path()), old);
}

// A sector file that is a link is the user's: it is replaced as a link, never written through.
TEST(Commit, ALinkedFileIsReplacedNotWrittenThrough) {
    Fixture f;
    TempDir elsewhere;
    Put(elsewhere.file("kept.col"), "the user's own");
    fs::remove(f.base + ".col");
    fs::create_symlink(elsewhere.file("kept.col"), f.base + ".col");
    f.change();
    EXPECT_EQ(Slurp(elsewhere.file("kept.col")), "the user's own");
    EXPECT_FALSE(fs::is_symlink(f.base + ".col"));
    EXPECT_EQ(Slurp(f.base + ".col"), "new colonies");
}

TEST(Commit, TheNextWriterRemovesStaleTemporariesOfItsSectorOnly) {
    Fixture f;
    const std::vector<std::string> ours = {"S.col.saving-Ab12Cd", "S.cmt.saving-000000", "S.commit.saving-zzzzzz"};
    const std::vector<std::string> theirs = {"S.x.col.saving-Ab12Cd", "Sx.col.saving-Ab12Cd", "S.col.saving-short",
                                             "S_RP.csv.saving-Ab12Cd", "notes.txt"};
    for (const auto& n : ours) Put(f.dir.file(n), "left by a kill");
    for (const auto& n : theirs) Put(f.dir.file(n), "someone else's");
    { const SectorLock lock(f.base); }
    for (const auto& n : ours) EXPECT_FALSE(fs::exists(f.dir.file(n))) << n;
    for (const auto& n : theirs) EXPECT_TRUE(fs::exists(f.dir.file(n))) << n;
}

TEST(Commit, ADamagedJournalDecidedNothingAndIsDropped) {
    Fixture f;
    const Files old = f.before();
    Put(f.base + ".commit", "sector-commit 1\ngarbage");
    SettleBeforeReading(f.base);
    EXPECT_EQ(Snapshot(f.dir.path()), old);
}

}  // namespace
