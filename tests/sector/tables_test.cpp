/*
 * Pins the texts and numbers that record codes are turned into for display. The checks sit mostly
 * at the ends of each range, where an off-by-one would show, and codes outside a range must give
 * an empty string, no value or the bare number, depending on the function.
 */
#include <gtest/gtest.h>

#include "sector/tables.h"

TEST(Tables, NamesPaddingAndBases) {
    // The trailing blanks are part of this table's entry; the short-name table has the same code
    // without them.
    EXPECT_EQ(NameOf(PlanetTypeNames, 19), "Ring         ");
    EXPECT_EQ(NameOf(PlanetTypeShortNames, 19), "Ring");
    EXPECT_EQ(NameOf(AtmosphereNames, 5), "Very thin");
    EXPECT_EQ(NameOf(WaterTypeNames, 3), "Ice ");
    EXPECT_EQ(NameOf(LimbNames, 0), "None");
    EXPECT_EQ(NameOf(TradeGoodsNames, 0), "None");
    EXPECT_EQ(NameOf(TradeGoodsNames, 18), "Uniques");
    EXPECT_EQ(NameOf(GovernmentNames, 1), "Anarchy");
    EXPECT_EQ(NameOf(AppearanceNames, 26), "Radial       ");
    EXPECT_EQ(NameOf(AbilityNames, 96), "Ultrasonic communication");
    EXPECT_EQ(NameOf(CharacteristicNames, 19), "Int. Lifeforms");
    EXPECT_EQ(NameOf(BodyCoverNames, 9), "Miscleanous");
    // Outside a table: no name, never a crash.
    for (int code : {-1, 0, 24, 255, 100000}) EXPECT_EQ(NameOf(PlanetTypeNames, code), "") << code;
    EXPECT_EQ(NameOf(LimbNames, 8), "");
    EXPECT_EQ(NameOf(TradeGoodsNames, -1), "");
}

TEST(Tables, StarText) {
    EXPECT_EQ(StarText(5, 2), "G2 V");
    EXPECT_EQ(StarText(12, 0), "M0 Ia");
    EXPECT_EQ(StarText(2, 7), "M7 III");
    // Types such as this have no spectral class, so the subclass 4 is dropped.
    EXPECT_EQ(StarText(15, 4), "Nebula");
    EXPECT_EQ(StarText(22, 0), "Space Rift");
    EXPECT_EQ(StarText(0, 3), "");
    EXPECT_EQ(StarText(23, 3), "");
}

TEST(Tables, BeltWidths) {
    // Codes 3 and 11 have a width, while their outer neighbours 0 and 12 have none.
    EXPECT_DOUBLE_EQ(*BeltWidth(3), 0.1);
    EXPECT_DOUBLE_EQ(*BeltWidth(11), 10.0);
    EXPECT_FALSE(BeltWidth(0));
    EXPECT_FALSE(BeltWidth(12));
}

TEST(Tables, PopulationCodes) {
    struct Case {
        int code;
        int64_t thousands;
        const char* text;
    };
    // Codes 9 and 10 both mean 100 thousand. Thousands are padded to three places, millions are
    // not.
    const Case cases[] = {{0, 10, " 10 thousands"},        {5, 60, " 60 thousands"},     {9, 100, "100 thousands"},
                          {10, 100, "100 thousands"},      {20, 1000, "1 millions"},     {23, 4000, "4 millions"},
                          {35, 60000, "60 millions"},      {45, 600000, "600 millions"}, {60, 10000000, "10000 millions"},
                          {61, 11000000, "11000 millions"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PopulationThousands(c.code), c.thousands) << c.code;
        EXPECT_EQ(PopulationText(c.code), c.text) << c.code;
    }
    EXPECT_FALSE(PopulationThousands(70));
    EXPECT_EQ(PopulationText(255), "");
}

TEST(Tables, DisplayBands) {
    EXPECT_EQ(LawText(5), "Moderate  [5]");
    // Outside the named bands the number stands alone. Inside them the label is padded to ten
    // characters, so the brackets line up.
    EXPECT_EQ(LawText(0), "0");
    EXPECT_EQ(LawText(10), "Extreme   [10]");
    EXPECT_EQ(StabilityText(1), "Revolt    [1]");
    EXPECT_EQ(CrimeText(9), "Very high [9]");
    EXPECT_EQ(CrimeText(11), "11");
    EXPECT_EQ(PsiBand(0), "");
    EXPECT_EQ(PsiBand(5), "None");
    // 5 and 6 lie on either side of a band limit.
    EXPECT_EQ(PsiBand(6), "Very Poor");
    EXPECT_EQ(PsiBand(20), "Excellent");
    EXPECT_EQ(PsiBand(21), "");
    EXPECT_EQ(FaithBand(0), " (N)");
    EXPECT_EQ(FaithBand(2), " (P)");
    EXPECT_EQ(FaithBand(7), " (G)");
    EXPECT_EQ(FaithBand(10), " (H)");
}

// Code 8 reads differently for hair, eyes and body.
TEST(Tables, ColourSubstitutions) {
    EXPECT_EQ(HairColourName(3), "Blonde");
    EXPECT_EQ(HairColourName(8), "Chestnut");
    EXPECT_EQ(EyeColourName(8), "Hazel");
    EXPECT_EQ(EyeColourName(3), "Yellow");
    EXPECT_EQ(BodyColourName(8), "Brown");
    EXPECT_EQ(BodyColourName(17), "");
}
