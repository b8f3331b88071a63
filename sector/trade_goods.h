#pragma once
// The goods of the trade model (polisium's trade, the trade file and everything that shows
// it): what worlds make and need. Not the export/import codes of a colony record.
#include <array>
#include <cstdint>
#include <string_view>

namespace trade_goods {

enum Good : uint8_t {
    kFood, kMetals, kRadioactives, kPrecious, kCrystals, kGems, kFuel, kIndustrial, kHiTech, kLuxuries,
    kLifeSupport,
};
inline constexpr int kCount = 11;

struct Row {
    Good good;
    std::string_view name;  // shown
    std::string_view key;   // queries and column names
};
inline constexpr std::array<Row, kCount> kGoods{{
    {kFood, "Food", "food"},
    {kMetals, "Metals", "metals"},
    {kRadioactives, "Radioactives", "radioactives"},
    {kPrecious, "Precious metals", "precious"},
    {kCrystals, "Crystals", "crystals"},
    {kGems, "Gems", "gems"},
    {kFuel, "Fuel", "fuel"},
    {kIndustrial, "Industrial goods", "industrial"},
    {kHiTech, "Hi-tech goods", "hitech"},
    {kLuxuries, "Luxuries", "luxuries"},
    {kLifeSupport, "Life support", "lifesupport"},
}};
static_assert([] {
    for (int g = 0; g < kCount; ++g)
        if (kGoods[static_cast<size_t>(g)].good != g) return false;
    return true;
}(), "kGoods rows in Good order");

// A good by its key or name (case, blanks and punctuation ignored; "crystal" is "crystals");
// -1 when there is none.
int GoodByKey(std::string_view text);

}  // namespace trade_goods
