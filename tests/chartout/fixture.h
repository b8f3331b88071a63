/*
 * Builds one sector's files under a base path: StartSector first, then one WriteRecords call each
 * for systems, planets, moons, aliens and colonies. Records refer to one another by zero-based
 * position, so the order in each vector is what gives a record its id, and moving one means
 * changing the ids that point at it. The window test exports this sector and counts on its
 * coordinates and on its single race and colony.
 */
#pragma once
// A small sector written with the record codecs: a double star with a named terran world
// (a moon, a ring, a native race, a colony) and a belt, a single star with a gas giant, and a
// nebula. Names carry commas, quotes, <, & and non-ASCII letters.
#include <string>
#include <vector>

#include "sector/text.h"
#include "tests/support/sector_builder.h"
#include "tests/support/temp_dir.h"

// Dereferences the conversion result with no check, so it suits texts that have a Windows-1252
// form, as the names below do.
inline std::string Cp(const std::string& utf8) { return *Utf8ToCp1252(utf8); }

// UTF-8 texts of the fixture's names.
inline const std::string kSectorName = "Kors, \"Rim\" <&> Ärger";
// The double quote is unpaired here, unlike those in the sector, planet and race names.
inline const std::string kSystemName = "Vand\"ar, <&> é";
inline const std::string kPlanetName = "Terra, \"Nova\" <ü>";
inline const std::string kMoonName = "Mond & Co, Ø";
inline const std::string kRaceName = "Ölk \"Folk\", <&>";

// The base carries no extension: given "kors", the window test then picks "kors.sun".
inline void WriteFixture(const std::string& base) {
    StartSector(base, Cp(kSectorName));
    SystemRecord a;
    a.star_count = 2;
    a.star_type = {5, 7, 0};
    a.star_subclass = {2, 3, 0};
    a.star_mass = {1.0f, 0.3f, 0};
    a.luminosity = {1.0f, 0.01f, 0};
    a.age = 45;
    a.companion_distance = {40, 0};
    a.planet_count = {2, 0, 0};
    // Star 0 owns planets 0 and 1. The unused star slots hold the position after them, 0 + 2 = 2.
    a.first_planet = {0, 2, 2};
    a.orbit_radius[0] = {10, 0, 0};
    // The belt's radius is negative here but 28 in its own record; for the other two planets both
    // places hold the same number.
    a.orbit_radius[1] = {-28, 0, 0};
    // The window test's box, with 10, 10 and 0 set, must take in this system and leave out the one
    // at (11, 5, 1).
    a.x = 10, a.y = 5, a.z = 0;
    a.name = Cp(kSystemName);

    SystemRecord b;
    b.star_count = 1;
    b.star_type = {6, 0, 0};
    b.star_subclass = {5, 0, 0};
    b.star_mass = {0.7f, 0, 0};
    b.luminosity = {0.16f, 0, 0};
    b.age = 80;
    b.planet_count = {1, 0, 0};
    b.first_planet = {2, 3, 3};
    b.orbit_radius[0] = {52, 0, 0};
    b.x = 11, b.y = 5, b.z = 1;

    SystemRecord c;
    c.star_count = 1;
    c.star_type = {15, 0, 0};
    // A system without planets points one past the last planet, 3 here.
    c.first_planet = {3, 3, 3};
    c.x = -3, c.y = -4, c.z = 0;
    WriteRecords(base, std::vector<SystemRecord>{a, b, c});

    PlanetRecord terra;
    terra.system_id = 0;
    terra.planet_type = 10;
    terra.atmosphere = 3;
    terra.atmosphere_comp = 2;
    terra.water_type = 5;
    terra.temperature = 14;
    terra.diameter = 12000;
    terra.density = 10;
    terra.pressure = 1.1f;
    terra.eccentricity = 17;
    terra.orbit_radius = 10;
    terra.inclination = 3;
    terra.axial_tilt = 23;
    terra.rotation = 26;
    terra.albedo = 30;
    terra.water_pct = 70;
    terra.moon_count = 2;
    // The ring is stored as a moon record too, so the two moons are records 0 and 1.
    terra.first_moon = 0;
    terra.alien_id = 0;
    // Numbers start at one: (19 - 1) / 8 = 2 picks the byte and (19 - 1) % 8 = 2 the shift, giving
    // 1 << 2 = 0x04.
    terra.characteristics[2] = 0x04;  // 19: intelligent life
    terra.flags = 0x08;               // colony
    terra.resources = {3, 1, 2, 0, 4};
    terra.name = Cp(kPlanetName);

    PlanetRecord belt;
    belt.system_id = 0;
    belt.planet_type = 16;
    belt.diameter = 5;  // width class
    belt.orbit_radius = 28;
    belt.atmosphere = 6;
    belt.atmosphere_comp = 1;
    belt.water_type = 1;

    PlanetRecord giant;
    giant.system_id = 1;
    giant.planet_type = 3;
    giant.diameter = 140000;
    giant.density = 2;
    giant.temperature = -150;
    giant.orbit_radius = 52;
    giant.eccentricity = 48;
    giant.rotation = 10;
    giant.flags = 0x01;
    giant.pressure = 900.0f;
    giant.atmosphere = 1;
    giant.atmosphere_comp = 6;
    // Gives terra id 0, the belt 1 and the giant 2, which first_planet above relies on.
    WriteRecords(base, std::vector<PlanetRecord>{terra, belt, giant});

    MoonRecord moon;
    moon.planet_id = 0;
    moon.moon_type = 2;
    moon.diameter = 3400;
    moon.density = 3;
    moon.orbit_radius = 400;
    moon.atmosphere = 6;
    moon.atmosphere_comp = 1;
    moon.temperature = -20;
    moon.name = Cp(kMoonName);
    MoonRecord ring;
    ring.planet_id = 0;
    ring.moon_type = 19;
    ring.orbit_radius = 20;
    ring.atmosphere = 6;
    ring.atmosphere_comp = 1;
    WriteRecords(base, std::vector<MoonRecord>{moon, ring});

    AlienRecord race;
    // Mirrors terra.alien_id = 0; the two links must agree.
    race.planet_id = 0;
    race.environment = 1;
    race.biology = 1;
    race.diet = 2;
    race.government = 4;
    race.tech_level = 6;
    race.mass = 80;
    race.size = 170;
    race.lifespan = 16;
    race.religion = 2;
    race.name = Cp(kRaceName);
    WriteRecords(base, std::vector<AlienRecord>{race});

    ColonyRecord col;
    col.world_id = 0;
    col.world_kind = 1;
    col.race_id = 0;
    col.allegiance_id = ColonyRecord::kIndependent;
    col.population = 25;
    col.colony_type = 2;
    col.starport = 3;
    col.government = 4;
    col.colony_age = 255;
    col.gnp = 1200;
    col.export_good = 1;
    WriteRecords(base, std::vector<ColonyRecord>{col});
}
