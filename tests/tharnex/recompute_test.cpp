/*
 * Checks the formulas that recompute a world's physical values, without any sector files. Known
 * figures for Earth fix the scale, and further cases compare two results to check the direction of
 * an effect, such as more sea giving more oxygen. Several functions return their results through
 * reference parameters, so the variables are set up first and read after the call. Impossible
 * input must give 0 or another defined answer.
 */
#include <gtest/gtest.h>

#include "generator/physics/resources_characteristics.h"
#include "tharnex/derived.h"
#include "tharnex/tharnex.h"

using namespace tharnex;

TEST(Recompute, EarthLikeValues) {
    float mass = 0, escape = 0, gravity = 0;
    gravity_calcul(10, 12756, mass, escape, gravity);
    EXPECT_NEAR(gravity, 1.0, 0.02);
    EXPECT_NEAR(mass, 1.0, 0.03);
    // The factor turns centimetres per second into kilometres per second; Earth's escape velocity
    // is about 11.2 km/s.
    EXPECT_NEAR(escape * 0.00001, 11.2, 0.2);
    // An orbit of 10 around one solar mass takes a year, so orbits count tenths of an astronomical
    // unit.
    EXPECT_EQ(orbit_calcul(10, 1.0f), 365);
    EXPECT_NEAR(oxygene_calcul(3, 70, 2, gravity), 0.21, 0.01);
    EXPECT_FLOAT_EQ(magnetic_calcul(false, 10, 10, mass, 24), MagneticField({.density = 10, .type = 10, .rotation = 24, .mass = mass}));
}

TEST(Recompute, OxygenOnlyWhereThereIsFreeOxygen) {
    struct Case {
        uint8_t ice, water, comp;
        float gravity;
        bool some;
    };
    for (const Case& c : {Case{0, 70, 4, 1.0f, false}, Case{0, 70, 1, 1.0f, false}, Case{0, 70, 9, 1.0f, false},
                          Case{100, 0, 2, 1.0f, false}, Case{0, 70, 2, 0.0f, false}, Case{0, 0, 2, 1.0f, true},
                          Case{50, 90, 2, 2.0f, true}}) {
        // Ice over the whole surface or zero gravity gives no oxygen even with composition 2,
        // while a dry world without ice still has some.
        const float o2 = oxygene_calcul(c.ice, c.water, c.comp, c.gravity);
        // This also fails for NaN, which compares false with everything.
        EXPECT_GE(o2, 0.0f);
        EXPECT_EQ(o2 > 0.0f, c.some) << int(c.comp) << " ice " << int(c.ice) << " g " << c.gravity;
    }
    // More sea, more oxygen; more ice, less.
    EXPECT_GT(oxygene_calcul(0, 90, 2, 1.0f), oxygene_calcul(0, 10, 2, 1.0f));
    EXPECT_LT(oxygene_calcul(60, 70, 2, 1.0f), oxygene_calcul(0, 70, 2, 1.0f));
}

TEST(Recompute, DayAndNightSwings) {
    SystemRecord sys;
    sys.star_count = 2;
    sys.star_type = {5, 7, 0};
    sys.luminosity = {1.0f, 0.01f, 0};
    sys.star_mass = {1.0f, 0.3f, 0};
    sys.companion_distance = {400, 0};
    // Starting at -1 shows that the call really sets both values.
    int32_t day = -1, night = -1;
    temp_var(day, night, 10, 3, 24, 15, sys, 1);
    EXPECT_GT(day, 0);
    EXPECT_EQ(night, day);  // a standard atmosphere loses by night what it gained by day
    int32_t thinDay = 0, thinNight = 0;
    temp_var(thinDay, thinNight, 10, 6, 24, 15, sys, 1);
    EXPECT_GT(thinNight, thinDay);
    // A cold airless world cannot cool below the sky's background.
    int32_t coldDay = 0, coldNight = 0;
    temp_var(coldDay, coldNight, 10, 6, 2000, -265, sys, 1);
    // The world is at -265 + 273 = 8 K and the background at 3 K, so the night can take away 5
    // degrees at most.
    EXPECT_LE(coldNight, -265 + 273 - 3);
    // The companion's light counts: a bright companion close by warms the day side more.
    SystemRecord bright = sys;
    bright.luminosity[1] = 50.0f;
    // Distance 0 belongs to star 1, the first companion, since the main star has none.
    bright.companion_distance[0] = 50;
    int32_t brightDay = 0, brightNight = 0;
    temp_var(brightDay, brightNight, 10, 3, 24, 15, bright, 1);
    EXPECT_GT(brightDay, day);
    // Damaged inputs answer 0, never a crash.
    temp_var(day, night, 10, 3, 24, 15, sys, 7);
    EXPECT_EQ(day, 0);
    EXPECT_EQ(night, 0);
    temp_var(day, night, 10, 0, 24, 15, sys, 1);
    EXPECT_EQ(day, 0);
    EXPECT_EQ(orbit_calcul(10, 0.0f), 0);
}

TEST(Derived, BoilingPointAndSeasons) {
    EXPECT_EQ(BoilingPoint(1.0f), 100);
    // Without pressure the answer is absolute zero, the lowest value possible.
    EXPECT_EQ(BoilingPoint(0.0f), -273);
    EXPECT_LT(BoilingPoint(0.5f), 100);
    EXPECT_GT(BoilingPoint(5.0f), 100);
    EXPECT_FALSE(BoilingPoint(1e30f));
    const SeasonalSwings s = SeasonalSwingsOf(100, 25, 12000);
    EXPECT_EQ(s.eccentricity, 3);
    EXPECT_EQ(s.summer, 15);
    EXPECT_EQ(s.winter, 17);
    EXPECT_EQ(s.equator, 9);   // round((7.5 + 7 * 1.5) * 0.5) = round(9.0)
    EXPECT_EQ(s.polar, 34);    // round((25 + 7 * 6) * 0.5) = round(33.5) -> 34
}
