#include "sector/records.h"

#include <cstring>

#include "sector/byte_io.h"

using namespace byteio;

// Field offsets follow the on-disk layout; the comment on each line is the byte offset.

void Encode(const SystemRecord& r, uint8_t* out) {
    std::memset(out, 0, SystemRecord::kSize);
    PutArray(out, 0, r.star_type);             // 0
    PutArray(out, 3, r.star_subclass);         // 3
    PutArray(out, 6, r.planet_count);          // 6
    PutArray(out, 12, r.luminosity);           // 12
    PutArray(out, 24, r.star_mass);            // 24
    Put(out, 36, r.age);                       // 36
    PutArray(out, 38, r.companion_distance);   // 38
    for (int k = 0; k < kMaxOrbits; ++k) PutArray(out, 42 + 6 * k, r.orbit_radius[k]);  // 42
    Put(out, 150, r.star_count);               // 150
    PutArray(out, 152, r.first_planet);        // 152
    Put(out, 164, r.x);
    Put(out, 166, r.y);
    Put(out, 168, r.z);
    Put(out, 170, r.alien_id);
    Put(out, 172, r.reserved);
    PutString(out, 173, 22, r.name);           // 173..195
}

void Decode(const uint8_t* in, SystemRecord& r) {
    GetArray(in, 0, r.star_type);
    GetArray(in, 3, r.star_subclass);
    GetArray(in, 6, r.planet_count);
    GetArray(in, 12, r.luminosity);
    GetArray(in, 24, r.star_mass);
    r.age = Get<uint8_t>(in, 36);
    GetArray(in, 38, r.companion_distance);
    for (int k = 0; k < kMaxOrbits; ++k) GetArray(in, 42 + 6 * k, r.orbit_radius[k]);
    r.star_count = Get<uint8_t>(in, 150);
    GetArray(in, 152, r.first_planet);
    r.x = Get<int16_t>(in, 164);
    r.y = Get<int16_t>(in, 166);
    r.z = Get<int16_t>(in, 168);
    r.alien_id = Get<int16_t>(in, 170);
    r.reserved = Get<uint8_t>(in, 172);
    r.name = GetString(in, 173, 22);
}

void Encode(const PlanetRecord& r, uint8_t* out) {
    std::memset(out, 0, PlanetRecord::kSize);
    Put(out, 0, r.system_id);
    Put(out, 4, r.alien_id);
    Put(out, 8, r.first_moon);
    Put(out, 12, r.colony_alien_id);
    Put(out, 14, r.atmosphere);
    Put(out, 15, r.planet_type);
    Put(out, 16, r.water_type);
    Put(out, 17, r.atmosphere_comp);
    Put(out, 18, r.min_molecular_weight);
    Put(out, 19, r.axial_tilt);
    Put(out, 20, r.inclination);
    Put(out, 22, r.temperature);
    Put(out, 24, r.moon_count);
    Put(out, 25, r.water_pct);
    Put(out, 26, r.ice_pct);
    Put(out, 27, r.cloud_pct);
    Put(out, 28, r.albedo);
    Put(out, 29, r.reserved);
    Put(out, 32, r.rotation);
    Put(out, 36, r.diameter);
    Put(out, 40, r.density);
    Put(out, 44, r.pressure);
    Put(out, 48, r.eccentricity);
    Put(out, 50, r.orbit_radius);
    PutArray(out, 52, r.resources);
    Put(out, 57, r.flags);
    PutArray(out, 58, r.characteristics);
    PutString(out, 63, 20, r.name);  // 63..83
}

void Decode(const uint8_t* in, PlanetRecord& r) {
    r.system_id = Get<int32_t>(in, 0);
    r.alien_id = Get<int32_t>(in, 4);
    r.first_moon = Get<int32_t>(in, 8);
    r.colony_alien_id = Get<int16_t>(in, 12);
    r.atmosphere = Get<uint8_t>(in, 14);
    r.planet_type = Get<uint8_t>(in, 15);
    r.water_type = Get<uint8_t>(in, 16);
    r.atmosphere_comp = Get<uint8_t>(in, 17);
    r.min_molecular_weight = Get<uint8_t>(in, 18);
    r.axial_tilt = Get<uint8_t>(in, 19);
    r.inclination = Get<uint8_t>(in, 20);
    r.temperature = Get<int16_t>(in, 22);
    r.moon_count = Get<uint8_t>(in, 24);
    r.water_pct = Get<uint8_t>(in, 25);
    r.ice_pct = Get<uint8_t>(in, 26);
    r.cloud_pct = Get<uint8_t>(in, 27);
    r.albedo = Get<uint8_t>(in, 28);
    r.reserved = Get<uint8_t>(in, 29);
    r.rotation = Get<int32_t>(in, 32);
    r.diameter = Get<int32_t>(in, 36);
    r.density = Get<uint8_t>(in, 40);
    r.pressure = Get<float>(in, 44);
    r.eccentricity = Get<uint16_t>(in, 48);
    r.orbit_radius = Get<int16_t>(in, 50);
    GetArray(in, 52, r.resources);
    r.flags = Get<uint8_t>(in, 57);
    GetArray(in, 58, r.characteristics);
    r.name = GetString(in, 63, 20);
}

void Encode(const MoonRecord& r, uint8_t* out) {
    std::memset(out, 0, MoonRecord::kSize);
    Put(out, 0, r.planet_id);
    Put(out, 4, r.atmosphere);
    Put(out, 5, r.moon_type);
    Put(out, 6, r.water_type);
    Put(out, 7, r.atmosphere_comp);
    Put(out, 8, r.temperature);
    Put(out, 10, r.water_pct);
    Put(out, 11, r.ice_pct);
    Put(out, 12, r.cloud_pct);
    Put(out, 13, r.albedo);
    Put(out, 14, r.reserved);
    Put(out, 16, r.diameter);
    Put(out, 20, r.density);
    Put(out, 24, r.pressure);
    Put(out, 28, r.orbit_radius);
    PutArray(out, 30, r.resources);
    Put(out, 35, r.flags);
    PutString(out, 36, 23, r.name);  // 36..59
}

void Decode(const uint8_t* in, MoonRecord& r) {
    r.planet_id = Get<int32_t>(in, 0);
    r.atmosphere = Get<uint8_t>(in, 4);
    r.moon_type = Get<uint8_t>(in, 5);
    r.water_type = Get<uint8_t>(in, 6);
    r.atmosphere_comp = Get<uint8_t>(in, 7);
    r.temperature = Get<int16_t>(in, 8);
    r.water_pct = Get<uint8_t>(in, 10);
    r.ice_pct = Get<uint8_t>(in, 11);
    r.cloud_pct = Get<uint8_t>(in, 12);
    r.albedo = Get<uint8_t>(in, 13);
    r.reserved = Get<uint8_t>(in, 14);
    r.diameter = Get<int32_t>(in, 16);
    r.density = Get<uint8_t>(in, 20);
    r.pressure = Get<float>(in, 24);
    r.orbit_radius = Get<uint16_t>(in, 28);
    GetArray(in, 30, r.resources);
    r.flags = Get<uint8_t>(in, 35);
    r.name = GetString(in, 36, 23);
}

void Encode(const AlienRecord& r, uint8_t* out) {
    std::memset(out, 0, AlienRecord::kSize);
    Put(out, 0, r.planet_id);
    Put(out, 4, r.environment);
    Put(out, 5, r.biology);
    Put(out, 6, r.limb_pairs);
    Put(out, 7, r.diet);
    Put(out, 8, r.reproduction);
    Put(out, 9, r.reproduction_method);
    Put(out, 10, r.government);
    Put(out, 11, r.body_cover);
    Put(out, 12, r.appearance);
    Put(out, 14, r.mass);
    Put(out, 16, r.size);
    PutArray(out, 18, r.limb_type);
    Put(out, 30, r.militancy);
    Put(out, 31, r.determination);
    Put(out, 32, r.racial_tolerance);
    Put(out, 33, r.progressiveness);
    Put(out, 34, r.loyalty);
    Put(out, 35, r.social_cohesion);
    Put(out, 36, r.psi_power);
    Put(out, 37, r.tech_level);
    Put(out, 38, r.body);
    Put(out, 39, r.mind);
    Put(out, 40, r.speed);
    Put(out, 41, r.lifespan);
    Put(out, 42, r.art);
    Put(out, 43, r.individualism);
    Put(out, 44, r.spatial_age);
    PutArray(out, 45, r.abilities);
    PutArray(out, 57, r.body_colours);
    PutArray(out, 59, r.hair_colours);
    PutArray(out, 61, r.body_features);
    PutArray(out, 63, r.eye_colours);
    PutArray(out, 65, r.eye_features);
    Put(out, 67, r.hair);
    Put(out, 68, r.religion);
    Put(out, 69, r.faith);
    PutString(out, 70, 21, r.name);  // 70..91
}

void Decode(const uint8_t* in, AlienRecord& r) {
    r.planet_id = Get<int32_t>(in, 0);
    r.environment = Get<uint8_t>(in, 4);
    r.biology = Get<uint8_t>(in, 5);
    r.limb_pairs = Get<uint8_t>(in, 6);
    r.diet = Get<uint8_t>(in, 7);
    r.reproduction = Get<uint8_t>(in, 8);
    r.reproduction_method = Get<uint8_t>(in, 9);
    r.government = Get<uint8_t>(in, 10);
    r.body_cover = Get<uint8_t>(in, 11);
    r.appearance = Get<uint8_t>(in, 12);
    r.mass = Get<int16_t>(in, 14);
    r.size = Get<int16_t>(in, 16);
    GetArray(in, 18, r.limb_type);
    r.militancy = Get<uint8_t>(in, 30);
    r.determination = Get<uint8_t>(in, 31);
    r.racial_tolerance = Get<uint8_t>(in, 32);
    r.progressiveness = Get<uint8_t>(in, 33);
    r.loyalty = Get<uint8_t>(in, 34);
    r.social_cohesion = Get<uint8_t>(in, 35);
    r.psi_power = Get<uint8_t>(in, 36);
    r.tech_level = Get<uint8_t>(in, 37);
    r.body = Get<uint8_t>(in, 38);
    r.mind = Get<uint8_t>(in, 39);
    r.speed = Get<uint8_t>(in, 40);
    r.lifespan = Get<uint8_t>(in, 41);
    r.art = Get<uint8_t>(in, 42);
    r.individualism = Get<uint8_t>(in, 43);
    r.spatial_age = Get<uint8_t>(in, 44);
    GetArray(in, 45, r.abilities);
    GetArray(in, 57, r.body_colours);
    GetArray(in, 59, r.hair_colours);
    GetArray(in, 61, r.body_features);
    GetArray(in, 63, r.eye_colours);
    GetArray(in, 65, r.eye_features);
    r.hair = Get<uint8_t>(in, 67);
    r.religion = Get<uint8_t>(in, 68);
    r.faith = Get<uint8_t>(in, 69);
    r.name = GetString(in, 70, 21);
}

void Encode(const ColonyRecord& r, uint8_t* out) {
    std::memset(out, 0, ColonyRecord::kSize);
    Put(out, 0, r.world_id);
    Put(out, 4, r.race_id);
    Put(out, 6, r.allegiance_id);
    Put(out, 8, r.world_kind);
    Put(out, 9, r.population);
    Put(out, 10, r.colony_type);
    Put(out, 11, r.crime);
    Put(out, 12, r.law);
    Put(out, 13, r.stability);
    Put(out, 14, r.colony_age);
    Put(out, 15, r.starport);
    Put(out, 16, r.government);
    Put(out, 18, r.gnp);
    Put(out, 20, r.power);
    Put(out, 22, r.natives_pct);
    PutArray(out, 23, r.facilities);
    Put(out, 25, r.export_good);
    Put(out, 26, r.import_good);
}

void Decode(const uint8_t* in, ColonyRecord& r) {
    r.world_id = Get<int32_t>(in, 0);
    r.race_id = Get<uint16_t>(in, 4);
    r.allegiance_id = Get<uint16_t>(in, 6);
    r.world_kind = Get<uint8_t>(in, 8);
    r.population = Get<uint8_t>(in, 9);
    r.colony_type = Get<uint8_t>(in, 10);
    r.crime = Get<uint8_t>(in, 11);
    r.law = Get<uint8_t>(in, 12);
    r.stability = Get<uint8_t>(in, 13);
    r.colony_age = Get<uint8_t>(in, 14);
    r.starport = Get<uint8_t>(in, 15);
    r.government = Get<uint8_t>(in, 16);
    r.gnp = Get<uint16_t>(in, 18);
    r.power = Get<uint16_t>(in, 20);
    r.natives_pct = Get<uint8_t>(in, 22);
    GetArray(in, 23, r.facilities);
    r.export_good = Get<uint8_t>(in, 25);
    r.import_good = Get<uint8_t>(in, 26);
}

void Encode(const ContactRecord& r, uint8_t* out) {
    std::memset(out, 0, ContactRecord::kSize);
    Put(out, 0, r.race_a);
    Put(out, 2, r.race_b);
    Put(out, 4, r.relation);
}

void Decode(const uint8_t* in, ContactRecord& r) {
    r.race_a = Get<uint16_t>(in, 0);
    r.race_b = Get<uint16_t>(in, 2);
    r.relation = Get<uint8_t>(in, 4);
}

void Encode(const EmpireRecord& r, uint8_t* out) {
    const int32_t fields[13] = {r.economic_power, r.military_power, r.native_population, r.trade_bonus,
                                r.captive_population, r.independent_population, r.subjects_population,
                                r.planets, r.captive_planets, r.subjugated_planets, r.moons, r.spare,
                                r.independent_colonies};
    for (int i = 0; i < 13; ++i) Put(out, 4 * i, fields[i]);
}

void Decode(const uint8_t* in, EmpireRecord& r) {
    int32_t* fields[13] = {&r.economic_power, &r.military_power, &r.native_population, &r.trade_bonus,
                           &r.captive_population, &r.independent_population, &r.subjects_population,
                           &r.planets, &r.captive_planets, &r.subjugated_planets, &r.moons, &r.spare,
                           &r.independent_colonies};
    for (int i = 0; i < 13; ++i) *fields[i] = Get<int32_t>(in, 4 * i);
}

void Encode(const NameRecord& r, uint8_t* out) {
    std::memset(out, 0, NameRecord::kSize);
    Put(out, 0, r.record_kind);
    Put(out, 4, r.format_version);
    PutString(out, 8, 50, r.sector_name);  // 8..58
}

void Decode(const uint8_t* in, NameRecord& r) {
    r.record_kind = Get<uint8_t>(in, 0);
    r.format_version = Get<int32_t>(in, 4);
    r.sector_name = GetString(in, 8, 50);
}
