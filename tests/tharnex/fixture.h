/*
 * Builds a small star sector in memory and puts it on disk, so that tests can run the library
 * against real files. The helper functions return one filled record each, and SmallSector appends
 * them to the record lists of a Sector. Records refer to each other by position in those lists, so
 * the order of the appends decides which planets, moons and races belong together. A test may
 * change fields freely first, but the library sees a change once write() has run. After a library
 * call, read() fetches the records from the files again.
 */
#pragma once
// Small sectors for the library's tests, built with tests/support/sector_builder.h.
#include <string>
#include <vector>

#include "common/bits.h"
#include "tests/support/sector_builder.h"
#include "tests/support/temp_dir.h"

// A sector with the base name it is written to.
struct Sector : SectorRecords {
    std::string base;
    // The name holds the characters that HTML must escape, so text logs should show it as it is
    // and HTML logs with entities.
    Sector() { name = "Rim <Alpha> & \"Co\""; }
    // Needs base to be set first; SmallSector does that, a Sector built by hand must do it itself.
    void write() const { SectorRecords::write(base); }
    template <typename R>
    std::vector<R> read() const {
        return ReadRecords<R>(base);
    }
};

// Fills star slot 0 and leaves the companion slots at their defaults. The planets are a run of
// consecutive records: firstPlanet 3 with a count of 2 means planets 3 and 4.
inline SystemRecord Star(int16_t x, int16_t y, int16_t z, uint8_t type, uint8_t subclass, float mass, float lum,
                         int32_t firstPlanet, uint8_t planets) {
    SystemRecord s;
    s.star_count = 1;
    s.star_type[0] = type;
    s.star_subclass[0] = subclass;
    s.star_mass[0] = mass;
    s.luminosity[0] = lum;
    s.age = 45;
    s.first_planet[0] = firstPlanet;
    s.planet_count[0] = planets;
    s.x = x, s.y = y, s.z = z;
    return s;
}

inline PlanetRecord World(int32_t system, uint8_t type, int16_t orbit, int32_t diameter, uint8_t density,
                          uint8_t comp, int16_t temperature, uint8_t water) {
    PlanetRecord p;
    p.system_id = system;
    p.planet_type = type;
    p.orbit_radius = orbit;
    p.diameter = diameter;
    p.density = density;
    // Composition 1 stands for an airless world here, so it brings atmosphere code 6 and zero
    // pressure. Other compositions get code 3 and pressure 1, which callers overwrite where
    // needed, as for the gas giant.
    p.atmosphere = comp == 1 ? 6 : 3;
    p.atmosphere_comp = comp;
    p.temperature = temperature;
    p.water_pct = water;
    p.water_type = water > 0 ? 5 : 1;
    p.pressure = comp == 1 ? 0.0f : 1.0f;
    p.rotation = 24;
    p.eccentricity = 17;
    p.axial_tilt = 23;
    p.albedo = 30;
    return p;
}

inline MoonRecord Satellite(int32_t planet, uint8_t type, int32_t diameter, uint8_t density, int16_t temperature) {
    MoonRecord m;
    m.planet_id = planet;
    m.moon_type = type;
    m.diameter = diameter;
    m.density = density;
    m.temperature = temperature;
    m.atmosphere = 6;
    m.atmosphere_comp = 1;
    m.water_type = 1;
    m.orbit_radius = 384;
    return m;
}

inline AlienRecord Race(int32_t home, uint8_t tech, uint8_t spatialAge, const std::string& name) {
    AlienRecord a;
    // This links the race to its world; the caller must set the planet's alien_id for the way
    // back.
    a.planet_id = home;
    a.name = name;
    a.environment = 1;
    a.biology = 1;
    a.diet = 2;
    a.reproduction = 3;
    a.reproduction_method = 3;
    a.government = 4;
    a.body_cover = 1;
    a.appearance = 1;
    a.mass = 70;
    a.size = 175;
    a.limb_pairs = 2;
    a.limb_type = {3, 5};
    a.militancy = a.determination = a.racial_tolerance = a.progressiveness = 11;
    a.loyalty = a.social_cohesion = a.psi_power = 12;
    a.tech_level = tech;
    a.body = 10;
    a.mind = 10;
    a.speed = 11;
    a.lifespan = 16;
    a.art = 10;
    a.individualism = 10;
    a.spatial_age = spatialAge;
    a.hair = 6;
    a.religion = 4;
    a.faith = 5;
    return a;
}

// Four systems: an inhabited G2 V world with a moon, a gas giant with a ring and a moon, and a
// belt; a neighbour with two worlds; a second race's home; a far system.
inline Sector SmallSector(const TempDir& dir) {
    Sector s;
    s.base = dir.file("sector");
    // The last two arguments divide planets 0 to 6 into the runs 0-2, 3-4, 5 and 6, so an inserted
    // planet means changing every later run.
    s.systems.push_back(Star(10, 10, 10, 5, 2, 1.0f, 1.0f, 0, 3));
    s.systems[0].name = "Sol<&>";
    s.systems.push_back(Star(12, 11, 10, 6, 5, 0.7f, 0.2f, 3, 2));
    s.systems.push_back(Star(14, 10, 12, 7, 3, 0.3f, 0.02f, 5, 1));
    s.systems.push_back(Star(60, 60, 60, 4, 5, 1.3f, 2.5f, 6, 1));

    PlanetRecord home = World(0, 10, 10, 12756, 10, 2, 15, 70);
    home.ice_pct = 3;
    home.name = "Terra \"Prime\" <b>";
    home.moon_count = 1;
    home.first_moon = 0;
    home.alien_id = 0;
    home.resources = {5, 3, 2, 1, 1};
    SetFlag(home.characteristics, 19);
    s.planets.push_back(home);
    PlanetRecord giant = World(0, 3, 52, 140000, 2, 6, -150, 0);
    giant.moon_count = 2;
    giant.first_moon = 1;
    giant.atmosphere = 1;
    giant.pressure = 900.0f;
    s.planets.push_back(giant);
    // For a belt the diameter is a width class, not kilometres.
    PlanetRecord belt = World(0, 16, 28, 3, 6, 1, -80, 0);
    s.planets.push_back(belt);
    s.planets.push_back(World(1, 11, 6, 11000, 9, 2, 25, 60));
    PlanetRecord rock = World(1, 2, 12, 6000, 8, 1, -60, 0);
    rock.resources = {9, 8, 6, 5, 4};
    s.planets.push_back(rock);
    PlanetRecord second = World(2, 12, 2, 9000, 9, 2, 10, 90);
    second.alien_id = 1;
    SetFlag(second.characteristics, 19);
    s.planets.push_back(second);
    s.planets.push_back(World(3, 13, 15, 8000, 9, 3, 60, 0));

    // Moon 0 matches the home world's first_moon, and moons 1 and 2 the giant's run of two.
    s.moons.push_back(Satellite(0, 2, 3474, 6, -20));
    s.moons.push_back(Satellite(1, 19, 0, 2, -150));
    s.moons.push_back(Satellite(1, 1, 5000, 4, -180));

    s.races.push_back(Race(0, 9, 40, "Zor<&>\"k\""));
    s.races.push_back(Race(5, 4, 0, "Ulli"));
    return s;
}
