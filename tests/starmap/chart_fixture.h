#pragma once
// Flat sectors for the map's tests: systems at chosen cells, each with one rocky planet, and
// colonies on them by owner. Written with the codecs into a temporary folder.
#include <string>
#include <vector>

#include "sector/codes.h"
#include "tests/browser/fixture.h"

struct FlatSector {
    std::vector<SystemRecord> systems;
    std::vector<PlanetRecord> planets;
    std::vector<MoonRecord> moons;
    std::vector<AlienRecord> races;
    std::vector<ColonyRecord> colonies;

    // A system at (x, y, z) with one planet of `diameter` km; returns its number.
    int add(int x, int y, const std::string& name, int z = 0, int diameter = 8000) {
        SystemRecord s;
        s.star_count = 1;
        s.star_type = {star::kGV, 0, 0};
        s.star_subclass = {2, 0, 0};
        s.planet_count = {1, 0, 0};
        s.first_planet = {static_cast<int32_t>(planets.size()), 0, 0};
        s.x = static_cast<int16_t>(x), s.y = static_cast<int16_t>(y), s.z = static_cast<int16_t>(z);
        s.name = name;
        systems.push_back(s);
        PlanetRecord p;
        p.system_id = static_cast<int32_t>(systems.size() - 1);
        p.planet_type = planet::kRock;
        p.diameter = diameter;
        p.density = 50;
        p.atmosphere = atmosphere::kVacuum;
        p.atmosphere_comp = composition::kNone;
        p.temperature = -40;
        planets.push_back(p);
        return static_cast<int>(systems.size() - 1);
    }
    // A race named `name` with tech level `tech`; returns its number.
    int race(const std::string& name, int tech = 5) {
        AlienRecord a;
        a.planet_id = 0;
        a.tech_level = static_cast<uint8_t>(tech);
        a.name = name;
        races.push_back(a);
        return static_cast<int>(races.size() - 1);
    }
    // A colony of `owner` on the planet of `system`.
    void colonise(int system, int owner, int population = 30, int port = starport::kGood, int type = colony_class::kMining) {
        ColonyRecord c;
        c.world_kind = world_kind::kPlanet;
        c.world_id = systems[static_cast<size_t>(system)].first_planet[0];
        c.race_id = static_cast<uint16_t>(owner < 0 ? 0 : owner);
        c.allegiance_id = owner < 0 ? ColonyRecord::kIndependent : static_cast<uint16_t>(owner);
        c.population = static_cast<uint8_t>(population);
        c.starport = static_cast<uint8_t>(port);
        c.colony_type = static_cast<uint8_t>(type);
        colonies.push_back(c);
    }
    void write(const std::string& base) const {
        WriteRecords(base, systems);
        WriteRecords(base, planets);
        WriteRecords(base, moons);
        WriteRecords(base, races);
        WriteRecords(base, colonies);
        WriteHeader(base, 8, "Marches");
    }
};
