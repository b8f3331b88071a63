/*
 * Checks the search by name over a sector written to disk, and the reading of a number in brackets
 * from a label. Names are stored in Windows-1252, while the search text and the results are UTF-8,
 * so the accent cases also cover the conversion between them.
 */
#include <gtest/gtest.h>

#include "browser/find.h"
#include "browser/navigation_links.h"
#include "fixture.h"

namespace {

TEST(FindTest, MatchesPartsOfNamesInAnyCaseAndAccentsOverTheFourFiles) {
    TempDir dir;
    const std::string base = dir.file("s");
    SmallSector s;
    s.systems[1].name = "Terra";
    s.planets[4].name = "terra nova";
    s.moons[0].name = "\xC9toile Terrible";  // Windows-1252 É
    s.races[0].name = "Terrans";
    s.planets[2].name = "M\xEBkfak";  // ë
    s.write(base);
    const auto found = FindByName(base, "TERR", 10);
    ASSERT_EQ(found.size(), 4u);
    // Names that start with the text first, each kind in file order, then the others.
    EXPECT_EQ(FoundText(found[0]), "System 1  Terra");
    EXPECT_EQ(FoundText(found[1]), "Planet 4  terra nova");
    EXPECT_EQ(FoundText(found[2]), "Race 0  Terrans");
    EXPECT_EQ(FoundText(found[3]), "Moon 0  \xC3\x89toile Terrible");
    // Accents fold both ways; the limit stops the scan; empty text finds nothing.
    for (const char* text : {"\xC3\xA9toile", "etoile", "ETOILE"}) EXPECT_EQ(FindByName(base, text, 10).size(), 1u) << text;
    for (const char* text : {"mekfak", "M\xC3\x8bKFAK", "m\xC3\xABkf"}) {
        const auto m = FindByName(base, text, 10);
        ASSERT_EQ(m.size(), 1u) << text;
        EXPECT_EQ(FoundText(m[0]), "Planet 2  M\xC3\xABkfak");
    }
    // Four names match, so a limit of 2 must cut the list.
    EXPECT_EQ(FindByName(base, "terr", 2).size(), 2u);
    EXPECT_TRUE(FindByName(base, "", 10).empty());
    // A euro sign and a snowman: text that is not empty but occurs in no name.
    EXPECT_TRUE(FindByName(base, "\xE2\x82\xAC\xE2\x98\x83", 10).empty());
}

// Spaces inside the brackets are accepted. Since 0 is a real number here, a missing or unfinished
// bracket gives -1.
TEST(FindTest, BracketedNumbers) {
    EXPECT_EQ(BracketedNumber("Rock [12]"), 12);
    EXPECT_EQ(BracketedNumber("Ice  [ 7 ]"), 7);
    EXPECT_EQ(BracketedNumber("Int. Lifeforms [0]"), 0);
    EXPECT_EQ(BracketedNumber("Colony"), -1);
    EXPECT_EQ(BracketedNumber("Rock ["), -1);
}

}  // namespace
