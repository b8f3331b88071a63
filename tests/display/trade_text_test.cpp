// A world's trade section: the goods worth naming, its figures, partners and lanes; the world
// found by its colony or its planet.
#include <gtest/gtest.h>

#include "display/trade_text.h"

TEST(TradeText, AWorldsSectionNamesItsGoodsPartnersAndLanes) {
    TradeFile t;
    TradeWorldRecord a, b;
    a.colony = 7, a.world_kind = 1, a.world_id = 12, a.system = 4, a.production = 1234.4f;
    a.makes[trade_goods::kFood] = 255, a.makes[trade_goods::kGems] = 128, a.makes[trade_goods::kFuel] = 20;
    a.needs[trade_goods::kHiTech] = 255;
    a.exports = 12345, a.imports = 500, a.partner_count = 1, a.partners[0] = {1, 12845};
    b.colony = -1, b.world_kind = 2, b.world_id = 3, b.system = 9;
    t.worlds = {a, b};
    t.lanes = {{4, 9, 12845, lane_kind::kMinor}, {1, 4, 300000, lane_kind::kMain}, {1, 2, 5, lane_kind::kTrace}};
    EXPECT_EQ(display::TradeWorldOfColony(t, 7), 0u);
    EXPECT_EQ(display::TradeWorldOfPlanet(t, 12), 0u);
    EXPECT_FALSE(display::TradeWorldOfPlanet(t, 3).has_value()) << "world 3 is a moon";
    EXPECT_FALSE(display::TradeWorldOfColony(t, -2).has_value());
    const std::vector<std::string> expected = {
        "Makes: Food 100 %, Gems 50 %",  // fuel at 8 % is not worth naming
        "Needs: Hi-tech goods 100 %",
        "Production: 1,234 MCr a year",
        "Exports: 12.3 MCr, imports: 0.5 MCr a year",
        "Partners: 1",
        "  moon 3 (system 9): 12.8 MCr",
        "Lanes through system 4: 1 main, 0 major, 1 minor",
    };
    EXPECT_EQ(display::TradeLines(t, 0), expected);
    EXPECT_TRUE(display::TradeLines(t, 5).empty());
}
