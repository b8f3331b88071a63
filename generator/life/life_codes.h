#pragma once
// Codes the race rules test, and the band lookup every roll table of the race steps uses.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace environment {
inline constexpr uint8_t kLandDwelling = 1;
inline constexpr uint8_t kBurrowing = 2;
inline constexpr uint8_t kAmphibious = 3;
inline constexpr uint8_t kAquatic = 4;
inline constexpr uint8_t kFlying = 5;
}  // namespace environment

namespace biology {
inline constexpr uint8_t kCarbon = 1;
inline constexpr uint8_t kSilicon = 2;  // non-crystalline
inline constexpr uint8_t kSulfur = 3;
inline constexpr uint8_t kExotic = 4;
inline constexpr uint8_t kLiquid = 5;
inline constexpr uint8_t kSiliconCrystalline = 6;
inline constexpr uint8_t kMetallicCrystalline = 7;
inline constexpr uint8_t kGaseous = 8;
inline constexpr uint8_t kEnergy = 9;
}  // namespace biology

namespace cover {
inline constexpr uint8_t kSoftSkinned = 1;
inline constexpr uint8_t kThickSkinned = 2;
inline constexpr uint8_t kFurred = 3;
inline constexpr uint8_t kFeathered = 4;
inline constexpr uint8_t kScaled = 5;
inline constexpr uint8_t kSpiny = 6;
inline constexpr uint8_t kHardShelled = 7;
inline constexpr uint8_t kStoneSkinned = 8;
inline constexpr uint8_t kMiscleanous = 9;
inline constexpr uint8_t kMetallic = 10;
inline constexpr uint8_t kCrystalSkinned = 11;
inline constexpr uint8_t kCelluloseSkinned = 12;
}  // namespace cover

namespace appearance {
inline constexpr uint8_t kHumanoid = 1;
inline constexpr uint8_t kInsectoid = 2;
inline constexpr uint8_t kReptilian = 3;
inline constexpr uint8_t kCanine = 4;
inline constexpr uint8_t kFeline = 5;
inline constexpr uint8_t kPicthinine = 6;
inline constexpr uint8_t kUrsoid = 7;
inline constexpr uint8_t kVegetal = 8;
inline constexpr uint8_t kMineral = 9;
inline constexpr uint8_t kAvian = 10;
inline constexpr uint8_t kAmphibian = 11;
inline constexpr uint8_t kAnimal = 12;
inline constexpr uint8_t kTotallyAlien = 13;
inline constexpr uint8_t kCentauroid = 14;
inline constexpr uint8_t kAmoebic = 15;
inline constexpr uint8_t kSerpentile = 16;
inline constexpr uint8_t kEnergetic = 17;
inline constexpr uint8_t kMechanoid = 18;
inline constexpr uint8_t kGeometric = 19;
inline constexpr uint8_t kCrustacean = 20;
inline constexpr uint8_t kArachnid = 21;
inline constexpr uint8_t kPorcine = 22;
inline constexpr uint8_t kRodent = 23;
inline constexpr uint8_t kLiquid = 24;
inline constexpr uint8_t kGaseous = 25;
inline constexpr uint8_t kRadial = 26;
}  // namespace appearance

namespace diet {
inline constexpr uint8_t kHerbivore = 1;
inline constexpr uint8_t kOmnivore = 2;
inline constexpr uint8_t kCarnivore = 3;
inline constexpr uint8_t kSpecial = 4;
inline constexpr uint8_t kParasite = 5;
inline constexpr uint8_t kSolarEnergy = 6;
inline constexpr uint8_t kThermalEnergy = 7;
inline constexpr uint8_t kNoFeeding = 8;
}  // namespace diet

namespace limb {  // 0-based limb table
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kWings = 1;
inline constexpr uint8_t kFins = 2;
inline constexpr uint8_t kLegs = 3;
inline constexpr uint8_t kDualPurpose = 4;
inline constexpr uint8_t kArms = 5;
inline constexpr uint8_t kTentacles = 6;
inline constexpr uint8_t kPseudopods = 7;
}  // namespace limb

namespace reproduction_method {
inline constexpr uint8_t kEggLaying = 2;
inline constexpr uint8_t kLiveBearing = 3;
}  // namespace reproduction_method

inline constexpr uint8_t kAtmNitrogenOxygen = 2;        // atmosphere_comp
inline constexpr uint8_t kAtmNitrogenSulfuricAcid = 19;
inline constexpr uint8_t kGovernmentTheocracy = 7;
inline constexpr uint8_t kAbilityBlind = 59;

// One row of a roll table: rolls up to up_to (and above the previous row) give value.
template <typename T>
struct Band {
    int up_to;
    T value;
};

// The bands cover their die completely; a roll past the last one is a bug in a table.
template <typename T, size_t N>
constexpr const T& LookupBand(const std::array<Band<T>, N>& bands, int roll) {
    for (const Band<T>& band : bands) {
        if (roll <= band.up_to) return band.value;
    }
    throw std::logic_error("roll past the last band of a race table");
}

// A die added to a constant: the value of many table rows.
struct DieRoll {
    uint16_t sides;
    int add;
};
