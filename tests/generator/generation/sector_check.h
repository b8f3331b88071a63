/*
 * Reads a written sector back, checks that its records link up, and supplies dice whose outcome a
 * test controls. A test runs the generator against a base path, loads the four record files with
 * ReadSector and passes the result to ExpectSectorInvariants. That check walks the systems and
 * then the planets, with running counters for the next planet, moon and race, so gaps, overlaps
 * and orphans all surface as a mismatch. The dice stand in for random ones behind the Dice
 * interface: one keeps no state, the other counts its draws in order to throw at a chosen one.
 */
#pragma once
// Shared test fixtures: a private temporary directory, whole-sector reads, the record
// invariants every generated sector keeps, and dice with fixed behaviour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/bits.h"
#include "common/dice.h"
#include "sector/record_file.h"
#include "sector/records.h"
#include "sector/sector_files.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

namespace fs = std::filesystem;

using ::TempDir;

// The index of a record in its vector is the record number that the link fields of the other
// records hold.
struct Sector {
    std::vector<SystemRecord> systems;
    std::vector<PlanetRecord> planets;
    std::vector<MoonRecord> moons;
    std::vector<AlienRecord> aliens;
};

inline Sector ReadSector(const std::string& base) {
    Sector s;
    s.systems = ReadAll<SystemRecord>(base + ".sun");
    s.planets = ReadAll<PlanetRecord>(base + ".pln");
    s.moons = ReadAll<MoonRecord>(base + ".mon");
    s.aliens = ReadAll<AlienRecord>(base + ".aln");
    return s;
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one
// compare equal.
inline std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every link, count and order a generated sector promises its readers.
inline void ExpectSectorInvariants(const Sector& s) {
    // The record number at which the next present star has to start, carried on from system to
    // system. Stars with 2 and 3 planets must start at 0 and 2, and the star after them at 5.
    int64_t nextPlanet = 0;
    for (size_t n = 0; n < s.systems.size(); ++n) {
        SCOPED_TRACE("system " + std::to_string(n));
        const SystemRecord& sys = s.systems[n];
        // Fatal on purpose: the loop below uses the star count together with arrays of three
        // entries.
        ASSERT_GE(sys.star_count, 1);
        ASSERT_LE(sys.star_count, 3);
        EXPECT_EQ(sys.alien_id, -1);
        for (int i = 1; i <= 3; ++i) {
            if (i > sys.star_count) {
                EXPECT_EQ(sys.planet_count[i - 1], 0) << "absent star " << i;
                EXPECT_EQ(sys.luminosity[i - 1], 0.0f) << "absent star " << i;
                continue;
            }
            // Planets of one system are contiguous, star by star, in file order.
            EXPECT_EQ(sys.first_planet[i - 1], nextPlanet) << "star " << i;
            EXPECT_LE(sys.planet_count[i - 1], kMaxOrbits);
            for (int k = 1; k <= sys.planet_count[i - 1]; ++k) {
                // Orbits count from 1 and records from 0, hence the - 1: with first_planet 5,
                // orbit 1 is record 5.
                const int64_t p = sys.first_planet[i - 1] + k - 1;
                ASSERT_LT(p, static_cast<int64_t>(s.planets.size()));
                const PlanetRecord& pl = s.planets[static_cast<size_t>(p)];
                EXPECT_EQ(pl.system_id, static_cast<int32_t>(n)) << "planet " << p;
                const int16_t entry = OrbitRadius(sys, i, k);
                // The table entry carries more than a distance: 0 is stored as orbit 1, and a
                // negative entry marks a belt, stored without its sign. The next check holds in
                // both directions, so a belt type at a positive entry fails as well.
                EXPECT_EQ(pl.orbit_radius, entry == 0 ? 1 : (entry < 0 ? -entry : entry)) << "planet " << p;
                EXPECT_EQ(pl.planet_type >= 15 && pl.planet_type <= 18, entry < 0) << "planet " << p;
            }
            nextPlanet += sys.planet_count[i - 1];
        }
    }
    EXPECT_EQ(nextPlanet, static_cast<int64_t>(s.planets.size())) << "planets owned by no system";

    int64_t nextMoon = 0;
    size_t racesSeen = 0;
    for (size_t p = 0; p < s.planets.size(); ++p) {
        SCOPED_TRACE("planet " + std::to_string(p));
        const PlanetRecord& pl = s.planets[p];
        EXPECT_EQ(pl.colony_alien_id, -1);
        EXPECT_FALSE(TestBit(pl.flags, 4)) << "the generator never sets the colony bit";
        // first_moon is checked only where there are moons; without any it says nothing.
        if (pl.moon_count > 0) {
            EXPECT_EQ(pl.first_moon, nextMoon);
            for (int m = 0; m < pl.moon_count; ++m) {
                ASSERT_LT(nextMoon + m, static_cast<int64_t>(s.moons.size()));
                EXPECT_EQ(s.moons[static_cast<size_t>(nextMoon + m)].planet_id, static_cast<int32_t>(p));
            }
            nextMoon += pl.moon_count;
        }
        if (TestFlag(pl.characteristics, 19)) {
            ASSERT_GE(pl.alien_id, 0);
            ASSERT_LT(pl.alien_id, static_cast<int32_t>(s.aliens.size()));
            EXPECT_EQ(static_cast<size_t>(pl.alien_id), racesSeen) << "races in planet order";
            EXPECT_EQ(s.aliens[static_cast<size_t>(pl.alien_id)].planet_id, static_cast<int32_t>(p));
            ++racesSeen;
        }
    }
    EXPECT_EQ(nextMoon, static_cast<int64_t>(s.moons.size())) << "moons owned by no planet";
    EXPECT_EQ(racesSeen, s.aliens.size()) << "races without a home world";
}

// Every die shows its highest face; uniform(n) gives n - 1.
class MaxDice final : public Dice {
public:
    uint16_t roll(uint16_t sides, uint16_t count) override { return static_cast<uint16_t>(sides * count); }
    // Without the test for 0, n - 1 would wrap to 4294967295.
    uint32_t uniform(uint32_t n) override { return n == 0 ? 0 : n - 1; }
};

// Production dice that fail at a chosen draw: a step failing in the middle of a system.
class FailingDice final : public Dice {
public:
    // failAt counts from 1 and covers roll and uniform together, so 1 fails the very first draw; 0
    // is never reached.
    FailingDice(uint64_t seed, int64_t failAt) : dice_(seed), failAt_(failAt) {}
    uint16_t roll(uint16_t sides, uint16_t count) override {
        tick();
        return dice_.roll(sides, count);
    }
    uint32_t uniform(uint32_t n) override {
        tick();
        return dice_.uniform(n);
    }

private:
    void tick() {
        // Thrown before the inner dice are asked, so the failing draw does not advance them. The
        // equality makes it fire once; later draws would work again.
        if (++draws_ == failAt_) throw IoError("write", "sector.pln", "No space left on device");
    }
    RandomDice dice_;
    int64_t failAt_;
    int64_t draws_ = 0;
};

}  // namespace testing_support
