/*
 * Checks the text helpers that turn stored codes and figures into log wording, then the writer
 * that puts lines into a file. Most cases are small tables of input and exact expected text, so a
 * change of wording, rounding or byte encoding shows up here. The tests share no state: flag sets
 * are built afresh for each case, and the file test works in a directory of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "common/bits.h"
#include "common/errors.h"
#include "display/text_file.h"
#include "display/texts.h"
#include "tests/support/temp_dir.h"

using namespace display;

TEST(Texts, CodeNamesTrimAndNameTheUnknownOnce) {
    EXPECT_EQ(CodeName(PlanetTypeNames, planet::kTerran), "Terran");  // padded table, trimmed
    EXPECT_EQ(CodeName(WaterTypeNames, water::kIce), "Ice");
    EXPECT_EQ(CodeName(PlanetTypeNames, 0), "unknown (0)");
    // One past the last planet type, 24, must be caught like code 0 and not read beyond the table;
    // the text keeps the number.
    EXPECT_EQ(CodeName(PlanetTypeNames, planet::kTypeCount + 1), "unknown (24)");
    EXPECT_EQ(CodeName(LimbNames, 0), "None");  // a table from code 0
}

TEST(Texts, NumbersAndUnits) {
    EXPECT_EQ(Fixed(1.005, 1), "1.0");
    EXPECT_EQ(Fixed(-0.25, 2), "-0.25");
    // Infinity of either sign and NaN have no decimal form, so they come out as N/A whatever
    // number of digits is asked for.
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(Fixed(bad, 3), "N/A");
    }
    // The literal is split because C is a hex digit: written in one piece, the \xB0 escape would
    // swallow it.
    EXPECT_EQ(Celsius(-273), "-273 \xC2\xB0" "C");
    EXPECT_EQ(PressureText(899.99f), "899.990 atm");
    // The limit itself already counts as very high; only pressures below it are printed as
    // figures.
    EXPECT_EQ(PressureText(kCrushingPressure), "Very High");
}

TEST(Texts, WaterIsQualifiedOnlyUnderForeignAirWithSomeWater) {
    struct Case {
        int comp, pct;
        uint8_t flags;
        std::string_view expected;
    };
    // Under the carbon dioxide air one percent of water is enough for a qualification, and flag
    // 0x04 changes its wording. With no water, with nitrogen-oxygen air or with no air composition
    // the text stays empty, even when the flag is set.
    const Case cases[] = {
        {composition::kNitrogenOxygen, 50, 0, ""},
        {composition::kCarbonDioxide, 0, 0, ""},
        {composition::kCarbonDioxide, 1, 0, " of atmosphere related chemical mix"},
        {composition::kCarbonDioxide, 1, 0x04, " of tainted liquid water"},
        {composition::kNone, 50, 0x04, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WaterQualification(c.comp, c.pct, c.flags), c.expected) << c.comp;
}

TEST(Texts, BodyColouringAndPatternLadder) {
    using namespace body_feature;
    struct Case {
        std::vector<int> flags;
        std::string_view colouring, pattern;
    };
    // When several flags are set the result follows a fixed precedence, not the order of the list.
    // Multi color wins over two-tone and one color, and motted wins over stripes and spots, while
    // one color overrides every pattern tried here. Flags that describe neither colouring nor
    // pattern leave both texts empty.
    const Case cases[] = {
        {{}, "", ""},
        {{kTwoTone, kStriped}, "Two-tone", "Striped/Banded"},
        {{kMultiColor, kSpots}, "Multi color", "Spots"},
        {{kTwoTone, kMultiColor, kStriped, kSpots, kMotted}, "Multi color", "Randomly motted"},
        {{kOneColor, kTwoTone, kMotted}, "One color", "One color"},  // one colour has no pattern
        {{kOneColor, kMultiColor}, "Multi color", "One color"},
        {{kTail, kJellyBag}, "", ""},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 2> set{};
        for (int f : c.flags) SetFlag(set, f);
        EXPECT_EQ(BodyColouring(set), c.colouring) << c.flags.size();
        EXPECT_EQ(BodyPattern(set), c.pattern) << c.flags.size();
    }
}

TEST(Texts, ScalesAndUnitsAtTheirEdges) {
    // Two years (730 days) is the last period in days.
    EXPECT_EQ(PeriodText(1), "1 day");
    EXPECT_EQ(PeriodText(730), "730 days");
    EXPECT_EQ(PeriodText(731), "2.0 years");
    // The year is longer than 365 days here: 128017 / 365 would give 350.7, while 128017 / 365.25
    // is 350.49 and rounds to 350.5.
    EXPECT_EQ(PeriodText(128017), "350.5 years");
    EXPECT_EQ(EarthMasses(1.0), "1.000 Earth masses");
    EXPECT_EQ(EarthMasses(318.0), "318.0 Earth masses");
    EXPECT_EQ(EarthMasses(0.0000040), "0.0000040 Earth masses");  // a small moon is not 0.000
    EXPECT_EQ(EarthMasses(0.0), "0.000 Earth masses");
    // Density is passed in tenths of Earth's, so 10 reads as 1.0.
    EXPECT_EQ(DensityText(10), "1.0 \xC3\x97 Earth (5.5 g/cm\xC2\xB3)");
    EXPECT_EQ(Grouped(128017), "128,017");
    EXPECT_EQ(Grouped(-1000), "-1,000");
    EXPECT_EQ(Grouped(999), "999");
    EXPECT_EQ(ResourceText(0, 45), "45 of 82");
    EXPECT_EQ(ResourceText(4, 22), "22 of 22");
    // Resource 5 has no maximum to show, so the value stands alone.
    EXPECT_EQ(ResourceText(5, 3), "3");
}

TEST(Texts, SafeFileNames) {
    EXPECT_EQ(SafeFileName("System 12"), "System 12");
    EXPECT_EQ(SafeFileName("System log: System 0"), "System log- System 0");
    // Each forbidden character becomes its own dash, so the run of six gives six dashes and is not
    // collapsed.
    EXPECT_EQ(SafeFileName("a/b\\c*?\"<>|d"), "a-b-c------d");
    EXPECT_EQ(SafeFileName(" ..hidden. "), "hidden");
    EXPECT_EQ(SafeFileName("tab\there"), "tab-here");
    // Dots and blanks are stripped from both ends, which can leave nothing; a caller must be ready
    // for an empty name.
    EXPECT_EQ(SafeFileName(".."), "");
}

TEST(Texts, RuleSetsByCode) {
    // The help's list: every name, the last after "or".
    const std::string list = GameSystemList();
    EXPECT_TRUE(list.starts_with("Standard, Alternity, "));
    EXPECT_TRUE(list.ends_with(" or " + std::string(GameSystemName(game_system::kCount - 1))));
    for (std::string_view name : GameSystemNames) EXPECT_NE(list.find(name), std::string::npos) << name;
    EXPECT_EQ(GameSystemName(game_system::kStandard), "Standard");
    EXPECT_EQ(GameSystemName(game_system::kFuzion), "Fuzion");
    EXPECT_EQ(GameSystemName(-1), "");
    EXPECT_EQ(GameSystemName(game_system::kCount), "");
    // Log text spells the games as they do; the stored names stay for the lists.
    EXPECT_EQ(GameSystemTitle(game_system::kGurps), "GURPS");
    EXPECT_EQ(GameSystemName(game_system::kGurps), "Gurps");
    EXPECT_EQ(GameSystemTitle(game_system::kCount), "");
}

TEST(TextFile, WritesLinesAndNamesTheFileOnFailure) {
    TempDir dir;
    const std::string path = dir.file("report.txt");
    {
        TextFile out(path);
        out.line("first");
        out << "second" << " part";
        out.line();
        out.close();
    }
    // Read in binary mode, so the comparison sees the exact line-end bytes.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "first\nsecond part\n");
    try {
        TextFile missing(dir.file("no/such.txt"));
        FAIL() << "a file in a missing directory was created";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("such.txt"), std::string::npos) << e.what();
    }
}
