// polisium's texts and its command line.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "generated_sector.h"
#include "polisium/history/command_line.h"
#include "polisium/history/model.h"

using namespace polisium;

TEST(Model, SectorBaseAndYears) {
    struct Case {
        std::string in, out;
    };
    // Only a .sun ending is cut, in either case. A name that is merely sun has no such ending, and
    // .pln stays because it is not the sector's own suffix.
    for (const Case& c : std::vector<Case>{{"data/orion.sun", "data/orion"},
                                           {"data/orion.SUN", "data/orion"},
                                           {"data/orion", "data/orion"},
                                           {"data/sun", "data/sun"},
                                           {"data/orion.pln", "data/orion.pln"}}) {
        EXPECT_EQ(SectorBaseOf(c.in), c.out) << c.in;
    }
    EXPECT_EQ(YearText(-1250), "1250 years ago");
    EXPECT_EQ(YearText(0), "the present");
    EXPECT_EQ(SummaryLine({12, 140, 9, 8, 0.423}), "12 races, 140 colonies, 9 contacts, 8 empires, 0.42 s");
}

// The rows of a turn come from that turn's state: the map's territories count its colonies,
// the empire rows add up to them, the contacts are those met by then.
TEST(Model, RowsFollowTheTurn) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    const auto races = NativeRaces(base);
    ASSERT_GT(races.size(), 5u);
    EXPECT_EQ(races[0].race, 0);
    EXPECT_NE(races[0].home, "missing");
    const tharnex::History h = tharnex::build_history(base, {});
    const auto names = RaceNames(races, h.races);
    // The first, a middle and the last turn are compared, so rows built from the final state
    // whatever the turn would fail at the earlier ones.
    for (int turn : {0, h.turns / 2, h.turns}) {
        const auto held = tharnex::ColoniesAt(h, turn);
        EXPECT_EQ(TerritoryAt(h, turn).size(), held.size());
        int fromRows = 0;
        for (const EmpireRow& row : EmpireRows(h, turn, names)) fromRows += std::stoi(row.colonies);
        int owned = 0;
        // Independent colonies belong to no empire row, so they are left out of this sum although
        // the territories above count them.
        for (const ColonyRecord& c : held) owned += c.allegiance_id != ColonyRecord::kIndependent;
        EXPECT_EQ(fromRows, owned) << "turn " << turn;
        EXPECT_EQ(ContactRows(h, turn, names).size(), tharnex::ContactsAt(h, turn).size());
    }
    EXPECT_TRUE(ContactRows(h, 0, names).empty());
    EXPECT_EQ(TurnLabel(h, h.turns), "Turn " + std::to_string(h.turns) + " of " + std::to_string(h.turns) + ": 2300, the present");
    // With 50-year turns, two turns before the end reads 2300 - 100 = 2200 and 100 years before
    // the present.
    EXPECT_EQ(TurnLabel(h, h.turns - 2), "Turn " + std::to_string(h.turns - 2) + " of " + std::to_string(h.turns) + ": " +
                                             std::to_string(2300 - 2 * h.turn_years) + ", " +
                                             std::to_string(2 * h.turn_years) + " years before the present");
}

TEST(CommandLine, ParsesOptionsAndRefusesBadOnes) {
    TempDir dir;
    const std::string s = CopyGeneratedSector(dir);
    // The sector is passed with its .sun ending and must come back as the bare base name, checked
    // below.
    const CommandLine batch = ParseCommandLine({"--batch", "--seed", "5", "--turns", "12", "--turn-years", "100",
                                                "--pace", "1.5", "--aggression", "0", "--peaceful", "--force", s + ".sun"});
    ASSERT_EQ(batch.mode, CommandLine::Mode::Batch) << batch.stop.text;
    EXPECT_EQ(batch.options.seed, 5u);
    EXPECT_EQ(batch.options.turns, 12);
    EXPECT_EQ(batch.options.turn_years, 100);
    EXPECT_DOUBLE_EQ(batch.options.pace, 1.5);
    EXPECT_DOUBLE_EQ(batch.options.aggression, 0);
    EXPECT_TRUE(batch.options.peaceful);
    EXPECT_TRUE(batch.force);
    EXPECT_EQ(batch.sector, s);
    // Without --batch the window opens, whether or not a sector is named.
    EXPECT_EQ(ParseCommandLine({s}).mode, CommandLine::Mode::Window);
    EXPECT_EQ(ParseCommandLine({}).mode, CommandLine::Mode::Window);
    // In order: no sector, a seed that is no number, zero turns, a pace out of range, an option
    // without its value, an unknown option, two sectors, and a sector that does not exist.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--batch"}, {"--batch", "--seed", "x", s}, {"--batch", "--turns", "0", s},
             {"--batch", "--pace", "9", s}, {"--batch", "--seed"}, {"--frobnicate", s}, {s, s}, {"--batch", s + "-not"}}) {
        EXPECT_EQ(ParseCommandLine(bad).stop.kind, frame::Stop::Kind::Error) << bad.front();
    }
}

TEST(CommandLine, BatchBuildsWritesAndAsksForForceToReplace) {
    TempDir dir;
    const std::string base = CopyGeneratedSector(dir);
    std::ostringstream out, err;
    ASSERT_EQ(RunCommandLine(ParseCommandLine({"--batch", "--seed", "1", base + ".sun"}), out, err), 0) << err.str();
    // regex_match must cover the whole output, so an extra line or a missing newline fails as
    // well.
    EXPECT_TRUE(std::regex_match(out.str(), std::regex(R"(\d+ races, \d+ colonies, \d+ contacts, \d+ empires, \d+\.\d\d s\n)")))
        << out.str();
    const std::string written = SectorBytes(base);
    std::ostringstream out2, err2;
    // Seed 2 would give other colonies, so a write that slipped past the refusal would change the
    // bytes compared below.
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--batch", "--seed", "2", base}), out2, err2), 1);
    EXPECT_NE(err2.str().find("--force"), std::string::npos);
    EXPECT_EQ(SectorBytes(base), written);
    std::ostringstream out3, err3;
    // Forcing seed 1 over the files of the first run must reproduce them, so the snapshot still
    // holds.
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--batch", "--seed", "1", "--force", base}), out3, err3), 0);
    EXPECT_EQ(SectorBytes(base), written) << "the same seed writes the same files";
    std::ostringstream out4, err4;
    // A sector that cannot be found ends with status 2, apart from the 1 given for refusing to
    // replace a history.
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--batch", dir.file("nothing")}), out4, err4), 2);
    EXPECT_NE(err4.str().find("no sector"), std::string::npos) << err4.str();
}
