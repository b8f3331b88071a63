/*
 * Designs a race's ship classes, at most one for each row of the role table. DesignClasses turns
 * the race's tech, body and temper into factors, then sizes each role's hull, passes over those
 * the race cannot build, and derives the fittings, crew, cost and strength in turn. Names and
 * sizes come from the caller's generator, so the same inputs and generator state give the same
 * classes.
 */
#include "marchant/forces/ship_design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "common/checked.h"
#include "sector/codes.h"

namespace marchant {
namespace {

// The order of the rows is the order of the random draws in DesignClasses; moving or adding a row
// changes the sizes and names of those after it.
constexpr std::array<RoleRow, ship_role::kCount> kRoles = {{
    {ship_role::kScout, "Scout", 100, true, 0.5, 0, 4},
    {ship_role::kEscort, "Escort", 400, true, 1.2, 1, 20},
    {ship_role::kDestroyer, "Destroyer", 2000, true, 1.4, 2, 22},
    {ship_role::kCruiser, "Cruiser", 10000, true, 1.4, 3, 18},
    {ship_role::kBattleship, "Battleship", 50000, true, 1.6, 4, 14},
    {ship_role::kDreadnought, "Dreadnought", 200000, true, 1.8, 5, 8},
    {ship_role::kTransport, "Transport", 2000, true, 0.2, 0, 8},
    {ship_role::kDefenceBoat, "Defence boat", 300, false, 1.6, 2, 0},
}};
static_assert(kRoles.size() == ship_role::kCount);

constexpr double kWaterHull = 1.25;     // a flooded hull carries the same fittings in more tons
constexpr float kHighGravity = 1.5f;    // a crew from a heavier world stands one g more
constexpr float kLowGravity = 0.6f;     // and from a lighter one, one g less
constexpr double kTypicalSize = 170.0;  // cm: the body a crew's quarters are drawn for

}  // namespace

const RoleRow& Role(uint8_t role) {
    for (const RoleRow& r : kRoles) {
        if (r.role == role) return r;
    }
    throw std::invalid_argument("unknown ship role " + std::to_string(role));
}

const char* RoleName(uint8_t role) {
    for (const RoleRow& r : kRoles) {
        if (r.role == role) return r.name;
    }
    return "unknown";
}

uint16_t ClassStrength(const ShipClassRecord& c) {
    // With 100 weapons, tech 10, armour 5, a 10,000 t hull and thrust 6 this is 300 + 25 + 3 =
    // 328.
    const double v = c.weapons * (1.0 + c.tech / 5.0) + c.armour * (c.hull / 2000.0) + c.thrust * 0.5;
    return static_cast<uint16_t>(std::clamp(std::lround(v), 1L, 65535L));
}

names::Language ForcesLanguage(uint16_t race, const std::string& raceName) {
    uint64_t h = 1469598103934665603ull;
    // The unsigned product wraps, which is well defined, so a given race number and name always
    // lead to the same seed.
    for (unsigned char ch : raceName) h = (h ^ ch) * 1099511628211ull;
    return names::DrawLanguage(names::Seed(0x6d61726368616e74ull, race, h));
}

std::vector<ShipClassRecord> DesignClasses(const DesignInputs& in, const names::Language& lang, names::NameRng& rng) {
    std::vector<ShipClassRecord> out;
    const AlienRecord& race = in.race;
    const bool aquatic = race.environment == environment::kAquatic;
    const bool highG = in.home_gravity >= kHighGravity;
    const bool lowG = in.home_gravity < kLowGravity;
    const double roomy = std::clamp(race.size / kTypicalSize, 0.5, 2.0);
    const double gunnery = 0.8 + race.militancy / 40.0;
    for (const RoleRow& role : kRoles) {
        if (role.jumps && in.jump == 0) continue;
        const uint32_t jitter = rng.below(41);  // 80..120 % of the nominal hull
        // Rounds to whole tens of tons: 2,000 t at 85 % is 170 tens, or 1,700 t.
        const double dry = std::max(10.0, std::round(role.tons * (80 + jitter) / 1000.0) * 10.0);
        const double hull = aquatic ? dry * kWaterHull : dry;
        // The flooded hull is what the yard must build: 8,500 t dry becomes 10,625 t and fails a
        // 10,000 t limit. The size draw is spent even so.
        if (hull > in.hull_limit) continue;
        ShipClassRecord c;
        c.race = in.race_id;
        c.role = role.role;
        c.flags = static_cast<uint8_t>((aquatic ? force_flag::kWaterHull : 0) | (highG ? force_flag::kHighG : 0));
        c.hull = static_cast<uint32_t>(hull);
        c.tech = race.tech_level;
        const bool capital = role.role == ship_role::kBattleship || role.role == ship_role::kDreadnought;
        // Capital ships jump one parsec less, but never below 1.
        c.jump = role.jumps ? static_cast<uint8_t>(std::max(1, in.jump - (capital ? 1 : 0))) : 0;
        c.thrust = static_cast<uint8_t>(
            std::clamp(1 + race.tech_level / 2 + (highG ? 1 : 0) - (lowG ? 1 : 0) - (capital ? 1 : 0), 1, 9));
        c.armour = static_cast<uint8_t>(
            std::clamp(role.armour_bias + race.tech_level / 2 + (race.determination - 11) / 4, 0, 15));
        c.weapons = static_cast<uint16_t>(std::clamp(std::lround(dry / 100.0 * role.weapon_share * gunnery), 1L, 65535L));
        c.troops = static_cast<uint16_t>(
            std::min(65535.0, role.role == ship_role::kTransport ? dry / 2.0 : dry / 200.0));
        const double crew = dry / (20.0 + 5.0 * race.tech_level) * roomy + c.weapons;
        c.crew = static_cast<uint16_t>(std::clamp(std::lround(crew), 2L, 65535L));
        const double perTon = 0.5 + 0.1 * race.tech_level;  // tenths of MCr a ton, before fittings
        const double fittings = 1.0 + 0.15 * c.jump + 0.05 * c.thrust + 0.04 * c.armour;
        // The 0.1 turns tenths into MCr: 2,000 t at tech 10 is 300 MCr bare, and jump 2, thrust 6
        // and armour 7 multiply it by 1.88 to 564.
        c.cost = static_cast<uint32_t>(std::max(1.0, std::round(hull * perTon * fittings * 0.1)));
        // Reads the weapons, tech, armour, hull and thrust, so all five must be set by now.
        c.strength = ClassStrength(c);
        c.name = names::AlienName(lang, rng, 20);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace marchant
