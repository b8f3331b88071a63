#pragma once
// Small sectors in memory: races and colonies with the few fields the forces rules read.
#include <cstdint>

#include "common/bits.h"
#include "marchant/forces/rules.h"
#include "marchant/forces/sector_facts.h"
#include "sector/codes.h"

namespace marchant_test {

inline AlienRecord Race(uint8_t tech, uint8_t militancy = 11, uint8_t spatialAge = 10) {
    AlienRecord r;
    r.tech_level = tech;
    r.militancy = militancy;
    r.determination = 11;
    r.racial_tolerance = 11;
    r.progressiveness = 11;
    r.loyalty = 11;
    r.social_cohesion = 11;
    r.psi_power = 8;
    r.government = government::kDemocracy;
    r.environment = environment::kLandDwelling;
    r.size = 170;
    r.spatial_age = spatialAge;
    return r;
}

inline ColonyRecord Colony(uint16_t race, uint8_t starport, uint16_t gnp, uint8_t population = 44) {
    ColonyRecord c;
    c.race_id = race;
    c.allegiance_id = race;
    c.world_kind = world_kind::kPlanet;
    c.population = population;
    c.starport = starport;
    c.gnp = gnp;
    c.government = government::kDemocracy;
    c.colony_type = colony_class::kHomeworld;
    return c;
}

// Adds a race with one colony per starport given, the first its home, all in system `system`.
inline void AddRace(marchant::SectorFacts& f, const AlienRecord& race, std::initializer_list<uint8_t> starports,
                    uint16_t gnp, int32_t system) {
    const uint16_t id = static_cast<uint16_t>(f.races.size());
    f.races.push_back(race);
    f.home_place.push_back({system, {static_cast<int16_t>(system), 0, 0}});
    f.home_gravity.push_back(1.0f);
    for (uint8_t sp : starports) {
        f.colonies.push_back(Colony(id, sp, gnp));
        f.colony_place.push_back({system, {static_cast<int16_t>(system), 0, 0}});
    }
}

}  // namespace marchant_test
