#include "common/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/errors.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void Put(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

int Temporaries(const TempDir& dir) {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) n += e.path().string().find(".saving-") != std::string::npos;
    return n;
}

// What stands at the output's name, and what each policy makes of it: a link is replaced (its
// target never written, never created), a taken name refused without --force.
TEST(OutputFile, LinksAtTheNameAreReplacedNeverWrittenThrough) {
    struct Case {
        const char* what;
        bool dangling;
        Existing existing;
        bool refused;
    };
    for (const Case c : {Case{"a dangling link, no --force", true, Existing::Refuse, true},
                         Case{"a dangling link, --force", true, Existing::Replace, false},
                         Case{"a link to a file, no --force", false, Existing::Refuse, true},
                         Case{"a link to a file, --force", false, Existing::Replace, false}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string target = dir.file("elsewhere.log"), out = dir.file("out.log");
        if (!c.dangling) Put(target, "the user's own");
        fs::create_symlink(target, out);
        bool refused = false;
        try {
            WriteOutputFile(out, "the new log", c.existing);
        } catch (const IoError& e) {
            refused = true;
            EXPECT_NE(std::string(e.what()).find("out.log"), std::string::npos) << e.what();
        }
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(fs::exists(target), !c.dangling) << "the link's target is never created";
        if (!c.dangling) EXPECT_EQ(Slurp(target), "the user's own");
        EXPECT_EQ(fs::is_symlink(out), c.refused);
        if (!c.refused) EXPECT_EQ(Slurp(out), "the new log");
        EXPECT_EQ(Temporaries(dir), 0);
    }
}

int gFailAt = -1, gCalls = 0, gErrno = ENOSPC;
int Fail(const char*, const std::string&) { return gCalls++ == gFailAt ? gErrno : 0; }

// Any call failing (a full disk at the write, a failed flush or rename) leaves the old output
// byte for byte and no temporary.
TEST(OutputFile, AFailureAnywhereKeepsTheOldOutput) {
    for (const int e : {ENOSPC, EIO, EXDEV}) {
        for (int at = 0; at < 5; ++at) {
            TempDir dir;
            const std::string out = dir.file("report.log");
            Put(out, "last week's report");
            gFailAt = at, gCalls = 0, gErrno = e;
            SetFaultHook(&Fail);
            bool failed = false;
            try {
                WriteOutputFile(out, std::string(100000, 'x'));
            } catch (const IoError&) {
                failed = true;
            }
            SetFaultHook(nullptr);
            EXPECT_EQ(Slurp(out), failed ? "last week's report" : std::string(100000, 'x')) << e << " at " << at;
            EXPECT_EQ(Temporaries(dir), 0);
        }
    }
}

// Without --force an output that appears while ours is written is not replaced.
TEST(OutputFile, ANameTakenMeanwhileIsNotReplaced) {
    TempDir dir;
    const std::string a = dir.file("a.map"), b = dir.file("a.svg");
    OutputFile map(a, Existing::Refuse), chart(b, Existing::Refuse);
    map.write("ours");
    chart.write("ours");
    Put(b, "another program's");
    EXPECT_THROW(CommitOutputs({&map, &chart}), IoError);
    EXPECT_FALSE(fs::exists(a)) << "a refused set puts none of its files in place";
    EXPECT_EQ(Slurp(b), "another program's");
}

// A device at the name is written into, never replaced by a file.
TEST(OutputFile, ADeviceIsWrittenAsAStream) {
    WriteOutputFile("/dev/null", "into nothing", Existing::Refuse);
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// Stopped by SIGTERM while an output is being written: its temporary goes with the program.
TEST(OutputFile, ATerminatedProgramLeavesNoTemporary) {
    TempDir dir;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        OutputFile out(dir.file("export.csv"));
        out.write("half of it");
        ::raise(SIGTERM);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

}  // namespace
