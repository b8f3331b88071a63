// An append under faults: a kill between two files, a file-size limit, a second writer. After
// each the sector is byte-identical to before or holds only whole committed systems, and the
// next append numbers its records as if the fault had never happened.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>

#include "common/errors.h"
#include "common/std_streams.h"
#include "generator/generation/sweep.h"
#include "sector/sector_lock.h"
#include "sector_check.h"
#include "tests/support/lock_holder.h"

using namespace testing_support;

namespace {

// The files that hold one fixed-size record after another. The .nam header is not among them and
// is compared separately where it matters.
constexpr const char* kSystemFiles[] = {".sun", ".pln", ".mon", ".aln"};

// The cells run from 0 to last_cell, 4 along each axis. Sweeps at origins 0 and 10 therefore cover
// x 0 to 3 and 10 to 13 and do not overlap. The seed follows the origin, so an append at 10 uses
// seed 31 whichever sector it goes to and can be compared byte for byte.
SweepParams Params(const TempDir& dir, const std::string& base, bool newFile, int originX) {
    SweepParams p;
    p.base_name = base;
    p.new_file = newFile;
    p.last_cell = 3;
    p.origin_x = originX;
    p.density = 80;
    p.seed = 21 + originX;
    p.threads = 1;
    p.settings_path = dir.path() / "vandor.ini";
    return p;
}

void Sweep(const SweepParams& p) {
    SilentDiagnostics diag;
    SweepMonitor monitor;
    SweepSector(p, diag, monitor);
}

std::map<std::string, std::string> Files(const std::string& base) {
    std::map<std::string, std::string> out;
    for (const char* e : kSystemFiles) out[e] = Bytes(base + e);
    return out;
}

void AppendBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Runs work in a child process; returns its wait status.
template <typename Work>
int InChild(Work work) {
    // The child has its own copy of the process, so a hook, a resource limit or a fatal signal in
    // work does not touch the test process.
    const pid_t child = fork();
    if (child == 0) {
        work();
        // _exit ends the child at once; a return would let it carry on with the remaining tests as
        // a second test run.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

}  // namespace

TEST(AppendSafety, AKillBetweenTheFilesLeavesLooseRecordsThatTheNextAppendDrops) {
    TempDir dir;
    const std::string base = dir.base("s"), clean = dir.base("clean");
    Sweep(Params(dir, base, true, 0));
    // The reference: the same two sweeps with no fault between them, for the comparison at the
    // end.
    Sweep(Params(dir, clean, true, 0));
    Sweep(Params(dir, clean, false, 10));
    const auto before = Files(base);

    const int status = InChild([&] {
        // SIGKILL cannot be caught, so no destructor or handler gets to tidy up. The hook is set
        // in the child and dies with it, which leaves the later append in this process free of it.
        SetBeforeSystemsWrittenHook([] { raise(SIGKILL); });
        Sweep(Params(dir, base, false, 10));
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the hook was never reached";
    EXPECT_EQ(Bytes(base + ".sun"), before.at(".sun")) << "no system of the killed append is committed";
    // Planets are written ahead of the systems that link to them. A longer .pln beside an
    // unchanged .sun shows the kill fell inside that gap.
    ASSERT_GT(Bytes(base + ".pln").size(), before.at(".pln").size()) << "the kill fell between the files";
    // A cut write on top: partial records in two files.
    AppendBytes(base + ".sun", std::string(50, '\x7f'));
    // 7 bytes here and 50 in .sun are each less than one record (60 and 196 bytes), so neither can
    // count as a system or a moon.
    AppendBytes(base + ".mon", std::string(7, '\x01'));
    const RecordCounts committed = CommittedCounts(base);
    // The committed counts must give back the old file sizes, though both files are longer by now:
    // whatever no committed system owns is left out.
    EXPECT_EQ(committed.systems * 196, static_cast<int64_t>(before.at(".sun").size()));
    EXPECT_EQ(committed.planets * 84, static_cast<int64_t>(before.at(".pln").size()));

    Sweep(Params(dir, base, false, 10));
    // Equal bytes in all four files mean that the loose records were cut off and the new ones
    // numbered from the committed counts.
    EXPECT_EQ(Files(base), Files(clean));
    ExpectSectorInvariants(ReadSector(base));
}

TEST(AppendSafety, AFileSizeLimitIsAWriteErrorThatLeavesOnlyWholeSystems) {
    TempDir dir;
    const std::string base = dir.base("s");
    Sweep(Params(dir, base, true, 0));
    const auto before = Files(base);
    size_t largest = 0;
    for (const auto& [e, bytes] : before) largest = std::max(largest, bytes.size());

    const int status = InChild([&] {
        EnsureStandardStreams();  // what every program does first: SIGXFSZ must not kill
        // The limit applies to each file by itself, so it starts from the largest one. 4000 bytes
        // more leave room for a few systems, while the 10 by 10 by 10 cells below need far more:
        // about 800 systems at 196 bytes each in .sun alone.
        const rlim_t limit = largest + 4000;
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_FSIZE, &cap);
        SweepParams big = Params(dir, base, false, 10);
        big.last_cell = 9;
        try {
            Sweep(big);
        } catch (const IoError&) {
            _exit(0);
        }
        // Reached when the sweep ended without an error, which means that the limit was never met
        // or that the failed write went unreported.
        _exit(1);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the append did not fail with an IoError";

    const Sector s = ReadSector(base);
    ExpectSectorInvariants(s);
    // The record size of each file in bytes; a length that is not a multiple of it ends in a torn
    // record.
    const std::pair<const char*, size_t> sizes[] = {{".sun", 196}, {".pln", 84}, {".mon", 60}, {".aln", 92}};
    for (const auto& [e, size] : sizes) {
        const std::string now = Bytes(base + e);
        EXPECT_EQ(now.size() % size, 0u) << e << ": a partial record was left";
        // What was there before must still be the start of the file; the append may have added
        // after it but not touched it.
        EXPECT_EQ(now.substr(0, before.at(e).size()), before.at(e)) << e;
    }
}

TEST(AppendSafety, ASecondWriterIsRefusedAndChangesNothing) {
    TempDir dir;
    const std::string base = dir.base("s");
    Sweep(Params(dir, base, true, 0));
    const auto before = Files(base);
    const auto header = Bytes(base + ".nam");

    // Taken after the first sweep, which would itself be refused under the lock, and held until
    // the test ends.
    const LockHeldElsewhere holder(base);
    // Replacing must be refused as well as appending, and before any old file is emptied.
    for (bool newFile : {false, true}) {
        SCOPED_TRACE(newFile ? "new file" : "append");
        try {
            Sweep(Params(dir, base, newFile, 10));
            ADD_FAILURE() << "the sweep wrote beside another writer";
        } catch (const SectorBusy& e) {
            EXPECT_STREQ(e.what(), "The sector is being written by another program");
        }
        EXPECT_EQ(Files(base), before);
        EXPECT_EQ(Bytes(base + ".nam"), header);
    }
}
