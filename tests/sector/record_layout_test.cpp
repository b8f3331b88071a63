// Every field of every record, at the byte offset the file format gives it, in both directions.
// The offsets here are written out as numbers on purpose: they are the format, and a codec or
// a named offset that drifts from them must fail here.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sector/records.h"

namespace {

// One field, or one array of equal elements, as the test sees it. Both accessors carry an element
// as raw bits in a uint32_t, so CheckLayout can treat bytes, 16-bit numbers and floats in one loop
// without knowing their types.
template <typename R>
struct Field {
    std::string name;
    size_t offset;  // of element 0
    size_t width;   // bytes of one element
    size_t count;   // elements, 1 for a scalar
    std::function<void(R&, size_t, uint32_t)> set;  // element k from its raw little-endian bits
    // Takes the record by value because the accessor wants a mutable reference; the copy supplies
    // one even when the caller's record is const.
    std::function<uint32_t(R, size_t)> get;
};

// T stands in no parameter, so the caller must spell it out; its size becomes the field's width.
// An element may be at most 4 bytes wide, since both lambdas copy sizeof(T) bytes to or from a
// uint32_t.
template <typename R, typename T, typename Access>
Field<R> Make(const char* name, size_t offset, size_t count, Access access) {
    return {name, offset, sizeof(T), count,
            [access](R& r, size_t k, uint32_t bits) { std::memcpy(&access(r, k), &bits, sizeof(T)); },
            [access](R r, size_t k) {
                // A narrow element fills just the low bytes on a little-endian host. Starting from
                // zero leaves the rest clear, which is what ReadBits does too, so the two results
                // can be compared.
                uint32_t bits = 0;
                std::memcpy(&bits, &access(r, k), sizeof(T));
                return bits;
            }};
}

// The width follows the struct's declared type, while the offset is given by hand. The "auto&"
// return is needed: with a plain return the lambda would hand back a copy, whose address Make
// could not take.
#define SCALAR(R, f, off) Make<R, decltype(R::f)>(#f, off, 1, [](R& r, size_t) -> auto& { return r.f; })
// Needs a std::array member, whose length becomes the count. For example luminosity has three
// 4-byte elements from byte 12, so it fills 12 to 23 and star_mass can start at 24.
#define ARRAY(R, f, off)                                                                               \
    Make<R, typename decltype(R::f)::value_type>(#f, off, std::tuple_size_v<decltype(R::f)>,           \
                                                 [](R& r, size_t k) -> auto& { return r.f[k]; })

// Takes chars + 1 bytes in the record: {173, 22} covers bytes 173 to 195.
struct Text {
    size_t offset, chars;  // length byte, then the characters
};

template <typename R>
struct Layout {
    std::vector<Field<R>> fields;
    std::optional<Text> name;
    // Must be set whenever name is set, because CheckLayout dereferences it after testing name
    // alone.
    std::string R::*text = nullptr;
};

// Zero-extends: the bytes FF FF of an int16_t give 65535, not -1. The caller keeps width within 4
// and at + width within the buffer, as nothing is checked here.
uint32_t ReadBits(const std::vector<uint8_t>& b, size_t at, size_t width) {
    uint32_t bits = 0;
    std::memcpy(&bits, &b[at], width);
    return bits;
}

// Encode: every element gets its own bytes, found at its offset; every byte no field owns is
// zero. Decode: a buffer of distinct bytes gives every element the bytes at its offset.
template <typename R>
void CheckLayout(const Layout<R>& layout) {
    R r{};
    std::vector<bool> owned(R::kSize, false);
    // A byte counter, so values stay distinct for the first 255 field bytes. The longest record
    // here has its fields below byte 173.
    uint8_t next = 1;
    auto distinct = [&next](size_t width) {
        uint32_t bits = 0;
        // The low byte takes the lowest number. A first field of width 2 gets 0x0201 and a
        // following one of width 4 gets 0x06050403, so a swapped byte order shows up as well as a
        // wrong place.
        for (size_t i = 0; i < width; ++i) bits |= uint32_t{next++} << (8 * i);
        return bits;
    };
    // Runs parallel to layout.fields: values[i][k] is what element k of field i was given.
    std::vector<std::vector<uint32_t>> values;
    for (const auto& f : layout.fields) {
        values.emplace_back();
        for (size_t k = 0; k < f.count; ++k) {
            values.back().push_back(distinct(f.width));
            f.set(r, k, values.back().back());
            for (size_t i = 0; i < f.width; ++i) {
                const size_t at = f.offset + k * f.width + i;
                // Must come before owned[at] is touched, since indexing a vector does not check
                // the range. A failed ASSERT returns from CheckLayout at once.
                ASSERT_LT(at, R::kSize) << f.name;
                ASSERT_FALSE(owned[at]) << f.name << " overlaps another field at byte " << at;
                owned[at] = true;
            }
        }
    }
    std::string text;
    if (layout.name) {
        // The name is filled to its capacity, so the length byte must equal chars and each
        // character position is compared.
        text = std::string(layout.name->chars, 'a');
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('A' + i % 26);
        r.*layout.text = text;
        // Runs to chars inclusive because the length byte comes first.
        for (size_t i = 0; i <= layout.name->chars; ++i) owned[layout.name->offset + i] = true;
    }

    // With a fill other than zero, a padding byte that Encode skips stays 0xEE and fails the check
    // below.
    std::vector<uint8_t> b(R::kSize, 0xEE);
    Encode(r, b.data());
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const auto& f = layout.fields[i];
        for (size_t k = 0; k < f.count; ++k) {
            EXPECT_EQ(ReadBits(b, f.offset + k * f.width, f.width), values[i][k])
                << "encoded " << f.name << "[" << k << "]";
        }
    }
    if (layout.name) {
        EXPECT_EQ(b[layout.name->offset], layout.name->chars) << "name length";
        EXPECT_EQ(std::string(b.begin() + layout.name->offset + 1, b.begin() + layout.name->offset + 1 + layout.name->chars), text);
    }
    // In a system record, for instance, bytes 9 to 11 lie between planet_count and luminosity and
    // belong to no field.
    for (size_t at = 0; at < R::kSize; ++at) {
        if (!owned[at]) {
            EXPECT_EQ(b[at], 0) << "padding byte " << at;
        }
    }

    std::vector<uint8_t> in(R::kSize);
    // Since 7 is odd, the pattern repeats only after 256 bytes. Byte 36 gets 255 and byte 37 gets
    // 262 - 256 = 6, so a field read one byte off gives another value.
    for (size_t at = 0; at < R::kSize; ++at) in[at] = static_cast<uint8_t>(at * 7 + 3);
    // The pattern could put a length here that the field cannot hold: byte 173 would be 190 for a
    // name of 22 characters. A length of 2 also shows that Decode stops at the length instead of
    // taking the whole field.
    if (layout.name) in[layout.name->offset] = 2;
    R back;
    Decode(in.data(), back);
    for (const auto& f : layout.fields) {
        for (size_t k = 0; k < f.count; ++k) {
            // Bits are compared, not values, so a float whose pattern happens to be a NaN still
            // equals itself.
            EXPECT_EQ(f.get(back, k), ReadBits(in, f.offset + k * f.width, f.width))
                << "decoded " << f.name << "[" << k << "]";
        }
    }
    if (layout.name) {
        const size_t at = layout.name->offset + 1;
        EXPECT_EQ(back.*layout.text, std::string(in.begin() + at, in.begin() + at + 2));
    }
}

}  // namespace

TEST(RecordLayout, System) {
    using R = SystemRecord;
    Layout<R> l{{ARRAY(R, star_type, 0), ARRAY(R, star_subclass, 3), ARRAY(R, planet_count, 6),
                 ARRAY(R, luminosity, 12), ARRAY(R, star_mass, 24), SCALAR(R, age, 36),
                 ARRAY(R, companion_distance, 38), SCALAR(R, star_count, 150), ARRAY(R, first_planet, 152),
                 SCALAR(R, x, 164), SCALAR(R, y, 166), SCALAR(R, z, 168), SCALAR(R, alien_id, 170),
                 SCALAR(R, reserved, 172)},
                Text{173, 22},
                &R::name};
    // Each orbit takes three 2-byte radii: orbit 1 starts at byte 42, orbit 2 at 48, and orbit 18
    // at 144, ending just before star_count at 150.
    for (size_t orbit = 0; orbit < kMaxOrbits; ++orbit) {  // orbit-major rows of three stars
        // The lambda outlives this pass of the loop, so it captures orbit by value. The temporary
        // string may go, because Make copies the name into the Field.
        l.fields.push_back(Make<R, int16_t>(("orbit " + std::to_string(orbit + 1)).c_str(), 42 + 6 * orbit, 3,
                                            [orbit](R& r, size_t star) -> auto& { return r.orbit_radius[orbit][star]; }));
    }
    CheckLayout(l);
}

TEST(RecordLayout, Planet) {
    using R = PlanetRecord;
    CheckLayout(Layout<R>{
        {SCALAR(R, system_id, 0), SCALAR(R, alien_id, 4), SCALAR(R, first_moon, 8), SCALAR(R, colony_alien_id, 12),
         SCALAR(R, atmosphere, 14), SCALAR(R, planet_type, 15), SCALAR(R, water_type, 16),
         SCALAR(R, atmosphere_comp, 17), SCALAR(R, min_molecular_weight, 18), SCALAR(R, axial_tilt, 19),
         SCALAR(R, inclination, 20), SCALAR(R, temperature, 22), SCALAR(R, moon_count, 24),
         SCALAR(R, water_pct, 25), SCALAR(R, ice_pct, 26), SCALAR(R, cloud_pct, 27), SCALAR(R, albedo, 28),
         SCALAR(R, reserved, 29), SCALAR(R, rotation, 32), SCALAR(R, diameter, 36), SCALAR(R, density, 40),
         SCALAR(R, pressure, 44), SCALAR(R, eccentricity, 48), SCALAR(R, orbit_radius, 50),
         ARRAY(R, resources, 52), SCALAR(R, flags, 57), ARRAY(R, characteristics, 58)},
        Text{63, 20},
        &R::name});
}

TEST(RecordLayout, Moon) {
    using R = MoonRecord;
    CheckLayout(Layout<R>{
        {SCALAR(R, planet_id, 0), SCALAR(R, atmosphere, 4), SCALAR(R, moon_type, 5), SCALAR(R, water_type, 6),
         SCALAR(R, atmosphere_comp, 7), SCALAR(R, temperature, 8), SCALAR(R, water_pct, 10), SCALAR(R, ice_pct, 11),
         SCALAR(R, cloud_pct, 12), SCALAR(R, albedo, 13), SCALAR(R, reserved, 14), SCALAR(R, diameter, 16),
         SCALAR(R, density, 20), SCALAR(R, pressure, 24), SCALAR(R, orbit_radius, 28), ARRAY(R, resources, 30),
         SCALAR(R, flags, 35)},
        Text{36, 23},
        &R::name});
}

TEST(RecordLayout, Alien) {
    using R = AlienRecord;
    CheckLayout(Layout<R>{
        {SCALAR(R, planet_id, 0), SCALAR(R, environment, 4), SCALAR(R, biology, 5), SCALAR(R, limb_pairs, 6),
         SCALAR(R, diet, 7), SCALAR(R, reproduction, 8), SCALAR(R, reproduction_method, 9),
         SCALAR(R, government, 10), SCALAR(R, body_cover, 11), SCALAR(R, appearance, 12), SCALAR(R, mass, 14),
         SCALAR(R, size, 16), ARRAY(R, limb_type, 18), SCALAR(R, militancy, 30), SCALAR(R, determination, 31),
         SCALAR(R, racial_tolerance, 32), SCALAR(R, progressiveness, 33), SCALAR(R, loyalty, 34),
         SCALAR(R, social_cohesion, 35), SCALAR(R, psi_power, 36), SCALAR(R, tech_level, 37), SCALAR(R, body, 38),
         SCALAR(R, mind, 39), SCALAR(R, speed, 40), SCALAR(R, lifespan, 41), SCALAR(R, art, 42),
         SCALAR(R, individualism, 43), SCALAR(R, spatial_age, 44), ARRAY(R, abilities, 45),
         ARRAY(R, body_colours, 57), ARRAY(R, hair_colours, 59), ARRAY(R, body_features, 61),
         ARRAY(R, eye_colours, 63), ARRAY(R, eye_features, 65), SCALAR(R, hair, 67), SCALAR(R, religion, 68),
         SCALAR(R, faith, 69)},
        Text{70, 21},
        &R::name});
}

TEST(RecordLayout, Colony) {
    using R = ColonyRecord;
    // Without a name the member pointer stays null and CheckLayout skips its text steps.
    CheckLayout(Layout<R>{
        {SCALAR(R, world_id, 0), SCALAR(R, race_id, 4), SCALAR(R, allegiance_id, 6), SCALAR(R, world_kind, 8),
         SCALAR(R, population, 9), SCALAR(R, colony_type, 10), SCALAR(R, crime, 11), SCALAR(R, law, 12),
         SCALAR(R, stability, 13), SCALAR(R, colony_age, 14), SCALAR(R, starport, 15), SCALAR(R, government, 16),
         SCALAR(R, gnp, 18), SCALAR(R, power, 20), SCALAR(R, natives_pct, 22), ARRAY(R, facilities, 23),
         SCALAR(R, export_good, 25), SCALAR(R, import_good, 26)}, std::nullopt, nullptr});
}

TEST(RecordLayout, Contact) {
    using R = ContactRecord;
    CheckLayout(Layout<R>{{SCALAR(R, race_a, 0), SCALAR(R, race_b, 2), SCALAR(R, relation, 4)}, std::nullopt, nullptr});
}

TEST(RecordLayout, Empire) {
    using R = EmpireRecord;
    CheckLayout(Layout<R>{
        {SCALAR(R, economic_power, 0), SCALAR(R, military_power, 4), SCALAR(R, native_population, 8),
         SCALAR(R, trade_bonus, 12), SCALAR(R, captive_population, 16), SCALAR(R, independent_population, 20),
         SCALAR(R, subjects_population, 24), SCALAR(R, planets, 28), SCALAR(R, captive_planets, 32),
         SCALAR(R, subjugated_planets, 36), SCALAR(R, moons, 40), SCALAR(R, spare, 44),
         SCALAR(R, independent_colonies, 48)}, std::nullopt, nullptr});
}

TEST(RecordLayout, Name) {
    using R = NameRecord;
    // The length byte at 8 and 50 characters end at byte 58; anything after that is checked as
    // padding.
    CheckLayout(Layout<R>{{SCALAR(R, record_kind, 0), SCALAR(R, format_version, 4)}, Text{8, 50}, &R::sector_name});
}
