/*
 * Encodes records filled with plausible values and compares chosen bytes with numbers worked out
 * by hand, then decodes some of them again. Bytes produces the buffer, and I16, I32 and F32 read
 * it without help from the codec, so an error in Encode cannot cancel itself out. The samples
 * concentrate on what a pure offset check cannot show: negative numbers, one-based flags, names
 * that are too long and damaged length bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/bits.h"
#include "sector/records.h"

namespace {
// The 0xEE fill makes a byte that Encode leaves unwritten differ from a written zero.
template <typename R>
std::vector<uint8_t> Bytes(const R& r) {
    std::vector<uint8_t> b(R::kSize, 0xEE);
    Encode(r, b.data());
    return b;
}
// Joins the bytes low end first, and the cast restores the sign: FF FF gives 65535, which becomes
// -1.
int16_t I16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }
int32_t I32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened to unsigned first, as shifting a byte of 128 or more by 24 would not
    // fit an int.
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24));
}
float F32(const std::vector<uint8_t>& b, size_t at) {
    float f;
    std::memcpy(&f, &b[at], 4);
    return f;
}
}  // namespace

TEST(SystemRecordCodec, FieldsAtTheirOffsets) {
    SystemRecord s;
    s.star_type = {5, 7, 0};
    s.star_subclass = {2, 9, 0};
    s.planet_count = {3, 1, 0};
    s.luminosity = {1.0f, 0.25f, 0.0f};
    s.star_mass = {1.5f, 0.5f, 0.0f};
    s.age = 45;
    s.companion_distance = {120, -1};
    // The arguments are star, then orbit, both counted from one, whereas the file stores the three
    // stars of an orbit side by side.
    OrbitRadius(s, 1, 1) = 4;
    OrbitRadius(s, 2, 1) = -150;
    OrbitRadius(s, 3, 18) = 777;
    s.star_count = 2;
    s.first_planet = {10, 13, 14};
    s.x = -3;
    s.y = 200;
    s.z = 7;
    s.alien_id = -1;
    s.name = "Sol";
    const auto b = Bytes(s);
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(b[4], 9);
    EXPECT_EQ(b[6], 3);
    EXPECT_EQ(b[9], 0);  // padding written as zero
    EXPECT_FLOAT_EQ(F32(b, 16), 0.25f);
    EXPECT_FLOAT_EQ(F32(b, 24), 1.5f);
    EXPECT_EQ(b[36], 45);
    EXPECT_EQ(I16(b, 38), 120);
    EXPECT_EQ(I16(b, 42), 4);                       // orbit 1 of star 1
    EXPECT_EQ(I16(b, 44), -150);                    // orbit 1 of star 2
    EXPECT_EQ(I16(b, 42 + 6 * 17 + 4), 777);        // orbit 18 of star 3
    EXPECT_EQ(b[150], 2);
    // The second of three 4-byte elements that start at 152.
    EXPECT_EQ(I32(b, 156), 13);
    EXPECT_EQ(I16(b, 164), -3);
    EXPECT_EQ(I16(b, 166), 200);
    EXPECT_EQ(I16(b, 170), -1);
    EXPECT_EQ(b[173], 3);
    EXPECT_EQ(std::string(b.begin() + 174, b.begin() + 177), "Sol");
    // The last byte of the name field: what follows the three characters is zero, not leftover
    // fill.
    EXPECT_EQ(b[195], 0);

    SystemRecord back;
    Decode(b.data(), back);
    EXPECT_EQ(back.first_planet, s.first_planet);
    EXPECT_EQ(back.orbit_radius, s.orbit_radius);
    EXPECT_EQ(back.name, "Sol");
}

TEST(PlanetRecordCodec, FieldsAndCharacteristicBytes) {
    PlanetRecord p;
    p.system_id = 7;
    p.alien_id = 3;
    p.first_moon = 99;
    p.colony_alien_id = -1;
    p.atmosphere = 3;
    p.planet_type = 10;
    p.temperature = -40;
    p.rotation = 24;
    p.diameter = 12756;
    p.density = 55;
    p.pressure = 900.0f;
    p.eccentricity = 17;
    p.orbit_radius = 10;
    p.resources = {1, 2, 3, 4, 5};
    p.flags = 0x0B;
    // Flags count from one, eight to a byte. Flag 9 has index 8, which is bit value 1 of the
    // second byte, 58 + 1 = 59.
    SetFlag(p.characteristics, 9);
    SetFlag(p.characteristics, 19);
    p.name = "A name much longer than twenty";
    const auto b = Bytes(p);
    EXPECT_EQ(I32(b, 0), 7);
    EXPECT_EQ(I32(b, 8), 99);
    EXPECT_EQ(I16(b, 12), -1);
    EXPECT_EQ(b[15], 10);
    EXPECT_EQ(I16(b, 22), -40);
    EXPECT_EQ(I32(b, 32), 24);
    EXPECT_EQ(I32(b, 36), 12756);
    EXPECT_EQ(b[40], 55);
    EXPECT_FLOAT_EQ(F32(b, 44), 900.0f);
    EXPECT_EQ(I16(b, 48), 17);
    EXPECT_EQ(I16(b, 50), 10);
    EXPECT_EQ(b[56], 5);
    EXPECT_EQ(b[57], 0x0B);
    EXPECT_EQ(b[59], 1);  // characteristic 9: bit 1 of byte 59
    EXPECT_EQ(b[60], 4);  // characteristic 19: bit 3 of byte 60
    EXPECT_EQ(b[63], 20);  // cut to the field's 20 characters
    EXPECT_EQ(std::string(b.begin() + 64, b.begin() + 84), "A name much longer t");
}

TEST(OtherRecordCodecs, RoundTripAtTheirOffsets) {
    MoonRecord m;
    m.planet_id = 12;
    m.moon_type = 19;
    m.pressure = 0.5f;
    m.orbit_radius = 60000;
    m.flags = 1;
    m.name = "Luna";
    auto b = Bytes(m);
    EXPECT_EQ(b[5], 19);
    EXPECT_FLOAT_EQ(F32(b, 24), 0.5f);
    // 60000 does not fit a signed 16-bit number; I16 returns -5536 and the cast brings 60000 back.
    EXPECT_EQ(static_cast<uint16_t>(I16(b, 28)), 60000);
    EXPECT_EQ(b[35], 1);
    EXPECT_EQ(b[36], 4);

    AlienRecord a;
    a.planet_id = -5;
    a.appearance = 26;
    a.mass = 70;
    a.limb_type[0] = 3;
    a.limb_type[11] = 7;
    a.spatial_age = 12;
    SetFlag(a.abilities, 96);
    SetFlag(a.eye_features, 14);
    a.faith = 10;
    a.name = "Zorg";
    b = Bytes(a);
    EXPECT_EQ(I32(b, 0), -5);
    EXPECT_EQ(b[12], 26);
    EXPECT_EQ(I16(b, 14), 70);
    EXPECT_EQ(b[18], 3);
    EXPECT_EQ(b[29], 7);
    EXPECT_EQ(b[44], 12);
    // Ability 96 has index 95: byte 95 / 8 = 11 and bit 7, so byte 45 + 11 = 56 holds 128.
    EXPECT_EQ(b[56], 128);
    // Feature 14 has index 13: the second byte, 66, and bit 5, which is 32.
    EXPECT_EQ(b[66], 32);
    EXPECT_EQ(b[69], 10);
    EXPECT_EQ(b[70], 4);
    AlienRecord a2;
    Decode(b.data(), a2);
    // The stored planet number is negative, and HomePlanet gives it without the sign.
    EXPECT_EQ(HomePlanet(a2), 5);

    ColonyRecord c;
    c.world_id = 1234;
    c.allegiance_id = ColonyRecord::kIndependent;
    c.world_kind = 2;
    c.gnp = 5000;
    SetFlag(c.facilities, 16);
    c.import_good = 18;
    b = Bytes(c);
    EXPECT_EQ(I32(b, 0), 1234);
    // kIndependent is stored with all 16 bits set.
    EXPECT_EQ(static_cast<uint16_t>(I16(b, 6)), 65535);
    EXPECT_EQ(b[8], 2);
    EXPECT_EQ(I16(b, 18), 5000);
    EXPECT_EQ(b[24], 128);
    EXPECT_EQ(b[26], 18);
    EXPECT_EQ(b[27], 0);

    EmpireRecord e;
    e.economic_power = 1;
    e.independent_colonies = 13;
    b = Bytes(e);
    EXPECT_EQ(I32(b, 0), 1);
    EXPECT_EQ(I32(b, 48), 13);

    NameRecord n;
    n.sector_name = "Orion";
    b = Bytes(n);
    // A default NameRecord already carries record kind 0 and format version 8; the test sets
    // neither.
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(I32(b, 4), 8);
    EXPECT_EQ(b[8], 5);
    EXPECT_EQ(b[59], 0);

    ContactRecord k{3, 9, 4};
    b = Bytes(k);
    EXPECT_EQ(I16(b, 2), 9);
    EXPECT_EQ(b[4], 4);
}

TEST(Codecs, DamagedLengthByteIsCutToTheField) {
    std::vector<uint8_t> b(PlanetRecord::kSize, 'x');
    // The length byte claims 250 characters where the field has 20. Decode must clamp it, or it
    // would read far beyond the record.
    b[63] = 250;
    PlanetRecord p;
    Decode(b.data(), p);
    EXPECT_EQ(p.name.size(), 20u);
}
