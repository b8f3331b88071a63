/*
 * Turns one stored ship class into a headed list of name and value texts for a chosen rule set.
 * ShipStatBlock finds the rule set's row in kRuleSets and calls the function it points to, which
 * reads the record and formats its figures with the small helpers at the top. The functions hold
 * no state and leave the record as it is; they differ in labels, units and scales.
 */
#include "marchant/forces/stat_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "display/texts.h"
#include "marchant/forces/ship_design.h"
#include "sector/codes.h"

namespace marchant {
namespace {

constexpr double kLightYearsPerParsec = 3.26;

std::string N(double v) { return fmt::format("{}", std::lround(v)); }
// Scales before rounding, so jump 2 at 3.26 light years per parsec is 6.52 and shows as "7 ly". A
// class without a jump drive gets the none text with no unit.
std::string Jump(const ShipClassRecord& c, const char* none, double scale, const char* unit) {
    return c.jump == 0 ? none : fmt::format("{} {}", std::lround(c.jump * scale), unit);
}
int Clamp(double v, int lo, int hi) { return std::clamp(static_cast<int>(std::lround(v)), lo, hi); }

std::vector<Stat> Standard(const ShipClassRecord& c) {
    return {{"Hull", fmt::format("{} t", c.hull)}, {"Jump", Jump(c, "none", 1, "pc")},
            {"Thrust", fmt::format("{} g", c.thrust)}, {"Armour", N(c.armour)}, {"Batteries", N(c.weapons)},
            {"Crew", N(c.crew)}, {"Troops", N(c.troops)}, {"Cost", fmt::format("{:.1f} MCr", ClassCost(c))},
            {"Strength", N(c.strength)}};
}

// Toughness grades by armour, durability from the hull's volume.
std::vector<Stat> Alternity(const ShipClassRecord& c) {
    // Tested from the highest grade down, so armour 10 is Amazing, 9 is Good and 4 is Ordinary.
    const char* toughness = c.armour >= 10 ? "Amazing" : c.armour >= 5 ? "Good" : "Ordinary";
    // Durability follows the cube root: 1000 t gives 4 * 10 = 40, and eight times the hull only
    // doubles it.
    return {{"Hull", fmt::format("{} t", c.hull)}, {"Durability", N(4 * std::cbrt(c.hull))},
            {"Toughness", toughness}, {"Acceleration", fmt::format("{} Mpp", c.thrust)},
            {"FTL drive", Jump(c, "none", kLightYearsPerParsec, "ly")}, {"Weapons", N(c.weapons)},
            {"Crew", N(c.crew)}};
}

std::vector<Stat> Battlelords(const ShipClassRecord& c) {
    // The floor of 1 keeps a hull under 5 t from rounding to no hull points.
    return {{"Hull points", N(std::max(1.0, c.hull / 10.0))}, {"Armor value", N(c.armour * 10)},
            {"Speed", N(c.thrust)}, {"Weapon systems", N(c.weapons)},
            {"Hyperspace range", Jump(c, "none", kLightYearsPerParsec, "ly")}, {"Crew", N(c.crew)}};
}

// The size modifier grows by three for every tenfold of the hull, as the game's size table does.
std::vector<Stat> Gurps(const ShipClassRecord& c) {
    // A hull of 0 counts as 1 t, since the logarithm of zero is minus infinity. 200 t gives 3 *
    // 2.30 = 6.9, shown as +7; the lower bound of 0 keeps a minus from following the fixed plus
    // sign.
    return {{"SM", fmt::format("+{}", Clamp(3 * std::log10(std::max<uint32_t>(c.hull, 1)), 0, 30))},
            {"dST/HP", N(10 * std::cbrt(c.hull))}, {"dDR", N(c.armour * 5)}, {"Move", fmt::format("{}G", c.thrust)},
            {"FTL", Jump(c, "none", 1, "parsecs")}, {"Weapons", N(c.weapons)}, {"Occ.", N(c.crew)}};
}

std::vector<Stat> SpaceMaster(const ShipClassRecord& c) {
    // 1000 t gives class 6; a 1 t hull works out at 0 and is raised to 1.
    return {{"Hull class", N(Clamp(2 * std::log10(std::max<uint32_t>(c.hull, 1)), 1, 20))},
            {"Armour type", N(Clamp(c.armour + 1, 1, 20))}, {"Max acceleration", fmt::format("{} g", c.thrust)},
            {"Hyperdrive", Jump(c, "none", 1, "pc")}, {"Weapons", N(c.weapons)}, {"Crew", N(c.crew)}};
}

std::vector<Stat> Fuzion(const ShipClassRecord& c) {
    return {{"SDP", N(std::max(1.0, c.hull / 20.0))}, {"KD", N(c.armour * 3)}, {"Move", N(c.thrust * 5)},
            {"FTL", Jump(c, "none", 1, "pc")}, {"Weapons", N(c.weapons)}, {"Crew", N(c.crew)}};
}

struct RuleSetRow {
    uint8_t game_system;
    std::vector<Stat> (*stats)(const ShipClassRecord&);
};
// A new rule set needs its row here as well as its code: with kCount raised alone, the spare row
// would be zeroed and hold a null function.
constexpr std::array<RuleSetRow, game_system::kCount> kRuleSets = {{
    {game_system::kStandard, Standard},
    {game_system::kAlternity, Alternity},
    {game_system::kBattlelords, Battlelords},
    {game_system::kGurps, Gurps},
    {game_system::kSpaceMaster, SpaceMaster},
    {game_system::kFuzion, Fuzion},
}};

}  // namespace

ShipBlock ShipStatBlock(const ShipClassRecord& c, uint8_t gs) {
    for (const RuleSetRow& row : kRuleSets) {
        // Rows are matched by code and not by position, so their order is free.
        if (row.game_system != gs) continue;
        return {fmt::format("{} ship statistics", display::GameSystemTitle(gs)), row.stats(c)};
    }
    throw std::invalid_argument("unknown rule set " + std::to_string(gs));
}

}  // namespace marchant
