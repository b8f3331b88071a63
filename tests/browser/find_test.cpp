/*
 * Tests the name search over a sector's systems, planets, moons and races, and the reading of a
 * record number from a list line such as Rock [12].
 */
#include <gtest/gtest.h>

#include "browser/find.h"
#include "browser/navigation_links.h"
#include "fixture.h"

namespace {

TEST(FindTest, MatchesPartsOfNamesInAnyCaseOverTheFourFiles) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector s;
    s.systems[1].name = "Terra";
    s.planets[4].name = "terra nova";
    s.moons[0].name = "\xC9toile Terrible";  // Windows-1252 É
    s.races[0].name = "Terrans";
    s.write(base);
    // Hits come in file order, systems before planets, moons and races, and by index within a
    // file. Stored names are Windows-1252, while the search text and the result text are UTF-8.
    const auto found = FindByName(base, "TERR", 10);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(FoundText(found[0]), "System 1  Terra");
    EXPECT_EQ(FoundText(found[1]), "Planet 4  terra nova");
    EXPECT_EQ(FoundText(found[2]), "Moon 0  \xC3\x89toile Terrible");
    EXPECT_EQ(FoundText(found[3]), "Race 0  Terrans");
    // Accented capitals fold too; the limit stops the scan; empty text finds nothing.
    EXPECT_EQ(FindByName(base, "\xC3\xA9toile", 10).size(), 1u);
    EXPECT_EQ(FindByName(base, "terr", 2).size(), 2u);
    EXPECT_TRUE(FindByName(base, "", 10).empty());
    EXPECT_TRUE(FindByName(base, "\xE2\x82\xAC\xE2\x98\x83", 10).empty());  // no Windows-1252 form
}

// The result -1 means that the line has no number, because 0 is a valid record index. Blanks
// inside the brackets are skipped.
TEST(FindTest, BracketedNumbers) {
    EXPECT_EQ(BracketedNumber("Rock [12]"), 12);
    EXPECT_EQ(BracketedNumber("Ice  [ 7 ]"), 7);
    EXPECT_EQ(BracketedNumber("Int. Lifeforms [0]"), 0);
    EXPECT_EQ(BracketedNumber("Colony"), -1);
    EXPECT_EQ(BracketedNumber("Rock ["), -1);
}

}  // namespace
