#pragma once
// Byte offset of every field inside its record, shared by the codecs and every in-place patch.
// A string field is a length byte at its offset followed by up to *_chars characters; an
// array's elements follow each other from its offset.
#include <cstddef>

#include "sector/codes.h"

namespace at {

namespace system {  // .sun, 196 bytes
inline constexpr size_t star_type = 0;           // 3 x uint8
inline constexpr size_t star_subclass = 3;       // 3 x uint8
inline constexpr size_t planet_count = 6;        // 3 x uint8
inline constexpr size_t luminosity = 12;         // 3 x float
inline constexpr size_t star_mass = 24;          // 3 x float
inline constexpr size_t age = 36;                // uint8
inline constexpr size_t companion_distance = 38; // 2 x int16
inline constexpr size_t orbit_radius = 42;       // 18 orbits x 3 stars x int16, orbit-major
inline constexpr size_t orbit_row = 6;           // bytes of one orbit's row
inline constexpr size_t star_count = 150;        // uint8
inline constexpr size_t first_planet = 152;      // 3 x int32
inline constexpr size_t x = 164;                 // int16
inline constexpr size_t y = 166;
inline constexpr size_t z = 168;
inline constexpr size_t alien_id = 170;          // int16
inline constexpr size_t reserved = 172;          // uint8
inline constexpr size_t name = 173;
inline constexpr size_t name_chars = 22;
}  // namespace system

namespace planet {  // .pln, 84 bytes
inline constexpr size_t system_id = 0;           // int32
inline constexpr size_t alien_id = 4;            // int32
inline constexpr size_t first_moon = 8;          // int32
inline constexpr size_t colony_alien_id = 12;    // int16
inline constexpr size_t atmosphere = 14;         // uint8 from here to reserved
inline constexpr size_t planet_type = 15;
inline constexpr size_t water_type = 16;
inline constexpr size_t atmosphere_comp = 17;
inline constexpr size_t min_molecular_weight = 18;
inline constexpr size_t axial_tilt = 19;
inline constexpr size_t inclination = 20;
inline constexpr size_t temperature = 22;        // int16
inline constexpr size_t moon_count = 24;
inline constexpr size_t water_pct = 25;
inline constexpr size_t ice_pct = 26;
inline constexpr size_t cloud_pct = 27;
inline constexpr size_t albedo = 28;
inline constexpr size_t reserved = 29;
inline constexpr size_t rotation = 32;           // int32
inline constexpr size_t diameter = 36;           // int32
inline constexpr size_t density = 40;            // uint8
inline constexpr size_t pressure = 44;           // float
inline constexpr size_t eccentricity = 48;       // uint16
inline constexpr size_t orbit_radius = 50;       // int16
inline constexpr size_t resources = 52;          // 5 x uint8
inline constexpr size_t flags = 57;              // uint8
inline constexpr size_t characteristics = 58;    // 5 x uint8
inline constexpr size_t name = 63;
inline constexpr size_t name_chars = 20;
// The characteristic set fills the bytes up to the name: a set that outgrows them is a new
// record format.
static_assert(characteristics + characteristic::kSetBytes == name, "the characteristic set changed the planet record");
}  // namespace planet

namespace moon {  // .mon, 60 bytes
inline constexpr size_t planet_id = 0;           // int32
inline constexpr size_t atmosphere = 4;          // uint8 from here to reserved, but temperature
inline constexpr size_t moon_type = 5;
inline constexpr size_t water_type = 6;
inline constexpr size_t atmosphere_comp = 7;
inline constexpr size_t temperature = 8;         // int16
inline constexpr size_t water_pct = 10;
inline constexpr size_t ice_pct = 11;
inline constexpr size_t cloud_pct = 12;
inline constexpr size_t albedo = 13;
inline constexpr size_t reserved = 14;
inline constexpr size_t diameter = 16;           // int32
inline constexpr size_t density = 20;            // uint8
inline constexpr size_t pressure = 24;           // float
inline constexpr size_t orbit_radius = 28;       // uint16
inline constexpr size_t resources = 30;          // 5 x uint8
inline constexpr size_t flags = 35;              // uint8
inline constexpr size_t name = 36;
inline constexpr size_t name_chars = 23;
}  // namespace moon

namespace alien {  // .aln, 92 bytes
inline constexpr size_t planet_id = 0;           // int32
inline constexpr size_t environment = 4;         // uint8 from here to appearance
inline constexpr size_t biology = 5;
inline constexpr size_t limb_pairs = 6;
inline constexpr size_t diet = 7;
inline constexpr size_t reproduction = 8;
inline constexpr size_t reproduction_method = 9;
inline constexpr size_t government = 10;
inline constexpr size_t body_cover = 11;
inline constexpr size_t appearance = 12;
inline constexpr size_t mass = 14;               // int16
inline constexpr size_t size = 16;               // int16
inline constexpr size_t limb_type = 18;          // 12 x uint8
inline constexpr size_t militancy = 30;          // uint8 from here to spatial_age
inline constexpr size_t determination = 31;
inline constexpr size_t racial_tolerance = 32;
inline constexpr size_t progressiveness = 33;
inline constexpr size_t loyalty = 34;
inline constexpr size_t social_cohesion = 35;
inline constexpr size_t psi_power = 36;
inline constexpr size_t tech_level = 37;
inline constexpr size_t body = 38;
inline constexpr size_t mind = 39;
inline constexpr size_t speed = 40;
inline constexpr size_t lifespan = 41;
inline constexpr size_t art = 42;
inline constexpr size_t individualism = 43;
inline constexpr size_t spatial_age = 44;
inline constexpr size_t abilities = 45;          // 12 x uint8
inline constexpr size_t body_colours = 57;       // 2 x uint8 each, to eye_features
inline constexpr size_t hair_colours = 59;
inline constexpr size_t body_features = 61;
inline constexpr size_t eye_colours = 63;
inline constexpr size_t eye_features = 65;
inline constexpr size_t hair = 67;               // uint8
inline constexpr size_t religion = 68;
inline constexpr size_t faith = 69;
inline constexpr size_t name = 70;
inline constexpr size_t name_chars = 21;
}  // namespace alien

namespace colony {  // .col, 28 bytes
inline constexpr size_t world_id = 0;            // int32
inline constexpr size_t race_id = 4;             // uint16
inline constexpr size_t allegiance_id = 6;       // uint16
inline constexpr size_t world_kind = 8;          // uint8 from here to government
inline constexpr size_t population = 9;
inline constexpr size_t colony_type = 10;
inline constexpr size_t crime = 11;
inline constexpr size_t law = 12;
inline constexpr size_t stability = 13;
inline constexpr size_t colony_age = 14;
inline constexpr size_t starport = 15;
inline constexpr size_t government = 16;
inline constexpr size_t gnp = 18;                // uint16
inline constexpr size_t power = 20;              // uint16
inline constexpr size_t natives_pct = 22;        // uint8
inline constexpr size_t facilities = 23;         // 2 x uint8
inline constexpr size_t export_good = 25;        // uint8
inline constexpr size_t import_good = 26;        // uint8
}  // namespace colony

namespace contact {  // .con, 6 bytes
inline constexpr size_t race_a = 0;              // uint16
inline constexpr size_t race_b = 2;              // uint16
inline constexpr size_t relation = 4;            // uint8
}  // namespace contact

namespace empire {  // .emp, 52 bytes: thirteen int32 in field order
inline constexpr size_t economic_power = 0;
inline constexpr size_t military_power = 4;
inline constexpr size_t native_population = 8;
inline constexpr size_t trade_bonus = 12;
inline constexpr size_t captive_population = 16;
inline constexpr size_t independent_population = 20;
inline constexpr size_t subjects_population = 24;
inline constexpr size_t planets = 28;
inline constexpr size_t captive_planets = 32;
inline constexpr size_t subjugated_planets = 36;
inline constexpr size_t moons = 40;
inline constexpr size_t spare = 44;
inline constexpr size_t independent_colonies = 48;
}  // namespace empire

namespace name {  // .nam, 60 bytes
inline constexpr size_t record_kind = 0;         // uint8
inline constexpr size_t format_version = 4;      // int32
inline constexpr size_t sector_name = 8;
inline constexpr size_t sector_name_chars = 50;
}  // namespace name

}  // namespace at
