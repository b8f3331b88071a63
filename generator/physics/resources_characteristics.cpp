/*
 * Rates a body's minerals, computes its magnetic field and rolls its unusual characteristics.
 * UnusualCharacteristics walks numbered steps that set flags and move one running score, s; the
 * planet type, the air and a 1d100 then complete that score, which decides native life and traces
 * of others. Order matters: later steps read flags, the score and the air composition left by
 * earlier ones. Many rolls sit behind short-circuit conditions, so reordering operands changes
 * which dice are drawn and shifts the results after them.
 */
#include "generator/physics/resources_characteristics.h"

#include <algorithm>
#include <cmath>

#include "common/bits.h"
#include "common/checked.h"
#include "common/dice.h"
#include "common/math.h"
#include "generator/physics/orbital_elements.h"
#include "generator/physics/orbits_bodies.h"
#include "sector/codes.h"

namespace {

using namespace characteristic;

// Indexed in step with ResourceRatings. Each value is both the die rolled and the rating above
// which gains shrink to a fifth.
constexpr std::array<uint16_t, 5> kResourceDie = {70, 40, 10, 30, 10};  // Metal .. Gems

// Habitability by final planet type; types not listed are hostile to any life.
struct TypeTerm {
    uint8_t type;
    int16_t term;
};
constexpr std::array<TypeTerm, 10> kTypeTerms = {{
    {planet::kTerran, 25}, {planet::kJungle, 25}, {planet::kOcean, 25},
    {planet::kArid, 10}, {planet::kSteppe, 10}, {planet::kTundra, 10},
    {planet::kGlacier, -35}, {planet::kDesert, -40}, {planet::kFailedCore, -45}, {planet::kPreGarden, -60},
}};
// Low enough to rule out life and traces: with the best roll of 100 and the 10 points for no axial
// tilt, the score is still -90.
constexpr int16_t kHostileTerm = -200;

int16_t TypeTermOf(uint8_t type) {
    for (const auto& row : kTypeTerms) {
        if (row.type == type) return row.term;
    }
    return kHostileTerm;
}

// Native life by the final score: {lowest, highest, characteristic}.
struct LifeBand {
    int16_t low;
    int16_t high;
    int flag;
};
// The bands touch without overlapping, so a score sets at most one flag, and below 48 none.
constexpr std::array<LifeBand, 4> kLifeBands = {{
    {48, 50, kProtoOrganisms}, {51, 55, kPrimitiveLife}, {56, 74, kSemiIntelligentLife}, {75, 200, kIntelligentLife},
}};

// Volcanic gases turn the air: carbon dioxide, and two other compositions, to their
// contaminated forms.
uint8_t Contaminated(uint8_t comp) {
    switch (comp) {
        case composition::kCarbonDioxide: return composition::kCarbonSulfurDioxide;
        case composition::kChlorine: return composition::kChlorineDisulfurDichloride;
        case composition::kPeroxideNitrogen: return composition::kPeroxideHydrogenSulfide;
        default: return comp;
    }
}

}  // namespace

// Size times density gives a bonus h, capped at 120, that shifts each roll. At 12742 km and
// density 10, h is 63.71, so a metal roll of 40 rates 43.
ResourceRatings Resources(int32_t size, uint8_t density, Dice& dice) {
    double a = size;
    int b = density;
    if (size == 0) {
        // A ring is rated as a body of 700 km of its own random density.
        a = 700;
        const uint16_t roll = dice.roll(10, 1);
        // Gives 4 to 13 and replaces the density passed in. A ring therefore draws one die more
        // than other bodies.
        b = roll + 3;
    } else if (size == -1) {
        a = b > 9 ? 5000 : 3000;
    }
    const double h = std::min(120.0, a * b * 0.0005);
    ResourceRatings ratings{};
    for (size_t k = 0; k < ratings.size(); ++k) {
        const uint16_t die = kResourceDie[k];
        const uint16_t roll = dice.roll(die, 1);
        int64_t v = TruncInt(roll + h - 60);
        if (v < 1) v = 1;
        // With h at 120, a metal roll of 70 makes 130; the 60 above the die count as 12, giving
        // 82. No rating exceeds its die by more than 12, which keeps the result within uint8_t.
        if (v > die) v = TruncInt((v - die) * 0.2) + die;
        ratings[k] = checked_cast<uint8_t>(v);
    }
    return ratings;
}

// Gas bodies scale linearly with density times mass and ignore the locked flag. Others use the
// square: density 10, one Earth mass and a 24 hour day give 0.55 squared, about 0.30 gauss, and a
// 12 hour day doubles it.
float MagneticField(const MagneticInputs& in) {
    const double d = in.density;
    const double m = in.mass;
    const int32_t rotation = in.rotation;
    if (IsGasBody(in.type)) {
        if (rotation == 0) return 0;
        return static_cast<float>(d * m * 5.5 * 0.1 * (2.5 / rotation) * 0.1);
    }
    const double core = d * m * 5.5 * 0.01;
    // Tested before the zero-day case, so a locked body's field does not depend on its rotation.
    if (in.locked) return static_cast<float>(core * core);
    if (rotation == 0) return 0;
    return static_cast<float>(core * core * (24.0 / rotation));
}

// Atmosphere classes run from dense to thin, so atm < kVeryThin means air thicker than very thin.
void UnusualCharacteristics(const CharacteristicInputs& in, uint8_t& atmosphere_comp,
                            Characteristics& characteristics, Dice& dice) {
    Characteristics& c = characteristics;
    c.fill(0);
    int16_t s = 0;
    const int atm = in.atmosphere;
    const bool giant = TestBit(in.flags, planet::kGiantBit);
    const bool locked = TestBit(in.flags, planet::kDayLockedBit);
    const bool has_moons = in.moon_count >= 1;
    auto add = [&s](int points) { s = checked_cast<int16_t>(s + points); };

    // 1. Volcanism, stirred by the moons' tides.
    if (!giant && has_moons && dice.roll(75, 1) == 1) {
        SetFlag(c, kExtremeVulcanism);
        // Two ten-sided dice fall below 7 in 15 of 100 cases; the unstable world test below 5
        // succeeds in 6.
        if (atm < atmosphere::kVeryThin && dice.roll(10, 2) < 7) {
            SetFlag(c, kAtmosContaminants);
            // The one place that changes the caller's composition; the later contaminant steps set
            // only the flag. The score and the corrosive and insidious tests below see the new
            // value.
            atmosphere_comp = Contaminated(atmosphere_comp);
        }
        s = -5;
        if (dice.roll(10, 2) < 5) SetFlag(c, kUnstableWorld);
    }
    // 2. Contaminants.
    if (atm < atmosphere::kVeryThin && dice.roll(75, 1) == 1) {
        SetFlag(c, kAtmosContaminants);
        add(-5);
    }
    // 3. Meteor storms.
    if (dice.roll(75, 1) == 1) {
        SetFlag(c, kMeteorStorms);
        add(-5);
    }
    // 4. Retrograde rotation.
    if (dice.roll(50, 1) == 1) SetFlag(c, kRetrogradeRotation);
    // 5. Radiation: thin air lets it through, radioactive ground raises it.
    bool radiation = false;
    // Up to three chances, each rolled only if the one before failed.
    if (atm >= atmosphere::kVeryThin) radiation = dice.roll(10, 1) == 1;
    if (!radiation) {
        const uint16_t roll = dice.roll(100, 1);
        // A rating of 30 succeeds on rolls 1 to 9; a rating of 3 or less cannot succeed.
        radiation = in.radioactive > 3 * roll;  // rating / 3 above the roll
    }
    if (!radiation) radiation = dice.roll(200, 1) == 1;
    if (radiation) {
        SetFlag(c, kHighRadiation);
        add(-15);
    }
    // 6. Violent storms, likelier without axial tilt.
    if (atm < atmosphere::kVeryThin) {
        bool storms = dice.roll(30, 1) == 1;
        if (!storms) storms = dice.roll(6, 1) == 1 && in.axial_tilt < 5;
        if (storms) {
            SetFlag(c, kViolentStorms);
            add(-5);
        }
    }
    // 7. Microbes.
    if (atm < atmosphere::kVeryThin && dice.roll(50, 1) == 1) {
        SetFlag(c, kMicrobes);
        add(-5);
    }
    // 8. Orbital conjunction.
    if (dice.roll(200, 1) == 1) {
        SetFlag(c, kOrbitalConjunction);
        add(-20);
    }
    // 9. Rugged terrain.
    if (!giant && in.planet_type != planet::kOcean && dice.roll(50, 1) == 1) SetFlag(c, kRuggedTerrain);
    // 10. Unstable climate.
    if (dice.roll(50, 1) == 1 && atm < atmosphere::kVeryThin) {
        SetFlag(c, kUnstableClimate);
        add(-10);
    }
    // 11. Cloud cover.
    if (in.cloud_pct > 90) SetFlag(c, kCloudCover);
    // 12. High tides on a sea world with moons.
    if (in.water_pct > 50 && in.water_type == water::kOceans && has_moons && dice.roll(6, 1) == 1) {
        SetFlag(c, kHighTides);
        add(-5);
    }
    // 13, 14. Axial tilt.
    if (in.axial_tilt > 50) {
        add(-15);
        SetFlag(c, kExtremeAxialTilt);
        if (dice.roll(6, 1) < 4) SetFlag(c, kStrongMagneticField);
    }
    if (in.axial_tilt < 5) {
        SetFlag(c, kNoAxialTilt);
        add(10);
    }
    // 15, 16. Tidal lock and the magnetic field.
    if (locked) SetFlag(c, kTidalLock);
    // At density 10 with a 24 hour day, a rocky world passes 5 gauss above about 4.07 Earth
    // masses.
    if (MagneticField({.locked = locked, .density = in.density, .type = in.planet_type, .rotation = in.rotation,
                       .mass = in.mass}) > 5) {
        add(-10);
        SetFlag(c, kStrongMagneticField);
    }
    // 17. Twin and Roche worlds.
    if (in.twin) SetFlag(c, kTwinWorld);
    if (in.roche) SetFlag(c, kRocheWorld);
    // 18. Climatic vortex under dense air.
    if (atm < atmosphere::kStandard && dice.roll(10, 1) == 1) SetFlag(c, kClimaticVortex);
    // 19. An eccentric orbit flexes the crust.
    if (in.eccentricity > 250) {
        add(-5);
        if (!giant) {
            SetFlag(c, kExtremeVulcanism);
            if (dice.roll(10, 2) < 7 && atm < atmosphere::kThin) SetFlag(c, kAtmosContaminants);
        }
        SetFlag(c, kOrbitalEccentricity);
    }
    // 20. Humidity of worlds with liquid oceans.
    if (in.water_type == water::kOceans && in.temperature > 5) {
        // Above 35 degrees a fixed 31000 clears the 30000 threshold whatever the water and
        // gravity. With 70 percent water and gravity 1, 15 degrees gives 10000 and 6 degrees about
        // 19.
        const double humidity =
            in.temperature > 35
                ? 31000.0
                : std::exp((in.temperature - 15) * 0.698) * in.water_pct / (0.007 * in.gravity);
        if (humidity > 30000 && in.temperature > 25) SetFlag(c, kHighHumidity);
        if (humidity < 0.2) SetFlag(c, kLowHumidity);
    }
    // 21 .. 24. Habitability and native life.
    add(TypeTermOf(in.planet_type));
    if (atmosphere_comp != composition::kNitrogenOxygen) add(-10);
    // For a Terran world with nitrogen-oxygen air and no other points, a roll of 23 reaches 48,
    // the first life band, and a roll of 50 reaches 75, intelligent life.
    const uint16_t chance = dice.roll(100, 1);
    add(chance);
    for (const auto& band : kLifeBands) {
        if (s >= band.low && s <= band.high) SetFlag(c, band.flag);
    }
    // 25 .. 27. Corrosive and insidious air.
    const uint8_t comp = atmosphere_comp;
    // Temperature plus swing stands for the day side, which the heat limits of both air tests use.
    const int hot_side = in.temperature + in.swing;
    using namespace composition;
    // Relies on the numeric order of the composition codes, so renumbering them changes which air
    // counts as corrosive.
    if (comp > kCarbonDioxide && comp != kMethane && hot_side > 50) SetFlag(c, kCorrosiveAtmosphere);
    if (comp == kMethaneAmmoniaHydrogen || comp == kHydrogen || (comp == kNitrogen && hot_side > 100)) {
        SetFlag(c, kInsidiousAtmosphere);
    }
    if (TestFlag(c, kHighRadiation)) SetFlag(c, kInsidiousAtmosphere);
    // Has to follow both ways of setting the insidious flag, so that the two never stand together.
    if (TestFlag(c, kInsidiousAtmosphere)) ClearFlag(c, kCorrosiveAtmosphere);
    // 28. Traces of others.
    if (s > 0 && dice.roll(200, 1) == 1) SetFlag(c, kAlienArtifacts);
    // Living intelligence excludes a dead civilisation, and the wonder below needs one, so it
    // comes up in 1 of 2000 eligible worlds.
    if (s > 0 && !TestFlag(c, kIntelligentLife) && dice.roll(100, 1) == 1) SetFlag(c, kDeadCivilisation);
    if (TestFlag(c, kDeadCivilisation) && dice.roll(20, 1) == 1) SetFlag(c, kWonderOfTheGalaxy);
}
