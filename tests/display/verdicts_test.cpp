/*
 * Checks the verdicts a planet record leads to: its air, whether people or a given race could live
 * there, and its dangers. Each test builds a PlanetRecord from one Earth-like base, turns it into
 * WorldFacts with FactsOf, and hands those facts to the verdict functions, so the record itself is
 * not judged directly. The expected values cover both the verdict and the text that explains it,
 * which makes the wording part of what is pinned here.
 */
#include <gtest/gtest.h>

#include "common/bits.h"
#include "display/verdicts.h"
#include "sector/codes.h"

using namespace display;

namespace {

// Earth: 12,756 km, density 1.0 of Earth's, 1 atm of nitrogen/oxygen, 70 % oceans.
PlanetRecord EarthLike() {
    PlanetRecord p;
    p.planet_type = planet::kTerran;
    p.atmosphere = atmosphere::kStandard;
    p.atmosphere_comp = composition::kNitrogenOxygen;
    p.pressure = 1.0f;
    p.temperature = 15;
    p.diameter = 12756;
    // Density is held in tenths of Earth's, so 10 is the 1.0 named above and the 7 of the
    // Mars-like case below is 0.7.
    p.density = 10;
    p.water_type = water::kOceans;
    p.water_pct = 70;
    p.ice_pct = 3;
    return p;
}

// The record comes in by value, so the change works on a copy and the caller's record stays as it
// was.
PlanetRecord With(PlanetRecord p, auto change) {
    change(p);
    return p;
}

}  // namespace

TEST(Verdicts, AirOfKnownWorlds) {
    struct Case {
        const char* name;
        PlanetRecord world;
        Air air;
        bool habitable;
    };
    // Each world states just what differs from Earth; a field left out keeps its Earth value, so
    // the Venus-like case still carries 3 % ice. The last four change a single field, which ties
    // their verdict to that field alone.
    const Case cases[] = {
        {"Earth-like", EarthLike(), Air::kBreathable, true},
        {"Venus-like", With(EarthLike(), [](PlanetRecord& p) {
             p.planet_type = planet::kHotHouse; p.atmosphere = atmosphere::kMassive;
             p.atmosphere_comp = composition::kCarbonDioxide; p.pressure = 92.0f; p.temperature = 464;
             p.diameter = 12104; p.density = 9; p.water_type = water::kNone; p.water_pct = 0; }),
         Air::kToxic, false},
        {"Mars-like", With(EarthLike(), [](PlanetRecord& p) {
             p.planet_type = planet::kArid; p.atmosphere = atmosphere::kVeryThin;
             p.atmosphere_comp = composition::kCarbonDioxide; p.pressure = 0.006f; p.temperature = -63;
             p.diameter = 6792; p.density = 7; p.water_type = water::kIceSheets; p.water_pct = 0; }),
         Air::kVacuum, false},
        {"vacuum rock", With(EarthLike(), [](PlanetRecord& p) {
             p.planet_type = planet::kRock; p.atmosphere = atmosphere::kVacuum;
             p.atmosphere_comp = composition::kNone; p.pressure = 0; p.temperature = -150;
             p.diameter = 3000; p.density = 6; p.water_type = water::kNone; p.water_pct = 0; }),
         Air::kVacuum, false},
        {"chlorine world", With(EarthLike(), [](PlanetRecord& p) { p.atmosphere_comp = composition::kChlorine; }),
         Air::kCorrosive, false},
        {"thin Earth", With(EarthLike(), [](PlanetRecord& p) { p.pressure = 0.3f; }), Air::kThin, false},
        {"crushing Earth", With(EarthLike(), [](PlanetRecord& p) { p.pressure = 5.0f; }), Air::kDense, false},
        {"gas giant", With(EarthLike(), [](PlanetRecord& p) { p.planet_type = planet::kGasGiant; }),
         Air::kNoSurface, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorldFacts facts = FactsOf(c.world);
        // Comparing the names instead of the enumerators lets a failure print words.
        EXPECT_EQ(AirName(AirOf(facts).kind), AirName(c.air));
        const Habitability human = HumanHabitability(facts);
        EXPECT_EQ(human.habitable, c.habitable) << HabitabilityText(human);
        // Reasons are given exactly when the world is refused: a habitable verdict with a reason,
        // or a refusal without one, fails here.
        EXPECT_EQ(human.reasons.empty(), human.habitable);
        // The quick forms without texts judge the same.
        EXPECT_EQ(AirName(AirKindOf(facts)), AirName(c.air));
        EXPECT_EQ(IsHumanHabitable(facts), c.habitable);
    }
}

TEST(Verdicts, ReasonsNameTheFiguresThatDecided) {
    const WorldFacts earth = FactsOf(EarthLike());
    // Surface gravity grows with density times diameter, so Earth's own figures must come out near
    // 1.
    EXPECT_NEAR(earth.gravity, 1.0f, 0.05f);
    EXPECT_NE(AirOf(earth).reason.find("atm of oxygen"), std::string::npos);

    // Nitrogen/oxygen over a frozen world: no oxygen, and the reason says why.
    const WorldFacts frozen = FactsOf(With(EarthLike(), [](PlanetRecord& p) { p.ice_pct = 100; p.temperature = -40; }));
    // The composition still says nitrogen/oxygen; the 100 % ice and the cold are what take the
    // oxygen away.
    EXPECT_EQ(frozen.oxygen, 0.0f);
    const AirVerdict air = AirOf(frozen);
    // The pressure is still 1 atm, so this thin verdict comes from the lack of oxygen and not from
    // low pressure as in the 0.3 atm case above.
    EXPECT_EQ(air.kind, Air::kThin);
    EXPECT_NE(air.reason.find("all its water is ice"), std::string::npos) << air.reason;
    // rfind with position 0 can match at the very start or not at all, so a result of 0 means the
    // text begins with these words.
    EXPECT_EQ(HabitabilityText(HumanHabitability(frozen)).rfind("not habitable: thin air", 0), 0u);
    // The literal is split before the C because C is a hex digit and would otherwise be read as
    // part of the \xB0 escape.
    EXPECT_NE(HabitabilityText(HumanHabitability(frozen)).find("too cold (-40 \xC2\xB0" "C)"), std::string::npos);
}

TEST(Verdicts, RaceLivesNearItsHomeConditions) {
    const WorldFacts home = FactsOf(With(EarthLike(), [](PlanetRecord& p) {
        p.atmosphere_comp = composition::kMethane; p.temperature = -80; }));
    // Methane at -80 degrees would not suit people, yet a race judged against its own home must
    // pass: the measure is the home world, not Earth.
    EXPECT_TRUE(RaceHabitability(home, home).habitable);
    const WorldFacts earth = FactsOf(EarthLike());
    const Habitability there = RaceHabitability(earth, home);
    EXPECT_FALSE(there.habitable);
    ASSERT_EQ(there.reasons.size(), 2u);  // the air and the temperature
    // A water dweller needs open water even at home's air and heat.
    const WorldFacts dry = FactsOf(With(EarthLike(), [](PlanetRecord& p) { p.water_pct = 5; }));
    // Both calls get the same dry world, with 5 % water against the home's 70 %, so the
    // environment argument alone turns the verdict.
    EXPECT_TRUE(RaceHabitability(dry, earth, environment::kLandDwelling).habitable);
    EXPECT_FALSE(RaceHabitability(dry, earth, environment::kAquatic).habitable);
}

TEST(Verdicts, DangersAndSpecialObjects) {
    PlanetRecord p = EarthLike();
    SetFlag(p.characteristics, characteristic::kExtremeVulcanism);
    SetFlag(p.characteristics, characteristic::kHighRadiation);
    const std::vector<std::string> dangers = Dangers(FactsOf(p), star::kMV);
    // The whole vector is compared, so the order counts too: the planet's own dangers first, then
    // the one its star adds.
    EXPECT_EQ(dangers, (std::vector<std::string>{"extreme volcanism", "high radiation", "flares of its red dwarf star"}));
    EXPECT_TRUE(Dangers(FactsOf(EarthLike()), star::kGV).empty());
    for (int type : {star::kNebula, star::kPulsar, star::kBlackHole, star::kIonStorms}) {
        EXPECT_FALSE(SpecialObjectHazard(type).empty()) << type;
    }
    // An ordinary star has no hazard text; the empty string is how a caller tells it from the
    // special objects above.
    EXPECT_TRUE(SpecialObjectHazard(star::kGV).empty());
}
