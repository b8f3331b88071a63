#pragma once
// The eight record types of a sector, field by field. Arrays that the file numbers from 1
// (stars 1..3, orbits 1..18, limb pairs 1..12) are 0-based here: element 0 is number 1.
// Strings hold Windows-1252 bytes, the file's own encoding (see sector/text.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sector/codes.h"

constexpr int kMaxStars = 3;
constexpr int kMaxOrbits = 18;

struct SystemRecord {  // .sun, 196 bytes
    static constexpr size_t kSize = 196;
    static constexpr const char* kExtension = ".sun";
    std::array<uint8_t, 3> star_type{};       // code 1..22, 0 = absent
    std::array<uint8_t, 3> star_subclass{};   // digit 0..9
    std::array<uint8_t, 3> planet_count{};    // orbits of each star, 0..18
    std::array<float, 3> luminosity{};        // Sun = 1
    std::array<float, 3> star_mass{};         // Sun = 1
    uint8_t age = 0;                          // tenths of a billion years
    std::array<int16_t, 2> companion_distance{};  // tenths of an A.U. from the primary
    // [orbit k-1][star i-1]: tenths of an A.U. from the star; negative = asteroid belt
    std::array<std::array<int16_t, 3>, kMaxOrbits> orbit_radius{};
    uint8_t star_count = 0;                   // 1..3
    std::array<int32_t, 3> first_planet{};    // .pln record of each star's first planet
    int16_t x = 0, y = 0, z = 0;              // cell coordinates, parsecs
    int16_t alien_id = -1;                    // .aln record or -1
    uint8_t reserved = 0;
    std::string name;                         // up to 22 bytes
};

struct PlanetRecord {  // .pln, 84 bytes
    static constexpr size_t kSize = 84;
    static constexpr const char* kExtension = ".pln";
    int32_t system_id = 0;            // .sun record
    int32_t alien_id = 0;             // .aln record, meaningful with characteristic 19
    int32_t first_moon = 0;           // .mon record, meaningful when moon_count > 0
    int16_t colony_alien_id = -1;     // .aln record tied to a colony, meaningful with flags bit 4
    uint8_t atmosphere = 0;           // density class 1..6
    uint8_t planet_type = 0;          // 1..23
    uint8_t water_type = 0;           // 1..6
    uint8_t atmosphere_comp = 0;      // 1..21
    uint8_t min_molecular_weight = 0; // 1..121
    uint8_t axial_tilt = 0;           // degrees
    uint8_t inclination = 0;          // degrees
    int16_t temperature = 0;          // degrees Celsius
    uint8_t moon_count = 0;
    uint8_t water_pct = 0;            // percent
    uint8_t ice_pct = 0;              // percent
    uint8_t cloud_pct = 0;            // percent
    uint8_t albedo = 0;               // hundredths
    uint8_t reserved = 0;
    int32_t rotation = 0;             // hours
    int32_t diameter = 0;             // km; belts: width class 1..11
    uint8_t density = 0;              // tenths of Earth's
    float pressure = 0;               // atmospheres; 900 = crushing
    uint16_t eccentricity = 0;        // thousandths
    int16_t orbit_radius = 0;         // tenths of an A.U.
    std::array<uint8_t, 5> resources{};  // Metal, Radioactive, Precious, Crystal, Gems
    uint8_t flags = 0;                // 1 giant, 2 day locked, 3 tainted liquid, 4 colony
    CharacteristicSet characteristics{};  // flags 1..40
    std::string name;                 // up to 20 bytes
};

struct MoonRecord {  // .mon, 60 bytes
    static constexpr size_t kSize = 60;
    static constexpr const char* kExtension = ".mon";
    int32_t planet_id = 0;            // .pln record
    uint8_t atmosphere = 0;           // 1..6
    uint8_t moon_type = 0;            // planet type codes; 19 = ring
    uint8_t water_type = 0;           // 1..6
    uint8_t atmosphere_comp = 0;      // 1..21
    int16_t temperature = 0;          // degrees Celsius
    uint8_t water_pct = 0;
    uint8_t ice_pct = 0;
    uint8_t cloud_pct = 0;
    uint8_t albedo = 0;               // hundredths
    uint8_t reserved = 0;
    int32_t diameter = 0;             // km; 0 for a ring
    uint8_t density = 0;              // tenths of Earth's
    float pressure = 0;               // atmospheres
    uint16_t orbit_radius = 0;        // thousands of km from the planet
    std::array<uint8_t, 5> resources{};
    uint8_t flags = 0;                // 1 icy body, 3 tainted liquid, 4 colony
    std::string name;                 // up to 23 bytes
};

struct AlienRecord {  // .aln, 92 bytes
    static constexpr size_t kSize = 92;
    static constexpr const char* kExtension = ".aln";
    int32_t planet_id = 0;            // home planet in .pln; readers use the absolute value
    uint8_t environment = 0;          // 1..5
    uint8_t biology = 0;              // 1..9
    uint8_t limb_pairs = 0;           // 0..10
    uint8_t diet = 0;                 // 1..8
    uint8_t reproduction = 0;         // 1..5
    uint8_t reproduction_method = 0;  // 1..4
    uint8_t government = 0;           // 1..27
    uint8_t body_cover = 0;           // 1..12
    uint8_t appearance = 0;           // 1..26
    int16_t mass = 0;                 // kg
    int16_t size = 0;                 // cm
    std::array<uint8_t, 12> limb_type{};  // limb pair i at [i-1]; 0-based limb table
    uint8_t militancy = 0;
    uint8_t determination = 0;
    uint8_t racial_tolerance = 0;
    uint8_t progressiveness = 0;
    uint8_t loyalty = 0;
    uint8_t social_cohesion = 0;
    uint8_t psi_power = 0;
    uint8_t tech_level = 0;           // 1..10
    uint8_t body = 0;
    uint8_t mind = 0;
    uint8_t speed = 0;
    uint8_t lifespan = 0;             // units of 5 years; 200+ = immortal
    uint8_t art = 0;
    uint8_t individualism = 0;
    uint8_t spatial_age = 0;          // 0 = no space travel
    std::array<uint8_t, 12> abilities{};     // flags 1..96
    std::array<uint8_t, 2> body_colours{};   // flags 1..16
    std::array<uint8_t, 2> hair_colours{};
    std::array<uint8_t, 2> body_features{};
    std::array<uint8_t, 2> eye_colours{};
    std::array<uint8_t, 2> eye_features{};   // flags 1..14
    uint8_t hair = 0;                 // 1..8
    uint8_t religion = 0;             // 1..11
    uint8_t faith = 0;                // 0..10
    std::string name;                 // up to 21 bytes
};

struct ColonyRecord {  // .col, 28 bytes
    static constexpr size_t kSize = 28;
    static constexpr const char* kExtension = ".col";
    static constexpr uint16_t kIndependent = 65535;
    int32_t world_id = 0;             // .pln (world_kind 1) or .mon (world_kind 2)
    uint16_t race_id = 0;             // colonists' race
    uint16_t allegiance_id = 0;       // owning race, 65535 = independent
    uint8_t world_kind = 1;           // 1 planet, 2 moon
    uint8_t population = 0;           // code 0..69
    uint8_t colony_type = 0;          // 1..11
    uint8_t crime = 0;                // 1..10
    uint8_t law = 0;                  // 1..10
    uint8_t stability = 0;            // 1..10
    uint8_t colony_age = 0;           // centuries, 255 = unknown
    uint8_t starport = 0;             // 1..5
    uint8_t government = 0;           // 1..27
    uint16_t gnp = 0;                 // MCr
    uint16_t power = 0;               // military power
    uint8_t natives_pct = 0;          // percent
    std::array<uint8_t, 2> facilities{};  // flags 1..16
    uint8_t export_good = 0;          // 0..18
    uint8_t import_good = 0;          // 0..18
};

struct ContactRecord {  // .con, 6 bytes
    static constexpr size_t kSize = 6;
    static constexpr const char* kExtension = ".con";
    uint16_t race_a = 0;
    uint16_t race_b = 0;
    uint8_t relation = 0;             // 1..5
};

struct EmpireRecord {  // .emp, 52 bytes; record i is race i's empire
    static constexpr size_t kSize = 52;
    static constexpr const char* kExtension = ".emp";
    int32_t economic_power = 0;       // MCr
    int32_t military_power = 0;
    int32_t native_population = 0;    // millions
    int32_t trade_bonus = 0;          // MCr
    int32_t captive_population = 0;   // millions
    int32_t independent_population = 0;  // millions
    int32_t subjects_population = 0;  // millions
    int32_t planets = 0;
    int32_t captive_planets = 0;
    int32_t subjugated_planets = 0;
    int32_t moons = 0;
    int32_t spare = 0;
    int32_t independent_colonies = 0;
};

struct NameRecord {  // .nam, 60 bytes; record 0 is the sector header
    static constexpr size_t kSize = 60;
    static constexpr const char* kExtension = ".nam";
    static constexpr int32_t kCurrentVersion = 8;
    uint8_t record_kind = 0;          // 0 for the header
    int32_t format_version = kCurrentVersion;
    std::string sector_name;          // up to 50 bytes
};

// Byte codecs: exactly R::kSize bytes, little-endian, padding and unused string bytes zero.
// A string longer than its field is cut to the field's capacity.
void Encode(const SystemRecord& r, uint8_t* out);
void Encode(const PlanetRecord& r, uint8_t* out);
void Encode(const MoonRecord& r, uint8_t* out);
void Encode(const AlienRecord& r, uint8_t* out);
void Encode(const ColonyRecord& r, uint8_t* out);
void Encode(const ContactRecord& r, uint8_t* out);
void Encode(const EmpireRecord& r, uint8_t* out);
void Encode(const NameRecord& r, uint8_t* out);

void Decode(const uint8_t* in, SystemRecord& r);
void Decode(const uint8_t* in, PlanetRecord& r);
void Decode(const uint8_t* in, MoonRecord& r);
void Decode(const uint8_t* in, AlienRecord& r);
void Decode(const uint8_t* in, ColonyRecord& r);
void Decode(const uint8_t* in, ContactRecord& r);
void Decode(const uint8_t* in, EmpireRecord& r);
void Decode(const uint8_t* in, NameRecord& r);

// Orbit table access with the file's 1-based numbering: orbit k (1..18) of star i (1..3).
inline int16_t& OrbitRadius(SystemRecord& s, int star, int orbit) { return s.orbit_radius[orbit - 1][star - 1]; }
inline int16_t OrbitRadius(const SystemRecord& s, int star, int orbit) { return s.orbit_radius[orbit - 1][star - 1]; }

// Absolute value of a race's planet_id (records from elsewhere may store it negative), as a
// wider integer so the most negative value has one too; readers find no planet that far.
inline int64_t HomePlanet(const AlienRecord& a) { return a.planet_id < 0 ? -int64_t{a.planet_id} : a.planet_id; }
