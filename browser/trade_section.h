#pragma once
// The trade section of the Planets and Colony pages, from the sector's stored trade.
#include <cstdint>
#include <string>
#include <vector>

// Lines for the colony's world (colony >= 0) or else for the planet's people.
std::vector<std::string> TradeSection(const std::string& base, int32_t colony, int32_t planet);
