/*
 * Judges whether humans or a given race could live on a planet or moon, and says why not. FactsOf
 * brings either record into one WorldFacts, so the rules need not know the record types. JudgeAir
 * stops at the first obstacle that applies; JudgeHuman starts from its verdict and adds
 * temperature, gravity and water. Both take an explain switch, so the full texts and the quick
 * answers come from the same rules. RaceHabitability measures a world against the race's home
 * instead of the human limits, and Dangers lists hazards independently of either verdict.
 */
#include "display/verdicts.h"

#include <cmath>

#include "common/bits.h"
#include "display/texts.h"
#include "generator/physics/atmosphere.h"
#include "generator/physics/orbits_bodies.h"
#include "sector/codes.h"
#include "sector/tables.h"

namespace display {
namespace {

// Limits of unprotected human life, in the units the records keep.
constexpr float kMinOxygen = 0.10f;   // atm; below it, hypoxia
constexpr float kMaxOxygen = 0.60f;   // atm; above it, oxygen poisons over days
constexpr float kMinPressure = 0.50f; // atm
constexpr float kMaxPressure = 3.0f;  // atm; nitrogen narcosis beyond
constexpr float kVacuumPressure = 0.01f;
constexpr int kMinTemperature = -20;  // degrees C, a mean a dressed human can live in
constexpr int kMaxTemperature = 45;
constexpr float kMinGravity = 0.4f;
constexpr float kMaxGravity = 1.6f;

// How far from home a race still lives unprotected.
constexpr float kRaceGravityFactor = 1.5f;
// This factor and the gravity one work both ways: a home at 1 atm accepts 0.5 to 2 atm, and a home
// at 1 g accepts about 0.67 to 1.5 g.
constexpr float kRacePressureFactor = 2.0f;
constexpr int kRaceTemperatureRange = 30;
constexpr int kWaterDwellerMinWaterPct = 30;

// Compositions that JudgeAir reports as corrosive; other foreign airs end up as toxic there.
bool IsCorrosive(int composition) {
    using namespace composition;
    switch (composition) {
        case kChlorine: case kPeroxideNitrogen: case kNitrogenChlorine: case kNitricAcidCarbonDioxide:
        case kPeroxideHydrogenSulfide: case kChlorineCarbonDioxide: case kChlorineDisulfurDichloride:
        case kNitrogenSulfuricAcid:
            return true;
        default:
            return false;
    }
}

bool Has(const WorldFacts& w, int characteristic) { return TestFlag(w.characteristics, characteristic); }

std::string CompositionName(int composition) { return CodeName(CompositionNames, composition); }

// Gives 0 where no size is known. JudgeHuman then finds the gravity of an ordinary world too low,
// while RaceHabitability skips the gravity comparison when the home has 0.
float GravityOf(uint8_t type, uint8_t density, int32_t diameter) {
    // A belt's or ring's diameter field is a width class, not a size.
    if (IsBeltOrRing(type) || diameter <= 0) return 0.0f;
    return BulkProperties(density, diameter).gravity;
}

// The share alone is not enough: a world with a water_pct above 0 but another water type has no
// liquid water here.
bool HasLiquidWater(const WorldFacts& w) { return w.water_type == water::kOceans && w.water_pct > 0; }

// Why a nitrogen/oxygen air holds too little oxygen.
std::string WhyLittleOxygen(const WorldFacts& w) {
    std::string text = "only " + Fixed(w.oxygen, 3) + " atm of oxygen (Earth 0.21)";
    if (w.ice_pct >= 100) text += ": all its water is ice, so nothing grows to make oxygen";
    return text;
}

}  // namespace

WorldFacts FactsOf(const PlanetRecord& p) {
    WorldFacts w;
    w.type = p.planet_type;
    w.atmosphere = p.atmosphere;
    w.composition = p.atmosphere_comp;
    w.pressure = p.pressure;
    w.temperature = p.temperature;
    w.gravity = GravityOf(p.planet_type, p.density, p.diameter);
    // Uses the gravity set on the line above, so these two steps must keep their order.
    w.oxygen = OxygenPressure(p.ice_pct, p.water_pct, p.atmosphere_comp, w.gravity);
    w.water_pct = p.water_pct;
    w.ice_pct = p.ice_pct;
    w.water_type = p.water_type;
    w.tainted = TestBit(p.flags, planet::kTaintedBit);
    w.characteristics = p.characteristics;
    return w;
}

// Derives gravity and oxygen in the same order as for a planet, but reads the moon's own taint
// bit. It does not set characteristics, so for a moon Has tests the value WorldFacts starts with.
WorldFacts FactsOf(const MoonRecord& m) {
    WorldFacts w;
    w.type = m.moon_type;
    w.atmosphere = m.atmosphere;
    w.composition = m.atmosphere_comp;
    w.pressure = m.pressure;
    w.temperature = m.temperature;
    w.gravity = GravityOf(m.moon_type, m.density, m.diameter);
    w.oxygen = OxygenPressure(m.ice_pct, m.water_pct, m.atmosphere_comp, w.gravity);
    w.water_pct = m.water_pct;
    w.ice_pct = m.ice_pct;
    w.water_type = m.water_type;
    w.tainted = TestBit(m.flags, moon::kTaintedBit);
    return w;
}

std::string_view AirName(Air air) {
    switch (air) {
        case Air::kBreathable: return "breathable";
        case Air::kThin: return "thin";
        case Air::kDense: return "dense";
        case Air::kToxic: return "toxic";
        case Air::kCorrosive: return "corrosive";
        case Air::kVacuum: return "vacuum";
        case Air::kNoSurface: return "no surface";
    }
    return "";
}

namespace {

// With explain false no reason text is built: the kind alone, cheap enough for every world of
// the largest sectors.
AirVerdict JudgeAir(const WorldFacts& w, bool explain) {
    // Reasons arrive as callables rather than strings, so the formatting inside them runs only
    // when explain is true.
    const auto because = [explain](auto&& text) { return explain ? std::string(text()) : std::string(); };
    // The body type is settled first, so the air fields of gas bodies, belts and rings are not
    // consulted at all.
    if (IsGasBody(w.type)) return {Air::kNoSurface, because([] { return "a gas body has no surface to stand on"; })};
    if (IsBeltOrRing(w.type)) return {Air::kVacuum, because([] { return "rocks and ice in open space"; })};
    // The pressure test is negated so that NaN also counts as vacuum; a plain "less than" would
    // let it through to the later tests.
    if (w.composition == composition::kNone || w.atmosphere == atmosphere::kVacuum ||
        !(w.pressure >= kVacuumPressure)) {
        return {Air::kVacuum, because([&] { return "no air to speak of (" + PressureText(w.pressure) + ")"; })};
    }
    // Has to come before the test for foreign air, or chlorine would be reported as merely toxic.
    // The characteristic makes even a nitrogen/oxygen air corrosive.
    if (IsCorrosive(w.composition) || Has(w, characteristic::kCorrosiveAtmosphere)) {
        return {Air::kCorrosive,
                because([&] { return CompositionName(w.composition) + " air eats through skin and seals"; })};
    }
    // Past this point the air is nitrogen/oxygen, so the remaining tests deal with poison and
    // amounts only.
    if (w.composition != composition::kNitrogenOxygen) {
        return {Air::kToxic, because([&] { return CompositionName(w.composition) + " air holds no free oxygen"; })};
    }
    if (Has(w, characteristic::kInsidiousAtmosphere)) {
        return {Air::kToxic,
                because([] { return "an insidious atmosphere: it seems breathable but poisons slowly"; })};
    }
    // Total pressure is judged before oxygen: 4 atm with 0.8 atm of oxygen is reported as dense,
    // not toxic.
    if (w.pressure > kMaxPressure) {
        return {Air::kDense, because([&] { return "pressure " + PressureText(w.pressure) + " brings nitrogen narcosis"; })};
    }
    if (w.oxygen > kMaxOxygen) {
        return {Air::kToxic, because([&] { return Fixed(w.oxygen, 3) + " atm of oxygen poisons within days"; })};
    }
    // Comes before the low-pressure test, which gives the same kind, so that a world at 0.4 atm
    // with 0.08 atm of oxygen is explained by its lack of oxygen.
    if (w.oxygen < kMinOxygen) return {Air::kThin, because([&] { return WhyLittleOxygen(w); })};
    if (w.pressure < kMinPressure) {
        return {Air::kThin, because([&] { return "pressure " + PressureText(w.pressure) + " is too low to breathe"; })};
    }
    return {Air::kBreathable, because([&] {
                std::string reason = "Nitrogen/Oxygen at " + PressureText(w.pressure) + " with " + Fixed(w.oxygen, 3) +
                                     " atm of oxygen";
                // Contaminants add a remark but leave the air breathable, so they do not count
                // against the world in JudgeHuman.
                if (Has(w, characteristic::kAtmosContaminants)) reason += "; filter masks against its contaminants";
                return reason;
            })};
}

Habitability JudgeHuman(const WorldFacts& w, bool explain) {
    Habitability verdict;
    bool against = false;
    // Marks the world as unfit even when explain is false; only the text is optional. This keeps
    // IsHumanHabitable in step with HumanHabitability.
    const auto reason = [&](auto&& text) {
        against = true;
        if (explain) verdict.reasons.push_back(text());
    };
    const AirVerdict air = JudgeAir(w, explain);
    if (air.kind != Air::kBreathable) reason([&] { return std::string(AirName(air.kind)) + " air: " + air.reason; });
    // JudgeAir has already given these bodies no surface or vacuum, so they leave here as not
    // habitable with that one reason, and the surface tests below do not pile more onto it.
    if (IsGasBody(w.type) || IsBeltOrRing(w.type)) {
        verdict.habitable = !against;
        return verdict;
    }
    // From here the reasons add up instead of stopping at the first. The limits themselves pass:
    // -20 and 45 degrees are both accepted.
    if (w.temperature < kMinTemperature) reason([&] { return "too cold (" + Celsius(w.temperature) + ")"; });
    if (w.temperature > kMaxTemperature) reason([&] { return "too hot (" + Celsius(w.temperature) + ")"; });
    if (w.gravity < kMinGravity) reason([&] { return "gravity too low (" + Fixed(w.gravity, 2) + " g)"; });
    if (w.gravity > kMaxGravity) reason([&] { return "gravity too high (" + Fixed(w.gravity, 2) + " g)"; });
    // Taint is looked at only when there is liquid water, so a world gets at most one complaint
    // about water.
    if (!HasLiquidWater(w)) reason([] { return std::string("no liquid water"); });
    else if (w.tainted) reason([] { return std::string("its water is tainted"); });
    verdict.habitable = !against;
    return verdict;
}

}  // namespace

AirVerdict AirOf(const WorldFacts& w) { return JudgeAir(w, true); }
Air AirKindOf(const WorldFacts& w) { return JudgeAir(w, false).kind; }

Habitability HumanHabitability(const WorldFacts& w) { return JudgeHuman(w, true); }
bool IsHumanHabitable(const WorldFacts& w) { return JudgeHuman(w, false).habitable; }

Habitability RaceHabitability(const WorldFacts& w, const WorldFacts& home, int environment) {
    Habitability verdict;
    // Only a difference counts: a race from a gas body may find another gas body suitable. The
    // later comparisons still run after a mismatch, so more reasons can follow.
    if (IsGasBody(w.type) != IsGasBody(home.type)) {
        verdict.reasons.push_back(IsGasBody(w.type) ? "no surface" : "a surface, not the race's gas layers");
    }
    // Counts against the world even when the race's home is itself a belt or ring.
    if (IsBeltOrRing(w.type)) verdict.reasons.push_back("rocks and ice in open space");
    // Pressures are compared only when the compositions match, since a foreign air already rules
    // the world out. A home pressure of 0 gives no usable range and skips the comparison.
    if (w.composition != home.composition) {
        verdict.reasons.push_back(CompositionName(w.composition) + " air, not the race's " + CompositionName(home.composition));
    } else if (home.pressure > 0 && (w.pressure > home.pressure * kRacePressureFactor ||
                                     w.pressure < home.pressure / kRacePressureFactor)) {
        verdict.reasons.push_back("pressure " + PressureText(w.pressure) + ", home has " + PressureText(home.pressure));
    }
    if (home.gravity > 0 && (w.gravity > home.gravity * kRaceGravityFactor || w.gravity < home.gravity / kRaceGravityFactor)) {
        verdict.reasons.push_back("gravity " + Fixed(w.gravity, 2) + " g, home has " + Fixed(home.gravity, 2) + " g");
    }
    // A difference of exactly 30 degrees is still accepted: a home at 10 allows -20 to 40.
    if (std::abs(w.temperature - home.temperature) > kRaceTemperatureRange) {
        verdict.reasons.push_back("temperature " + Celsius(w.temperature) + ", home has " + Celsius(home.temperature));
    }
    const bool water_dweller = environment == environment::kAquatic || environment == environment::kAmphibious;
    // Other environments have no water requirement here. For these two, oceans covering 29 percent
    // are too little and 30 are enough.
    if (water_dweller && (!HasLiquidWater(w) || w.water_pct < kWaterDwellerMinWaterPct)) {
        verdict.reasons.push_back("too little open water (" + std::to_string(w.water_pct) + " %)");
    }
    // The reasons are built unconditionally in this function, so an empty list is proof that no
    // test failed.
    verdict.habitable = verdict.reasons.empty();
    return verdict;
}

std::string HabitabilityText(const Habitability& verdict) {
    if (verdict.habitable) return "habitable";
    std::string text = "not habitable";
    // Joins the reasons as "not habitable: first, second"; with none recorded the bare words
    // remain.
    for (size_t i = 0; i < verdict.reasons.size(); ++i) text += (i == 0 ? ": " : ", ") + verdict.reasons[i];
    return text;
}

// The limits for heat, cold and gravity are wider than those of JudgeHuman: a world at 60 degrees
// is too hot to be habitable but is not listed as searing.
std::vector<std::string> Dangers(const WorldFacts& w, int star_type) {
    using namespace characteristic;
    struct Named { int code; std::string_view text; };
    // The order of the rows is the order in which the dangers are listed.
    static constexpr Named kDangerous[] = {
        {kExtremeVulcanism, "extreme volcanism"}, {kHighRadiation, "high radiation"},
        {kViolentStorms, "violent storms"}, {kMeteorStorms, "meteor storms"},
        {kUnstableWorld, "quakes: the crust is unstable"}, {kUnstableClimate, "sudden changes of climate"},
        {kClimaticVortex, "a climatic vortex"}, {kMicrobes, "harmful microbes"},
        {kAtmosContaminants, "contaminants in the air"}, {kCorrosiveAtmosphere, "corrosive air"},
        {kInsidiousAtmosphere, "insidious air"}, {kHighTides, "high tides"},
    };
    std::vector<std::string> dangers;
    for (const Named& d : kDangerous) {
        if (Has(w, d.code)) dangers.emplace_back(d.text);
    }
    // Stands outside the surface check below, so a gas body can be listed with crushing pressure
    // too.
    if (w.pressure >= kCrushingPressure) dangers.emplace_back("crushing pressure");
    if (!IsGasBody(w.type) && !IsBeltOrRing(w.type)) {
        if (w.temperature > 100) dangers.push_back("searing heat (" + Celsius(w.temperature) + ")");
        if (w.temperature < -100) dangers.push_back("deadly cold (" + Celsius(w.temperature) + ")");
        if (w.gravity > 2.5f) dangers.push_back("crushing gravity (" + Fixed(w.gravity, 2) + " g)");
    }
    // Red dwarfs flare: a world close enough to be warm is close enough to be scorched.
    if (star_type == star::kMV || star_type == star::kMVI) dangers.emplace_back("flares of its red dwarf star");
    // Ordinary stars give empty text, which must not become a blank entry in the list.
    const std::string_view object = SpecialObjectHazard(star_type);
    if (!object.empty()) dangers.emplace_back(object);
    return dangers;
}

std::string_view SpecialObjectHazard(int star_type) {
    switch (star_type) {
        case star::kNebula: return "Nebula: gas and dust blind sensors and hide hazards; navigate slowly.";
        case star::kPulsar: return "Pulsar: sweeping beams of lethal radiation; unshielded crews die within hours.";
        case star::kBlackHole: return "Black hole: tides tear ships apart near it and its disc burns with X-rays; keep well away.";
        case star::kQuasar: return "Quasar: radiation floods the whole region; no shield is enough close in.";
        case star::kIonStorms: return "Ion storms: electronics, shields and communications fail inside them.";
        case star::kSpaceRift: return "Space rift: space itself is torn; ships that enter may never come out.";
        case star::kUnnamed: return "Unknown object: its nature is unknown; approach with caution.";
        default: return "";
    }
}

}  // namespace display
