#pragma once
// A small sector with known answers. Systems on the x axis 3 pc apart make the routes:
//
//   S0 (0,0,0) G2 V "Home"   P0 Terran 15 °C, microbes, race R0 (tech 8), P1 gas giant
//   S1 (3,0,0) M5 V                          P2 Ocean 25 °C "Deep, \"Blue\" Ø" with R0's colony, moon M0 ice ball
//   S2 (6,0,0) K5 V + M1 V                   P3 gas giant, moon M1 Ocean "Wet Moon"
//   S3 (9,0,0) F5 V                          P4 Desert 45 °C, CO2, high radiation, race R1 (militancy 18)
//   S4 (12,0,0) nebula
//   S5 (3,4,0) G8 V, exactly 5 pc from S0    P5 Rock, vacuum, -50 °C
//   S6 (20,0,0) A0 II, out of reach with J = 3
//   S7 (3,-2,0) M2 V, 3.61 pc from S0 and S2: the way round S1
// Its stored trade: P0 makes food, P2 crystals and needs food, a main lane joins S0 and S1.
// Its forces: a fleet of R0 based at P2.
#include <string>
#include <vector>

#include "common/bits.h"
#include "sector/force_records.h"
#include "sector/text.h"
#include "sector/trade_file.h"
#include "tests/support/sector_builder.h"

namespace fixture {

inline SystemRecord System(int16_t x, int16_t y, std::vector<uint8_t> types, std::vector<uint8_t> subclasses,
                           int32_t firstPlanet, uint8_t planets) {
    SystemRecord s;
    s.star_count = static_cast<uint8_t>(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        s.star_type[i] = types[i];
        s.star_subclass[i] = subclasses[i];
        s.star_mass[i] = 1.0f;
        s.luminosity[i] = 1.0f;
    }
    s.planet_count[0] = planets;
    s.first_planet = {firstPlanet, firstPlanet + planets, firstPlanet + planets};
    for (int k = 0; k < planets; ++k) s.orbit_radius[static_cast<size_t>(k)][0] = static_cast<int16_t>(10 * (k + 1));
    s.x = x, s.y = y, s.z = 0;
    return s;
}

struct Body {
    uint8_t type, atmosphere, comp;
    int16_t temperature;
    uint8_t water;
    int32_t diameter;
    uint8_t density;
    float pressure;
};

inline PlanetRecord Planet(int32_t system, const Body& b) {
    PlanetRecord p;
    p.system_id = system;
    p.planet_type = b.type;
    p.atmosphere = b.atmosphere;
    p.atmosphere_comp = b.comp;
    p.temperature = b.temperature;
    p.water_pct = b.water;
    p.water_type = b.water > 0 ? 5 : 1;
    p.diameter = b.diameter;
    p.density = b.density;
    p.pressure = b.pressure;
    p.orbit_radius = 10;
    p.min_molecular_weight = 20;
    return p;
}

inline MoonRecord Moon(int32_t planet, const Body& b) {
    MoonRecord m;
    m.planet_id = planet;
    m.moon_type = b.type;
    m.atmosphere = b.atmosphere;
    m.atmosphere_comp = b.comp;
    m.temperature = b.temperature;
    m.water_pct = b.water;
    m.water_type = b.water > 0 ? 5 : 1;
    m.diameter = b.diameter;
    m.density = b.density;
    m.pressure = b.pressure;
    m.orbit_radius = 300;
    return m;
}

inline AlienRecord Race(int32_t planet, uint8_t tech, uint8_t militancy, uint8_t government) {
    AlienRecord a;
    a.planet_id = planet;
    a.environment = 1;
    a.biology = 1;
    a.diet = 2;
    a.government = government;
    a.tech_level = tech;
    a.militancy = militancy;
    a.religion = 2;
    return a;
}

inline void Write(const std::string& base) {
    StartSector(base, "Fixture");
    std::vector<SystemRecord> systems = {
        System(0, 0, {5}, {2}, 0, 2),       System(3, 0, {7}, {5}, 2, 1),     System(6, 0, {6, 7}, {5, 1}, 3, 1),
        System(9, 0, {4}, {5}, 4, 1),       System(12, 0, {15}, {0}, 5, 0),   System(3, 4, {5}, {8}, 5, 1),
        System(20, 0, {1}, {0}, 6, 0),      System(3, -2, {7}, {2}, 6, 0),
    };
    systems[0].name = "Home";
    WriteRecords(base, systems);

    const Body terran{10, 3, 2, 15, 70, 12742, 10, 1.0f};
    const Body giant{3, 1, 6, -120, 0, 140000, 2, 900.0f};
    const Body ocean{12, 3, 2, 25, 95, 9000, 10, 1.0f};
    const Body desert{13, 3, 3, 45, 0, 8000, 9, 1.5f};
    const Body rock{2, 6, 1, -50, 0, 3000, 8, 0.0f};
    std::vector<PlanetRecord> planets = {Planet(0, terran), Planet(0, giant), Planet(1, ocean),
                                         Planet(2, giant),  Planet(3, desert), Planet(5, rock)};
    planets[1].temperature = -120;
    planets[3].temperature = -130;
    SetFlag(planets[0].characteristics, 19);  // Int. Lifeforms: race R0
    SetFlag(planets[0].characteristics, 6);   // Microbes
    planets[0].alien_id = 0;
    SetFlag(planets[4].characteristics, 19);  // race R1
    SetFlag(planets[4].characteristics, 4);   // High Radiation Level
    planets[4].alien_id = 1;
    planets[2].flags = 0x08;  // colony
    planets[2].name = *Utf8ToCp1252("Deep, \"Blue\" \u00d8");
    planets[2].moon_count = 1, planets[2].first_moon = 0;
    planets[3].moon_count = 1, planets[3].first_moon = 1;
    WriteRecords(base, planets);

    std::vector<MoonRecord> moons = {Moon(2, Body{1, 6, 1, -150, 0, 1500, 5, 0.0f}), Moon(3, ocean)};
    moons[1].temperature = 5;
    moons[1].name = "Wet Moon";
    WriteRecords(base, moons);

    std::vector<AlienRecord> races = {Race(0, 8, 5, 4), Race(4, 3, 18, 2)};
    races[0].name = "Velani";
    WriteRecords(base, races);
    ColonyRecord colony;
    colony.world_id = 2;
    colony.world_kind = 1;
    colony.race_id = 0;
    colony.allegiance_id = 0;
    colony.population = 20;
    colony.colony_type = 9;
    WriteRecords(base, std::vector<ColonyRecord>{colony});

    // Its trade: R0's home P0 feeds the colony on P2, which digs crystals, along a main lane.
    TradeFile trade;
    const RecordCounts counts = CountRecords(base);
    trade.systems = counts.systems, trade.races = counts.aliens, trade.colonies = counts.colonies;
    trade.contacts = counts.contacts;
    TradeWorldRecord home, settled;
    home.world_id = 0, home.system = 0, home.race = home.owner = 0, home.production = 100;
    home.makes[trade_goods::kFood] = 255;
    settled.colony = 0, settled.world_id = 2, settled.system = 1, settled.race = settled.owner = 0;
    settled.production = 10, settled.x = 3;
    settled.makes[trade_goods::kCrystals] = 255;
    settled.needs[trade_goods::kFood] = 200;
    trade.worlds = {home, settled};
    trade.lanes = {{0, 1, 300000, lane_kind::kMain}};
    WriteTradeFile(base, trade);

    // Its forces: R0's one fleet is based at the colony on P2.
    FleetRecord fleet;
    fleet.race = 0, fleet.base_colony = 0, fleet.system = 1;
    NavyRecord navy;
    navy.first_fleet = 0, navy.fleets = 1;
    ForcesHeader header;
    header.navies = 2, header.fleets = 1, header.garrisons = 1;
    auto put = [&](const char* extension, size_t size, auto... records) {
        std::string bytes;
        for (const auto& r : {records...}) {
            bytes.resize(bytes.size() + size);
            Encode(r, reinterpret_cast<uint8_t*>(bytes.data() + bytes.size() - size));
        }
        WriteText(base + extension, bytes);
    };
    put(ext::Frc, ForcesHeader::kSize, header);
    put(ext::Nvy, NavyRecord::kSize, navy, NavyRecord{});
    put(ext::Flt, FleetRecord::kSize, fleet);
    put(ext::Gar, GarrisonRecord::kSize, GarrisonRecord{});
    for (const char* empty : {ext::Shc, ext::Sqd, ext::Btl}) WriteText(base + empty, "");
}

}  // namespace fixture
