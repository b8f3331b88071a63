/*
 * Translates the sector's eight record types between structs and their fixed-size byte images.
 * Encode clears the output buffer and walks the record's field list with a ToBytes; Decode walks
 * the same list with a FromBytes, so the visitor alone sets the direction. Offsets come from at::
 * in record_layout.h, while field widths come from the member types in records.h, so the two
 * headers must agree. Nothing is kept between calls: the caller supplies both the record and a
 * buffer of at least kSize bytes.
 */
#include "sector/records.h"

#include <cstring>

#include "sector/byte_io.h"
#include "sector/record_layout.h"

using namespace byteio;

namespace {

// Each record's fields are listed once (Fields below) and walked by one of these two: the
// same list encodes and decodes, so the two directions cannot disagree on an offset.
template <typename T>
concept FixedArray = requires(T v) { v.size(); v[0]; } && !std::is_same_v<T, std::string>;

// Visitor for encoding. It holds only a borrowed pointer to the start of the record, and its calls
// are const so that a temporary can be passed as const Io&.
struct ToBytes {
    uint8_t* out;
    template <typename T>
    void operator()(size_t offset, const T& value) const {
        // The choice is made at compile time, so the scalar call is never instantiated for an
        // array type, nor the array call for a scalar.
        if constexpr (FixedArray<T>) {
            PutArray(out, offset, value);
        } else {
            Put(out, offset, value);
        }
    }
    // Strings need their own entry point because a std::string does not tell the field's capacity;
    // the list passes it as chars, not counting the length byte.
    void text(size_t offset, size_t chars, const std::string& value) const { PutString(out, offset, chars, value); }
};

// Visitor for decoding, with the same call shapes as ToBytes so that either fits any field list.
// It assigns through the reference, so the record must not be const.
struct FromBytes {
    const uint8_t* in;
    template <typename T>
    void operator()(size_t offset, T& value) const {
        if constexpr (FixedArray<T>) {
            GetArray(in, offset, value);
        } else {
            // The member's declared type picks what is read, so changing a type in records.h also
            // changes which bytes are taken from the file.
            value = Get<T>(in, offset);
        }
    }
    void text(size_t offset, size_t chars, std::string& value) const { value = GetString(in, offset, chars); }
};

// R is deduced as const SystemRecord when encoding and as plain SystemRecord when decoding, which
// lets one list serve both directions.
template <typename Io, typename R>
void SystemFields(const Io& io, R& r) {
    namespace f = at::system;
    io(f::star_type, r.star_type);
    io(f::star_subclass, r.star_subclass);
    io(f::planet_count, r.planet_count);
    io(f::luminosity, r.luminosity);
    io(f::star_mass, r.star_mass);
    io(f::age, r.age);
    io(f::companion_distance, r.companion_distance);
    // Each row is itself an array, so rows go one at a time. Row k starts at 42 + 6 * k: the last,
    // k = 17, covers bytes 144 to 149, just before star_count at 150.
    for (size_t k = 0; k < kMaxOrbits; ++k) io(f::orbit_radius + f::orbit_row * k, r.orbit_radius[k]);
    io(f::star_count, r.star_count);
    io(f::first_planet, r.first_planet);
    io(f::x, r.x);
    io(f::y, r.y);
    io(f::z, r.z);
    io(f::alien_id, r.alien_id);
    // Being a listed field, this byte survives a decode and re-encode; padding such as bytes 9 to
    // 11 is not kept and comes back as zero.
    io(f::reserved, r.reserved);
    io.text(f::name, f::name_chars, r.name);
}

// The name fills the record's tail exactly: length byte at 63, then 20 characters in bytes 64 to
// 83 of 84.
template <typename Io, typename R>
void PlanetFields(const Io& io, R& r) {
    namespace f = at::planet;
    io(f::system_id, r.system_id);
    io(f::alien_id, r.alien_id);
    io(f::first_moon, r.first_moon);
    io(f::colony_alien_id, r.colony_alien_id);
    io(f::atmosphere, r.atmosphere);
    io(f::planet_type, r.planet_type);
    io(f::water_type, r.water_type);
    io(f::atmosphere_comp, r.atmosphere_comp);
    io(f::min_molecular_weight, r.min_molecular_weight);
    io(f::axial_tilt, r.axial_tilt);
    io(f::inclination, r.inclination);
    io(f::temperature, r.temperature);
    io(f::moon_count, r.moon_count);
    io(f::water_pct, r.water_pct);
    io(f::ice_pct, r.ice_pct);
    io(f::cloud_pct, r.cloud_pct);
    io(f::albedo, r.albedo);
    io(f::reserved, r.reserved);
    io(f::rotation, r.rotation);
    io(f::diameter, r.diameter);
    io(f::density, r.density);
    io(f::pressure, r.pressure);
    io(f::eccentricity, r.eccentricity);
    io(f::orbit_radius, r.orbit_radius);
    io(f::resources, r.resources);
    io(f::flags, r.flags);
    io(f::characteristics, r.characteristics);
    io.text(f::name, f::name_chars, r.name);
}

// Temperature is a two-byte value at 8 and 9 amid single-byte fields, so water_pct follows at 10.
template <typename Io, typename R>
void MoonFields(const Io& io, R& r) {
    namespace f = at::moon;
    io(f::planet_id, r.planet_id);
    io(f::atmosphere, r.atmosphere);
    io(f::moon_type, r.moon_type);
    io(f::water_type, r.water_type);
    io(f::atmosphere_comp, r.atmosphere_comp);
    io(f::temperature, r.temperature);
    io(f::water_pct, r.water_pct);
    io(f::ice_pct, r.ice_pct);
    io(f::cloud_pct, r.cloud_pct);
    io(f::albedo, r.albedo);
    io(f::reserved, r.reserved);
    io(f::diameter, r.diameter);
    io(f::density, r.density);
    io(f::pressure, r.pressure);
    io(f::orbit_radius, r.orbit_radius);
    io(f::resources, r.resources);
    io(f::flags, r.flags);
    io.text(f::name, f::name_chars, r.name);
}

template <typename Io, typename R>
void AlienFields(const Io& io, R& r) {
    namespace f = at::alien;
    // The sign is stored and loaded unchanged; HomePlanet() takes the absolute value when a reader
    // needs it.
    io(f::planet_id, r.planet_id);
    io(f::environment, r.environment);
    io(f::biology, r.biology);
    io(f::limb_pairs, r.limb_pairs);
    io(f::diet, r.diet);
    io(f::reproduction, r.reproduction);
    io(f::reproduction_method, r.reproduction_method);
    io(f::government, r.government);
    io(f::body_cover, r.body_cover);
    io(f::appearance, r.appearance);
    io(f::mass, r.mass);
    io(f::size, r.size);
    io(f::limb_type, r.limb_type);
    io(f::militancy, r.militancy);
    io(f::determination, r.determination);
    io(f::racial_tolerance, r.racial_tolerance);
    io(f::progressiveness, r.progressiveness);
    io(f::loyalty, r.loyalty);
    io(f::social_cohesion, r.social_cohesion);
    io(f::psi_power, r.psi_power);
    io(f::tech_level, r.tech_level);
    io(f::body, r.body);
    io(f::mind, r.mind);
    io(f::speed, r.speed);
    io(f::lifespan, r.lifespan);
    io(f::art, r.art);
    io(f::individualism, r.individualism);
    io(f::spatial_age, r.spatial_age);
    io(f::abilities, r.abilities);
    // Five two-byte flag arrays run back to back from 57 to 66, so hair comes at 67.
    io(f::body_colours, r.body_colours);
    io(f::hair_colours, r.hair_colours);
    io(f::body_features, r.body_features);
    io(f::eye_colours, r.eye_colours);
    io(f::eye_features, r.eye_features);
    io(f::hair, r.hair);
    io(f::religion, r.religion);
    io(f::faith, r.faith);
    io.text(f::name, f::name_chars, r.name);
}

// The last field sits at byte 26, leaving byte 27 as padding that only Encode's clearing sets.
template <typename Io, typename R>
void ColonyFields(const Io& io, R& r) {
    namespace f = at::colony;
    io(f::world_id, r.world_id);
    io(f::race_id, r.race_id);
    io(f::allegiance_id, r.allegiance_id);
    io(f::world_kind, r.world_kind);
    io(f::population, r.population);
    io(f::colony_type, r.colony_type);
    io(f::crime, r.crime);
    io(f::law, r.law);
    io(f::stability, r.stability);
    io(f::colony_age, r.colony_age);
    io(f::starport, r.starport);
    io(f::government, r.government);
    io(f::gnp, r.gnp);
    io(f::power, r.power);
    io(f::natives_pct, r.natives_pct);
    io(f::facilities, r.facilities);
    io(f::export_good, r.export_good);
    io(f::import_good, r.import_good);
}

template <typename Io, typename R>
void ContactFields(const Io& io, R& r) {
    namespace f = at::contact;
    io(f::race_a, r.race_a);
    io(f::race_b, r.race_b);
    io(f::relation, r.relation);
}

template <typename Io, typename R>
void EmpireFields(const Io& io, R& r) {
    namespace f = at::empire;
    io(f::economic_power, r.economic_power);
    io(f::military_power, r.military_power);
    io(f::native_population, r.native_population);
    io(f::trade_bonus, r.trade_bonus);
    io(f::captive_population, r.captive_population);
    io(f::independent_population, r.independent_population);
    io(f::subjects_population, r.subjects_population);
    io(f::planets, r.planets);
    io(f::captive_planets, r.captive_planets);
    io(f::subjugated_planets, r.subjugated_planets);
    io(f::moons, r.moons);
    // Carried like the other fields, so whatever value a file holds here is kept on rewriting.
    io(f::spare, r.spare);
    io(f::independent_colonies, r.independent_colonies);
}

template <typename Io, typename R>
void NameFields(const Io& io, R& r) {
    namespace f = at::name;
    io(f::record_kind, r.record_kind);
    // Loaded as found, without comparing it to kCurrentVersion; a caller that cares about the
    // version must check it.
    io(f::format_version, r.format_version);
    io.text(f::sector_name, f::sector_name_chars, r.sector_name);
}

}  // namespace

// Padding and the unused bytes of strings are written as zero.
#define RECORD_CODEC(Record, Fields)                        \
    void Encode(const Record& r, uint8_t* out) {            \
        std::memset(out, 0, Record::kSize);                 \
        Fields(ToBytes{out}, r);                            \
    }                                                       \
    void Decode(const uint8_t* in, Record& r) { Fields(FromBytes{in}, r); }

// Each line defines the Encode and Decode overloads declared in records.h. The clearing must come
// before the field walk, or it would wipe the fields just written. Decode does not reset the
// record first, so a member left out of its list would keep its earlier value.
RECORD_CODEC(SystemRecord, SystemFields)
RECORD_CODEC(PlanetRecord, PlanetFields)
RECORD_CODEC(MoonRecord, MoonFields)
RECORD_CODEC(AlienRecord, AlienFields)
RECORD_CODEC(ColonyRecord, ColonyFields)
RECORD_CODEC(ContactRecord, ContactFields)
RECORD_CODEC(EmpireRecord, EmpireFields)
RECORD_CODEC(NameRecord, NameFields)
