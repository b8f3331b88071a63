// Naming one system: the style its records choose, planets and moons after their system,
// given names kept, and uniqueness over a sector-sized run.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "names/system_names.h"
#include "sector/text.h"

using namespace names;

namespace {

// A system of `perStar` planets around each of `stars` stars; planet 0 has `moons` moons.
struct Unit {
    SystemRecord system;
    std::vector<PlanetRecord> planets;
    std::vector<MoonRecord> moons;
    std::vector<AlienRecord> races;
    SystemRecords records() { return {system, planets, moons, races}; }
};

Unit MakeUnit(int stars, int perStar, int moons, int races = 0, uint8_t atmosphere = 0) {
    Unit u;
    u.system.star_count = static_cast<uint8_t>(stars);
    for (int s = 0; s < stars; ++s) u.system.planet_count[static_cast<size_t>(s)] = static_cast<uint8_t>(perStar);
    u.planets.resize(static_cast<size_t>(stars * perStar));
    for (auto& p : u.planets) p.atmosphere_comp = atmosphere;
    for (int m = 0; m < moons; ++m) u.moons.emplace_back().planet_id = 0;
    for (int r = 0; r < races; ++r) u.races.emplace_back().planet_id = 0;
    return u;
}

}  // namespace

TEST(SystemNames, PlanetsAndMoonsTakeTheSystemsName) {
    Unit u = MakeUnit(2, 2, 3);
    u.moons.emplace_back().planet_id = 3;  // the second star's second planet
    SystemRecords r = u.records();
    NameSystem(r, {1, 2});
    const std::string& s = u.system.name;
    ASSERT_FALSE(s.empty());
    EXPECT_LE(s.size(), kBaseNameLength);
    EXPECT_EQ(u.planets[0].name, s + " b");
    EXPECT_EQ(u.planets[1].name, s + " c");
    EXPECT_EQ(u.planets[2].name, s + " Bb");
    EXPECT_EQ(u.planets[3].name, s + " Bc");
    EXPECT_EQ(u.moons[0].name, s + " b I");
    EXPECT_EQ(u.moons[2].name, s + " b III");
    EXPECT_EQ(u.moons[3].name, s + " Bc I");
}

TEST(SystemNames, GivenNamesStayAndTheRestFitsAroundThem) {
    Unit u = MakeUnit(1, 3, 2);
    u.planets[0].name = "Eden";
    u.planets[1].name = std::string(20, 'x');  // too long for a moon's numeral after it
    u.moons[1].planet_id = 1;
    u.races.emplace_back().planet_id = 0;
    u.races[0].name = "Folk";
    SystemRecords r = u.records();
    NameSystem(r, {1, 2});
    EXPECT_EQ(u.planets[0].name, "Eden");
    EXPECT_EQ(u.planets[1].name, std::string(20, 'x'));
    EXPECT_EQ(u.races[0].name, "Folk");
    EXPECT_EQ(u.moons[0].name, "Eden I");
    EXPECT_EQ(u.moons[1].name, u.system.name + " c I");
    EXPECT_EQ(u.planets[2].name, u.system.name + " d");

    // A given system name too long to carry suffixes leaves it alone; the worlds take a stem.
    Unit v = MakeUnit(1, 1, 1);
    v.system.name = "The Long Way Round To";
    SystemRecords rv = v.records();
    NameSystem(rv, {1, 2});
    EXPECT_EQ(v.system.name, "The Long Way Round To");
    EXPECT_LE(v.planets[0].name.size(), kNameLength);
    EXPECT_LE(v.moons[0].name.size(), kNameLength);
    EXPECT_TRUE(IsWellFormedName(v.moons[0].name)) << v.moons[0].name;
}

TEST(SystemNames, LongestSuffixesStillFit) {
    EXPECT_EQ(Roman(1), "I");
    EXPECT_EQ(Roman(4), "IV");
    EXPECT_EQ(Roman(8), "VIII");
    EXPECT_EQ(Roman(12), "XII");
    EXPECT_EQ(PlanetSuffix(1, 0), "b");
    EXPECT_EQ(PlanetSuffix(3, 17), "Cs");
    EXPECT_EQ(PlanetSuffix(1, 30), "be");  // past "z": letter pairs
    // Three stars of 18 orbits, a gas giant of 12 moons on the last one.
    for (uint64_t key = 0; key < 200; ++key) {
        Unit u = MakeUnit(3, 18, 0);
        for (int m = 0; m < 12; ++m) u.moons.emplace_back().planet_id = 53;
        SystemRecords r = u.records();
        NameSystem(r, {9, key});
        ASSERT_EQ(u.moons[7].name, u.planets[53].name + " VIII");
        for (const auto& m : u.moons) ASSERT_TRUE(IsWellFormedName(m.name)) << m.name;
    }
}

TEST(SystemNames, StyleFollowsTheRecords) {
    EXPECT_EQ(StyleOf(MakeUnit(1, 2, 0).records()), Style::Catalogue);
    Unit colonial = MakeUnit(1, 2, 0, 0, 2);  // nitrogen-oxygen air
    EXPECT_EQ(StyleOf(colonial.records()), Style::Colonial);
    Unit alien = MakeUnit(1, 2, 0, 1, 2);
    EXPECT_EQ(StyleOf(alien.records()), Style::Alien);
}

// The home system is named in its race's language: race and home share more two-letter
// pieces than a race and some other race's home.
TEST(SystemNames, ARacesHomeSpeaksItsLanguage) {
    std::vector<std::pair<std::string, std::string>> homes;
    for (uint64_t key = 0; key < 600; ++key) {
        Unit u = MakeUnit(1, 3, 0, 1);
        SystemRecords r = u.records();
        NameSystem(r, {3, key});
        homes.emplace_back(u.races[0].name, u.system.name);
    }
    const auto shared = [](const std::string& a, const std::string& b) {
        int n = 0;
        for (size_t i = 0; i + 2 <= a.size(); ++i) {
            n += b.find(a.substr(i, 2)) != std::string::npos;
        }
        return n;
    };
    double own = 0, other = 0;
    for (size_t i = 0; i < homes.size(); ++i) {
        own += shared(homes[i].first, homes[i].second);
        other += shared(homes[i].first, homes[(i + 1) % homes.size()].second);
    }
    EXPECT_GT(own, 2.0 * other) << "own " << own << ", other " << other;
}

// A sector-sized run: the writer's claims leave every system and race name unique, and
// second draws stay rare.
TEST(SystemNames, UniqueOverALargeSector) {
    UsedNames used;
    std::unordered_set<std::string> seen;
    constexpr uint64_t kSystems = 300000;
    int64_t redrawn = 0;
    for (uint64_t key = 0; key < kSystems; ++key) {
        const int kind = static_cast<int>(key % 10);  // mostly catalogue, some colonial, some alien
        Unit u = MakeUnit(1, 2, 1, kind == 0 ? 1 : 0, kind == 1 ? 2 : 0);
        SystemRecords r = u.records();
        NameSystem(r, {42, key});
        const std::string first = u.system.name;
        ClaimNames(r, {42, key}, used);
        redrawn += first != u.system.name;
        ASSERT_TRUE(seen.insert(u.system.name).second) << "system " << key << ": " << u.system.name;
        for (const auto& race : u.races) ASSERT_TRUE(seen.insert(race.name).second) << "race of " << key;
        ASSERT_EQ(u.planets[1].name, u.system.name + " c");
    }
    EXPECT_EQ(used.size(), seen.size());
    EXPECT_LT(redrawn, static_cast<int64_t>(kSystems / 12)) << redrawn << " second draws";
}
