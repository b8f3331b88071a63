// vandor-cli as a user runs it: exit codes, messages, the summary line, and bad input that
// must end in a clear error rather than a crash or a half-written sector.
#ifdef VANDOR_CLI
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "sector_check.h"

using namespace testing_support;

namespace {

struct CliRun {
    int code = -1;
    std::string out, err;
};

// Turns a wait status into the number a shell would report: a normal exit keeps its code, a signal
// gives 128 plus its number, so SIGTERM (15) becomes 143.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Both streams are captured in fixed files in the test's directory, which the next run overwrites;
// the texts are therefore copied into the result at once. The arguments pass through the shell, so
// quotes and redirections in them take effect.
CliRun RunCli(const TempDir& dir, const std::string& args) {
    const std::string out = (dir.path() / "stdout.txt").string();
    const std::string err = (dir.path() / "stderr.txt").string();
    const std::string command = std::string(VANDOR_CLI) + " " + args + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    CliRun r;
    r.code = ExitCode(status);
    r.out = Bytes(out);
    r.err = Bytes(err);
    return r;
}

// Writes the settings file and returns the option that selects it, so a run takes its settings
// from the test. The result starts with a blank but doesn't end with one; callers add their own
// before the next argument. There is one file per directory, and a second call replaces its text,
// so a run must finish before the next call.
std::string Ini(const TempDir& dir, const std::string& text = "") {
    const fs::path path = dir.path() / "vandor.ini";
    std::ofstream(path) << text;
    return " --ini " + path.string();
}

}  // namespace

TEST(Cli, BadArgumentsExitTwoWithAMessageAndWriteNothing) {
    TempDir dir;
    const std::string base = dir.base();
    const std::string ini = Ini(dir);
    struct Case {
        std::string args;
        std::string message;
    };
    // The limits are tried just past their edge: size 201 where 200 is the largest, and a name of
    // 51 characters where 50 fit. A bad --origin is reported under --at, as both set the same
    // value. With two bases the message names the surplus one.
    const Case cases[] = {
        {"--size 201 " + base, "Size should be inferior to 201"},
        {"--size 0 " + base, "Size should be superior to 1"},
        {"--size abc " + base, "--size"},
        {"--density 101 " + base, "--density"},
        {"--max-spatial-age 100 " + base, "--max-spatial-age"},
        {"--at 1,2 " + base, "--at"},
        {"--origin 1,x,3 " + base, "--at"},
        {"--name " + std::string(51, 'n') + " " + base, "at most 50 characters"},
        {"--name 'a\x01b' " + base, "cannot store"},
        {"--seed -4 " + base, "--seed"},
        {"--ini " + (dir.path() / "none.ini").string() + " " + base, "--ini"},
        {"--settings " + (dir.path() / "none.ini").string() + " " + base, "--settings"},
        {"--bogus " + base, "--bogus"},
        {"", "BASE"},
        {base + " " + base, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A case that tests --ini brings its own option; the others get the valid settings file in
        // front, so that only the argument under test can be at fault.
        const CliRun r = RunCli(dir, (c.args.find("--ini") == std::string::npos ? ini + " " : "") + c.args);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        // Arguments are checked before any sector file is created.
        EXPECT_FALSE(SectorExists(base));
    }
}

TEST(Cli, SweepPrintsOneSummaryLineThatMatchesTheFiles) {
    TempDir dir;
    // The origin is joined with an equals sign because its value starts with a minus and could
    // otherwise be taken for an option.
    const CliRun r = RunCli(dir, "--quiet --size 6 --density 40 --seed 3 --name Rim --origin=-3,4,5" + Ini(dir) + " " +
                                  dir.base());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << "--quiet: " << r.err;
    std::smatch m;
    // The pattern is anchored at both ends, so one extra line or progress text on standard output
    // fails it. Only the seconds vary from run to run and are matched by shape alone.
    const std::regex line(
        R"(^systems: (\d+), planets: (\d+), moons: (\d+), races: (\d+), cells: (\d+), seconds: \d+\.\d\d, seed: 3\n$)");
    // The matches point into r.out, so r must live as long as m is used.
    ASSERT_TRUE(std::regex_match(r.out, m, line)) << r.out;
    const RecordCounts counts = CountRecords(dir.base());
    EXPECT_EQ(std::stoll(m[1]), counts.systems);
    EXPECT_EQ(std::stoll(m[2]), counts.planets);
    EXPECT_EQ(std::stoll(m[3]), counts.moons);
    EXPECT_EQ(std::stoll(m[4]), counts.aliens);
    // The sweep covers a cube: 6 x 6 x 6 = 216 cells, counted whether or not they hold a system.
    EXPECT_EQ(std::stoll(m[5]), 216);
    EXPECT_EQ(ReadSectorHeader(dir.base())->sector_name, "Rim");
    const Sector s = ReadSector(dir.base());
    ExpectSectorInvariants(s);
    ASSERT_FALSE(s.systems.empty());
    // The origin is the lowest corner of the cube, so no coordinate may fall below it.
    EXPECT_GE(s.systems.front().x, -3);
    EXPECT_GE(s.systems.front().z, 5);
    for (const auto& system : s.systems) EXPECT_TRUE(system.name.empty()) << "names are off by default";

    const CliRun named = RunCli(dir, "--quiet --size 6 --density 40 --seed 3 --names" + Ini(dir) + " " + dir.base("named"));
    ASSERT_EQ(named.code, 0) << named.err;
    const Sector n = ReadSector(dir.base("named"));
    // The same seed must give as many systems with names as without.
    ASSERT_EQ(n.systems.size(), s.systems.size());
    for (const auto& system : n.systems) EXPECT_FALSE(system.name.empty());
}

TEST(Cli, UnusableDirectoryExitsOneAndCreatesNothing) {
    TempDir dir;
    std::ofstream(dir.path() / "plainfile") << "x";
    // One parent directory doesn't exist, the other is an ordinary file; neither can hold a
    // sector, and the message must name the parent.
    for (const fs::path& base : {dir.path() / "missing" / "s", dir.path() / "plainfile" / "s"}) {
        SCOPED_TRACE(base.string());
        const CliRun r = RunCli(dir, "--quiet --size 3 --density 100" + Ini(dir) + " " + base.string());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(base.parent_path().string()), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // A missing directory is reported, not created.
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST(Cli, SettingsProblems) {
    TempDir dir;
    // Values that are not numbers read as their defaults; a weight out of range is an error.
    const CliRun garbage = RunCli(dir, "--quiet --size 3 --density 100" +
                                        Ini(dir, "[Stellar Probabilities]\nG_V=abc\n\x01\xff=\n") + " " + dir.base());
    EXPECT_EQ(garbage.code, 0) << garbage.err;
    const CliRun broken = RunCli(dir, "--quiet --size 3 --density 100" + Ini(dir, "[Alien Probabilities]\nMisc=300\n") +
                                       " " + dir.base("b"));
    // Status 1, not 2: the command line is sound and the fault lies in the contents of the
    // settings file. The separate base "b" keeps the sector of the first run from hiding a
    // half-written one.
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.err.find("Misc"), std::string::npos) << broken.err;
    EXPECT_FALSE(SectorExists(dir.base("b")));
}

TEST(Cli, AppendOntoADamagedSector) {
    TempDir dir;
    const std::string ini = Ini(dir);
    ASSERT_EQ(RunCli(dir, "--quiet --size 3 --density 100 --seed 1" + ini + " " + dir.base()).code, 0);
    // A torn last planet record and a lost header.
    fs::resize_file(dir.base() + ".pln", fs::file_size(dir.base() + ".pln") - 30);
    fs::remove(dir.base() + ".nam");
    // Counted after the damage, so the comparisons below start from what is left and not from what
    // was generated.
    const RecordCounts before = CountRecords(dir.base());

    const CliRun r = RunCli(dir, "--quiet --append --size 2 --density 100 --seed 2 --name Mended" + ini + " " + dir.base());
    ASSERT_EQ(r.code, 0) << r.err;
    const RecordCounts after = CountRecords(dir.base());
    // Size 2 at full density fills each of the 2 x 2 x 2 cells, which makes 8 new systems.
    EXPECT_EQ(after.systems, before.systems + 8);
    EXPECT_EQ(fs::file_size(dir.base() + ".pln") % PlanetRecord::kSize, 0u) << "appends start on a record boundary";
    EXPECT_EQ(ReadSectorHeader(dir.base())->sector_name, "Mended");
    // The new systems link only to records of their own.
    const Sector s = ReadSector(dir.base());
    // Appended systems follow the old ones, so the first new one is at index before.systems. A
    // first planet below before.planets would tie a new system to an old planet.
    for (size_t n = static_cast<size_t>(before.systems); n < s.systems.size(); ++n) {
        EXPECT_GE(s.systems[n].first_planet[0], before.planets);
    }
}
TEST(Cli, AnAppendThatCannotWriteSaysSo) {
    TempDir dir;
    const std::string ini = Ini(dir);
    ASSERT_EQ(RunCli(dir, "--quiet --size 3 --density 100 --seed 1" + ini + " " + dir.base()).code, 0);
    const std::string before = Bytes(dir.base() + ".sun") + Bytes(dir.base() + ".pln");
    fs::remove(dir.base() + ".aln");
    fs::create_directory(dir.base() + ".aln");  // root writes read-only files; not a directory
    const CliRun r = RunCli(dir, "--quiet --append --size 2 --density 100 --seed 2" + ini + " " + dir.base());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Cannot append to the sector \"" + dir.base() + ".aln\""), std::string::npos) << r.err;
    // The race file is the one that fails, yet the systems and planets must be untouched too: all
    // files have to be usable before any is extended.
    EXPECT_EQ(Bytes(dir.base() + ".sun") + Bytes(dir.base() + ".pln"), before);
}

TEST(Cli, ClosedOrFullStandardStreamsNeverReachTheSector) {
    TempDir dir;
    const std::string ini = Ini(dir);
    // The fixed seed makes every run produce the same bytes, so the quiet run serves as the
    // reference for the rest.
    const std::string args = " --progress --size 24 --density 30 --seed 9" + ini + " ";
    ASSERT_EQ(RunCli(dir, "--quiet" + args + dir.base("ref")).code, 0);
    struct Case {
        const char* name;
        const char* redirections;  // with the progress bar standard error is written to all along
        int code;
    };
    // Closing a standard stream frees its descriptor number, and the next file opened gets the
    // lowest free one. Without care a sector file could become descriptor 1 or 2 and receive the
    // progress bar or the summary. Writes to /dev/full fail as on a full disk; lost progress
    // output is tolerated, a lost summary is not.
    const Case cases[] = {
        {"closed_err", ">/dev/null 2>&-", 0},
        {"closed_out_err", ">&- 2>&-", 0},
        {"closed_in", "</dev/null <&- >/dev/null 2>/dev/null", 0},
        {"full_err", ">/dev/null 2>/dev/full", 0},
        {"full_out", ">/dev/full 2>/dev/null", 1},  // the summary line was lost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = dir.base(c.name);
        // RunCli is not used here because it adds redirections of its own, which would override
        // those of the case.
        const std::string command = std::string(VANDOR_CLI) + args + base + " " + c.redirections;
        EXPECT_EQ(ExitCode(std::system(command.c_str())), c.code);
        for (const char* extension : {".sun", ".pln", ".mon", ".aln", ".nam"}) {
            // Compared as a plain truth value, so a failure names the extension and doesn't print
            // whole binary files. Even the run that exits with 1 must leave a complete sector.
            EXPECT_TRUE(Bytes(base + extension) == Bytes(dir.base("ref") + extension)) << extension << " differs";
        }
    }
}

TEST(Cli, AnExistingSectorIsReplacedOnlyWithForce) {
    TempDir dir;
    const std::string ini = Ini(dir);
    const std::string base = dir.base();
    ASSERT_EQ(RunCli(dir, "--quiet --size 4 --density 50 --seed 1" + ini + " " + base).code, 0);
    std::ofstream(base + ".cmt") << "campaign notes\r\n";
    const std::string systems = Bytes(base + ".sun");

    // A different seed, so an overwritten sector would show in the comparison of the system file.
    const CliRun refused = RunCli(dir, "--quiet --size 4 --density 50 --seed 2" + ini + " " + base);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("already exists"), std::string::npos) << refused.err;
    EXPECT_TRUE(Bytes(base + ".sun") == systems);
    EXPECT_EQ(Bytes(base + ".cmt"), "campaign notes\r\n");

    // --force replaces it; a .sun file given as BASE names the same sector.
    ASSERT_EQ(RunCli(dir, "--quiet --force --size 4 --density 50 --seed 2" + ini + " " + base + ".sun").code, 0);
    ASSERT_EQ(RunCli(dir, "--quiet --size 4 --density 50 --seed 2" + ini + " " + dir.base("fresh")).code, 0);
    // The replaced sector must equal one made afresh with the same seed, with nothing left of the
    // old one.
    EXPECT_TRUE(Bytes(base + ".sun") == Bytes(dir.base("fresh") + ".sun"));
    // The notes belonged to the old sector and go with it.
    EXPECT_EQ(Bytes(base + ".cmt"), "");
    // The extension is taken off the base before the file names are built.
    EXPECT_FALSE(fs::exists(base + ".sun.sun"));
}

TEST(Cli, SigtermEndsAfterAWholeSystem) {
    TempDir dir;
    // The sector is large enough that half a second doesn't finish it. With --preserve-status
    // timeout passes on the program's own status instead of its usual 124, so 128 + 15 = 143 shows
    // the signal was the cause; a run that ended early would give 0.
    const std::string command = "timeout --preserve-status -s TERM 0.5 " + std::string(VANDOR_CLI) +
                                " --quiet --size 200 --density 8" + Ini(dir) + " " + dir.base() + " >/dev/null 2>&1";
    EXPECT_EQ(ExitCode(std::system(command.c_str())), 143);
    // The files must hold together at the point of the stop, with no system pointing to records
    // that were never written.
    ExpectSectorInvariants(ReadSector(dir.base()));
}
#endif
