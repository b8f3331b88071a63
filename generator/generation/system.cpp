// The system pipeline: stars, then star by star the orbits and the body on every orbit, then
// the system record last, so its own record number is known before it is written.
#include <cmath>
#include <cstdlib>

#include "common/bits.h"
#include "common/checked.h"
#include "common/math.h"
#include "generator/generation/pipeline.h"
#include "generator/physics/atmosphere.h"
#include "generator/physics/climate.h"
#include "generator/physics/orbital_elements.h"
#include "generator/physics/orbits_bodies.h"
#include "generator/physics/resources_characteristics.h"
#include "sector/codes.h"

namespace {

// Steps 1-17 of a planet: the body, its air and climate, orbit, day, resources and moons count.
// Works on the shared buffer; the moons, characteristics and race follow in GeneratePlanet.
struct PlanetBody {
    float mass = 0;             // Earth masses
    float gravity = 0;          // Earth gravities
    float escape_velocity = 0;  // cm/s
    int16_t swing = 0;          // day-night swing, deg C
};

// Fills the record in dependency order, each step reading fields set by earlier ones: size gives
// mass and gravity, those give the air, the air gives the climate, and the climate gives the type
// that moons and rotation need. The steps share one dice stream, so adding, dropping or swapping a
// draw changes everything generated after it in the system. star counts from 1, hence the star - 1
// indexes.
PlanetBody BuildPlanetBody(PlanetRecord& planet, int16_t r, const HabitableZone& hz, float lEff,
                           const SystemRecord& system, int star, const GenerationContext& ctx) {
    Dice& dice = ctx.dice;
    PlanetBody body;

    // An orbit table entry of 0 would put the planet inside its star.
    planet.orbit_radius = r == 0 ? int16_t{1} : r;
    const int16_t orbit = planet.orbit_radius;

    // GenerateStarPlanets hands over flags of 0, so a giant bit read below can only have been set
    // by this call; reading it earlier would treat every body as a non-giant.
    const BodySize size = PlanetSize(orbit, hz.inner, hz.outer, planet.flags, dice);
    planet.diameter = size.diameter;
    planet.density = size.density;
    const bool giant = TestBit(planet.flags, planet::kGiantBit);

    const BulkResult bulk = BulkProperties(planet.density, planet.diameter);
    body.mass = bulk.mass;
    body.gravity = bulk.gravity;
    body.escape_velocity = bulk.escape_velocity;

    const AtmosphereResult air =
        Atmosphere({.hz = hz, .orbit = orbit, .mass = body.mass, .gravity = body.gravity, .diameter = planet.diameter,
                    .giant = giant, .escape_velocity = body.escape_velocity},
                   ctx.diagnostics);
    planet.atmosphere = air.atmosphere;
    planet.pressure = air.pressure;
    planet.min_molecular_weight = air.min_molecular_weight;

    // A provisional type, which Climate takes as input and then replaces with its own answer
    // below.
    planet.planet_type = InitialType(
        {.atmosphere = planet.atmosphere, .hz = hz, .orbit = orbit, .diameter = planet.diameter, .giant = giant});

    const ClimateResult climate =
        Climate({.hz = hz, .orbit = orbit, .escape_velocity = body.escape_velocity, .atmosphere = planet.atmosphere,
                 .diameter = planet.diameter, .pressure = planet.pressure, .gravity = body.gravity, .l_eff = lEff,
                 .A = air.A, .type = planet.planet_type},
                dice, ctx.diagnostics);
    planet.temperature = climate.temperature;
    planet.water_pct = climate.water_pct;
    planet.ice_pct = climate.ice_pct;
    planet.cloud_pct = climate.cloud_pct;
    planet.albedo = climate.albedo;
    planet.water_type = climate.water_type;
    planet.planet_type = climate.planet_type;

    // Uses the type the climate settled on, before the brown dwarf override below; the moon count
    // and rotation come after that override and see the final type.
    planet.atmosphere_comp = AtmComposition({.atmosphere = planet.atmosphere, .type = planet.planet_type,
                                             .min_molecular_weight = planet.min_molecular_weight,
                                             .pressure = planet.pressure, .gravity = body.gravity},
                                            dice, ctx.diagnostics);

    planet.eccentricity = Eccentricity(dice);
    const int32_t period = OrbitalPeriod(orbit, system.star_mass[star - 1]);

    // Whatever the climate made of it, a body this heavy burns deuterium.
    if (body.mass > kBrownDwarfMass) planet.planet_type = planet::kBrownDwarf;

    // Must come before Rotation, which takes the moon count as an input.
    planet.moon_count = MoonCount(planet.planet_type, dice);
    planet.rotation = Rotation({.orbit = orbit, .diameter = planet.diameter, .moon_count = planet.moon_count,
                                .mass = body.mass, .gravity = body.gravity, .star_mass = system.star_mass[star - 1],
                                .eccentricity = static_cast<float>(planet.eccentricity), .water_type = planet.water_type,
                                .period = period, .planet_type = planet.planet_type},
                               planet.flags);
    // Drawn for gas bodies too, although their result is cleared below: skipping the draw would
    // shift the later draws from the same dice.
    planet.resources = Resources(planet.diameter, planet.density, dice);
    planet.inclination = Inclination(orbit, dice);
    planet.axial_tilt = AxialTilt(dice);

    // Nothing minable lies under a gas envelope.
    if (IsGasBody(planet.planet_type)) planet.resources = {};

    if (IsForeignAir(planet.atmosphere_comp) && planet.water_pct > 0) {
        // The roll is made only for foreign air over some water, and either outcome writes the
        // bit: 11 or more sets it, 10 or less clears it. Other planets keep the bit as it was and
        // use up no roll.
        const int taint = dice.roll(6, 2);
        if (taint >= 11) {
            SetBit(planet.flags, planet::kTaintedBit);
        } else {
            ClearBit(planet.flags, planet::kTaintedBit);
        }
    }

    // Needs the final rotation and temperature, so it comes last. The swing has no field in the
    // record and travels in PlanetBody to the characteristics.
    body.swing = DayNightSwing(lEff, orbit, planet.atmosphere, planet.rotation, planet.temperature);
    return body;
}

}  // namespace

// Finishes one planet: the body first, then its moons, then the characteristics, which take the
// moon flags, and finally a race if the characteristics call for one. Moons and races go into the
// unit, not to a file, and the links to them are positions within the unit; they become file
// record numbers when the unit is placed.
void GeneratePlanet(PlanetRecord& planet, int16_t r, const HabitableZone& hz, float lEff, const SystemRecord& system,
                    int star, int32_t planetRecord, SystemUnit& unit, const GenerationContext& ctx) {
    const PlanetBody body = BuildPlanetBody(planet, r, hz, lEff, system, star, ctx);

    MoonFlags moons;
    if (planet.moon_count > 0) {
        // Taken before GenerateMoons receives the list, so it is the index the next moon added
        // will get: with 3 moons already in the unit, this planet's first is number 3.
        planet.first_moon = checked_cast<int32_t>(unit.moons.size());
        moons = GenerateMoons(
            {.planet = planet, .planet_record = planetRecord, .hz = hz, .l_eff = lEff, .planet_mass = body.mass},
            unit.moons, ctx);
    }

    CharacteristicInputs in;
    in.atmosphere = planet.atmosphere;
    in.planet_type = planet.planet_type;
    in.moon_count = planet.moon_count;
    in.water_type = planet.water_type;
    in.water_pct = planet.water_pct;
    in.axial_tilt = planet.axial_tilt;
    in.density = planet.density;
    in.rotation = planet.rotation;
    in.flags = planet.flags;
    in.twin = moons.twin;
    in.roche = moons.roche;
    in.eccentricity = planet.eccentricity;
    in.temperature = planet.temperature;
    in.swing = body.swing;
    in.gravity = body.gravity;
    in.mass = body.mass;
    in.radioactive = planet.resources[1];
    in.cloud_pct = planet.cloud_pct;
    UnusualCharacteristics(in, planet.atmosphere_comp, planet.characteristics, ctx.dice);

    // The characteristics decide whether there is a race, so this test has to follow
    // UnusualCharacteristics.
    if (HasNativeRace(planet.characteristics)) {
        // The size before the push below is the new race's index; the first race of a system gets
        // 0.
        planet.alien_id = checked_cast<int32_t>(unit.aliens.size());
        const AlienRecord race = GenerateAlienRace(ctx.dice, ctx.diagnostics, ctx.aliens, planet.temperature,
                                                   planet.atmosphere_comp, planet.planet_type, body.gravity,
                                                   planetRecord, ctx.tot_al_disable, ctx.max_spatial_age);
        unit.aliens.push_back(race);
    }
}

// Lays out one star's orbits, then fills them from the inside of the loop in orbit number order. p
// runs on across the stars of a system and stays equal to unit.planets.size(), because each pass
// raises both by one. If star 1 has 4 bodies, its first_planet is 0 and star 2's is 4.
void GenerateStarPlanets(SystemRecord& system, PlanetRecord& planet, int star, float lEff, int32_t& p,
                         SystemUnit& unit, const GenerationContext& ctx) {
    const HabitableZone hz = ComputeHabitableZone(lEff);
    const float minCompanion = MinCompanionDistance(system);

    // Must run before the loop: GenerateSystem has just set this star's planet_count to 0, so the
    // loop's bound comes from here.
    GenerateOrbits(system,
                   {.star = star, .star_type = system.star_type[star - 1], .star_mass = system.star_mass[star - 1],
                    .l_eff = lEff, .star_count = system.star_count, .min_companion = minCompanion},
                   ctx.dice);

    system.first_planet[star - 1] = p;
    planet.colony_alien_id = -1;

    for (int k = 1; k <= system.planet_count[star - 1]; ++k) {
        // The buffer still holds the previous body, so its name and flags are reset before each
        // new one.
        planet.name.clear();
        planet.flags = 0;
        const int16_t r = OrbitRadius(system, star, k);
        // A negative radius marks a belt. Zero counts as a planet, whose orbit is then raised to
        // 1.
        if (r < 0) {
            GenerateBelt(planet, r, hz, lEff, ctx.dice);
        } else {
            GeneratePlanet(planet, r, hz, lEff, system, star, p, unit, ctx);
        }
        planet.system_id = 0;  // the system's own number is set when the unit is placed
        ++p;
        unit.planets.push_back(planet);
    }
}

// Builds a whole system in memory without touching a file. Clearing the unit first lets a caller
// reuse one for many systems. The stars come first because luminosity, habitable zone and orbits
// are all worked out from them.
void GenerateSystem(SystemUnit& unit, const GenerationContext& ctx, int16_t x, int16_t y, int16_t z) {
    unit.clear();
    SystemRecord& system = unit.system;
    int32_t p = 0;

    GenerateStars(system, ctx.gaia, ctx.stellar, ctx.dice, ctx.diagnostics, ctx.fixed_stars);

    system.x = x;
    system.y = y;
    system.z = z;
    // The loop below resets counts only for stars that exist, so a single star would leave the
    // entries of the second and third unset here.
    system.planet_count[1] = 0;
    system.planet_count[2] = 0;
    system.name.clear();

    PlanetRecord planet;  // one buffer for every planet and belt of the system
    for (int star = 1; star <= system.star_count; ++star) {
        system.planet_count[star - 1] = 0;
        const float lEff = EffectiveLuminosity(system, star);
        GenerateStarPlanets(system, planet, star, lEff, p, unit, ctx);
    }

    system.alien_id = -1;
    system.reserved = 0;
}

// Generates the complete system before appending it, so an exception during generation leaves the
// files as they were.
SystemCounts GenerateSystem(SectorAppender& files, const GenerationContext& ctx, int16_t x, int16_t y, int16_t z) {
    SystemUnit unit;
    GenerateSystem(unit, ctx, x, y, z);
    return AppendSystem(files, unit);
}
