#pragma once
// What worlds make and need: a short list of goods, each with the price that weighs a match of
// supply and demand in it. A new good is one row here and its rules in economy.cpp.
#include <array>
#include <cstdint>
#include <string_view>

namespace polisium::trade {

enum Good : uint8_t {
    kFood, kMetals, kRadioactives, kPrecious, kCrystals, kGems, kFuel, kIndustrial, kHiTech, kLuxuries,
    kLifeSupport,
};
inline constexpr int kGoodCount = 11;

struct GoodRow {
    Good good;
    std::string_view name;  // shown and exported
    std::string_view key;   // for queries and column names
    double price;           // weight of one full match of supply and demand
};

inline constexpr std::array<GoodRow, kGoodCount> kGoods{{
    {kFood, "Food", "food", 1.0},
    {kMetals, "Metals", "metals", 1.0},
    {kRadioactives, "Radioactives", "radioactives", 1.5},
    {kPrecious, "Precious metals", "precious", 2.5},
    {kCrystals, "Crystals", "crystals", 2.0},
    {kGems, "Gems", "gems", 3.0},
    {kFuel, "Fuel", "fuel", 0.8},
    {kIndustrial, "Industrial goods", "industrial", 1.5},
    {kHiTech, "Hi-tech goods", "hitech", 3.0},
    {kLuxuries, "Luxuries", "luxuries", 2.0},
    {kLifeSupport, "Life support", "lifesupport", 2.0},
}};
static_assert([] {
    for (int g = 0; g < kGoodCount; ++g)
        if (kGoods[static_cast<size_t>(g)].good != g) return false;
    return true;
}(), "kGoods rows in Good order");

// Shares of a world's capacity (makes) or of its wants (needs), 0..1 per good.
using Shares = std::array<float, kGoodCount>;

// A good by its key or name, case-insensitive; -1 when there is none.
int GoodByKey(std::string_view text);

}  // namespace polisium::trade
