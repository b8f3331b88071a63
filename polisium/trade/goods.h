#pragma once
// The price that weighs a match of supply and demand in each good.
#include <array>

#include "sector/trade_goods.h"

namespace polisium::trade {

using namespace trade_goods;
inline constexpr int kGoodCount = trade_goods::kCount;

inline constexpr std::array<double, kGoodCount> kPrices = {
    1.0,  // Food
    1.0,  // Metals
    1.5,  // Radioactives
    2.5,  // Precious metals
    2.0,  // Crystals
    3.0,  // Gems
    0.8,  // Fuel
    1.5,  // Industrial goods
    3.0,  // Hi-tech goods
    2.0,  // Luxuries
    2.0,  // Life support
};

// Shares of a world's capacity (makes) or of its wants (needs), 0..1 per good.
using Shares = std::array<float, kGoodCount>;

}  // namespace polisium::trade
