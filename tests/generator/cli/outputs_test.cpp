// vandor-cli's subcommands as a script runs them: each output lands in its file, a failure
// says what went wrong with the documented status, and nothing is replaced without --force.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "tests/tharnex/fixture.h"

namespace {

// The code stays -1 until a run fills it in, a value no exit status can have.
struct CliRun {
    int code = -1;
    std::string out, err;
};

// Runs the program through the shell and waits for it, so both capture files are complete when
// they are read. Each call overwrites them. Arguments go in unquoted, so a case must quote blanks
// or special characters itself. A death by signal is reported the shell's way, as 128 plus the
// signal number: an abort, signal 6, gives 134 and can't pass for a documented status.
CliRun Cli(const TempDir& dir, const std::string& args) {
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    const int status = std::system((std::string(VANDOR_CLI) + " " + args + " >" + out + " 2>" + err).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadText(out), ReadText(err)};
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(CliOutputs, EachSubcommandWritesItsOutput) {
    TempDir dir;
    Sector s = SmallSector(dir);
    ColonyRecord colony;
    colony.world_id = 3;
    colony.population = 20;
    colony.colony_type = 1;
    colony.starport = 1;
    s.colonies = {colony};
    // With empires in the sector, the check that the --no-empires map lacks their section means
    // something. All changes must come before write(), since the program sees only the files.
    s.empires.resize(2);
    s.write();
    struct Case {
        std::string args;
        std::string file;
        std::string expected;
    };
    // The cases also vary how things are spelled: the sector with or without .sun, rule sets in
    // any case, and a report's output with or without .map. The chart is written beside the report
    // under the same stem, so chart.map brings chart.svg. All cases share one directory, so each
    // needs an output name of its own or it would be refused.
    const Case cases[] = {
        {"log --system 0 " + s.base + " " + dir.file("sol.log"), "sol.log", "Terra \"Prime\" <b>"},
        {"log --html --rule-set gurps " + s.base + ".sun " + dir.file("sol.html"), "sol.html", "<!DOCTYPE html>"},
        {"alien-log --race 1 --rule-set FUZION " + s.base + " " + dir.file("ulli.log"), "ulli.log", "Ulli"},
        {"report --no-empires " + s.base + " " + dir.file("rim"), "rim.map", "Alien races\n"},
        {"report " + s.base + " " + dir.file("chart.map"), "chart.svg", "</svg>"},
        {"colonies-report --race 0 " + s.base + " " + dir.file("colonies"), "colonies.log", "Systems controlled: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = Cli(dir, c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(Contains(ReadText(dir.file(c.file)), c.expected));
    }
    EXPECT_FALSE(Contains(ReadText(dir.file("rim.map")), "\nEmpires\n"));
}

TEST(CliOutputs, NothingIsReplacedWithoutForce) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    const std::string log = dir.file("sol.log");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program starts.
    std::ofstream(log) << "keep me";
    CliRun r = Cli(dir, "log " + s.base + " " + log);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "already exists; --force replaces it"));
    EXPECT_EQ(ReadText(log), "keep me");
    // The chart counts as an output of the report, as the report itself does.
    std::ofstream(dir.file("rim.svg")) << "keep me";
    r = Cli(dir, "report " + s.base + " " + dir.file("rim"));
    EXPECT_EQ(r.code, 1);
    // Only the chart's name was taken, yet the report must not appear either: the pair is written
    // together or not at all.
    EXPECT_FALSE(std::filesystem::exists(dir.file("rim.map")));

    EXPECT_EQ(Cli(dir, "log --force " + s.base + " " + log).code, 0);
    EXPECT_TRUE(Contains(ReadText(log), "Sol<&>"));
}

TEST(CliOutputs, MergeAppendsTheSecondSector) {
    TempDir dir;
    Sector main = SmallSector(dir);
    main.write();
    Sector add = SmallSector(dir);
    // The base names the files that write() creates, so it must change first to keep the two
    // sectors apart.
    add.base = dir.file("other");
    add.write();
    const CliRun r = Cli(dir, "merge " + main.base + " " + add.base + ".sun");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto systems = ReadAll<SystemRecord>(main.base + ".sun");
    // Four systems from each sector; index 4 is therefore the first appended one. The assertion
    // stops the test before a short list is indexed.
    ASSERT_EQ(systems.size(), 8u);
    EXPECT_EQ(systems[4].first_planet[0], 7);  // shifted past the main sector's planets
    // A sector can't be merged into itself.
    EXPECT_EQ(Cli(dir, "merge " + main.base + " " + main.base).code, 1);
}

TEST(CliOutputs, FailuresAndBadArguments) {
    TempDir dir;
    const Sector s = SmallSector(dir);
    s.write();
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    // Status 2 stands for a command line that can't be used, a missing sector included. Status 1
    // stands for a request that fails later, such as a system or race the sector doesn't hold, or
    // an output that can't be created.
    const Case cases[] = {
        {"log " + dir.file("none") + " " + dir.file("a.log"), 2, "there is no sector"},
        {"log --system 9 " + s.base + " " + dir.file("b.log"), 1, "9"},
        {"alien-log --race 7 " + s.base + " " + dir.file("c.log"), 1, "Race 7"},
        {"log " + s.base + " " + dir.file("none") + "/d.log", 1, "d.log"},
        {"log --rule-set Traveller " + s.base + " " + dir.file("e.log"), 2, "unknown rule set \"Traveller\""},
        {"log --system -1 " + s.base + " " + dir.file("f.log"), 2, "--system"},
        {"alien-log --race 70000 " + s.base + " " + dir.file("g.log"), 2, "--race"},
        {"log " + s.base, 2, "OUTPUT"},
        {"--size 5 log " + s.base + " " + dir.file("h.log"), 2, "--size"},
        {"merge " + s.base, 2, "ADD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = Cli(dir, c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // d.log is not in the list because its directory doesn't exist.
    for (const char* name : {"a.log", "b.log", "c.log", "e.log", "f.log", "g.log", "h.log"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    }
}
