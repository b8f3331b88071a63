#include "generator/physics/climate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "common/checked.h"
#include "common/diagnostics.h"
#include "common/dice.h"
#include "common/math.h"
#include "generator/physics/atmosphere.h"
#include "sector/codes.h"

namespace {

// Worlds whose clouds swing with the temperature (cold Failed Cores above all) can take some
// 10^4 passes to settle; this bound only keeps a world that never settles from hanging the sweep.
constexpr long kMaxClimatePasses = 1000000;

constexpr std::array<double, 6> kGreenhouse = {1.25, 1.2, 1.15, 1.1, 1.05, 1.0};  // classes 1..6

double Greenhouse(uint8_t atmosphere, uint8_t type) {
    const double g = (atmosphere >= 1 && atmosphere <= atmosphere::kClassCount) ? kGreenhouse[atmosphere - 1] : 1.0;
    return type == planet::kHotHouse ? g * 2 : g;
}

// Albedo factor Power((1 - a/100) / 0.7, 0.25) for every byte value, computed once: the climate
// loop asks for it on every pass.
const std::array<float, 256> kAlbedoFactor = [] {
    std::array<float, 256> table{};
    for (int a = 0; a < 256; ++a) table[a] = Power(static_cast<float>((1 - a * 0.01) / 0.7), 0.25f);
    return table;
}();

// The settling loop works out ice and clouds for every new temperature it reaches, on the
// path from one pass to the next; for the water a world can hold they are looked up, water
// first, so the few temperatures of one world share cache lines.
constexpr int kMaxWater = 100;  // percent

// Ice cover (percent) of a world with water percent of water at a temperature whose bare
// cover, Power((55 - T) / 90, 5) * 100, is cover.
float IceCover(int temperature) {
    return Power(static_cast<float>((55.0 - temperature) / 90), 5.0f) * 100;
}
uint8_t IceFrom(float cover, uint8_t water) {
    const double p = std::min(static_cast<double>(cover), 1.5 * water);
    if (p >= 100) return 100;
    return checked_cast<uint8_t>(RoundInt(p));
}
// For the temperatures a world can have below 55 deg C.
constexpr int kIceLow = -273;
constexpr int kIceHigh = 55;
using IceTable = std::array<std::array<uint8_t, kIceHigh - kIceLow>, kMaxWater + 1>;
const IceTable kIcePercent = [] {
    IceTable table{};
    for (int t = kIceLow; t < kIceHigh; ++t) {
        const float cover = IceCover(t);
        for (int w = 0; w <= kMaxWater; ++w) table[w][t - kIceLow] = IceFrom(cover, static_cast<uint8_t>(w));
    }
    return table;
}();

// Cloud cover (percent) from the span between the temperature and the world's cloud base:
// e^(span * 0.0698) * water * 0.7 %, all clouds from x >= 40 on.
double CloudGrowth(int span) { return std::exp(span * 0.0698); }
uint8_t CloudsFrom(int span, double growth, uint8_t water) {
    if (span * 0.0698 >= 40) return 100;
    const double c = growth * water * 0.01 * 0.7;
    if (c >= 1) return 100;
    return checked_cast<uint8_t>(RoundInt(c * 100));
}
// For the spans below that cut-off.
constexpr int kCloudLow = -400;
constexpr int kCloudHigh = 574;
using CloudTable = std::array<std::array<uint8_t, kCloudHigh - kCloudLow>, kMaxWater + 1>;
const CloudTable kCloudPercent = [] {
    CloudTable table{};
    for (int d = kCloudLow; d < kCloudHigh; ++d) {
        const double growth = CloudGrowth(d);
        for (int w = 0; w <= kMaxWater; ++w) table[w][d - kCloudLow] = CloudsFrom(d, growth, static_cast<uint8_t>(w));
    }
    return table;
}();

// sqrt(sqrt(L) / AU) * 263: the part of the temperature that does not change while the
// climate settles.
double Insolation(int16_t orbit, float l_eff) {
    return std::sqrt(std::sqrt(static_cast<double>(l_eff)) / (orbit * 0.1)) * 263;
}

// The light at a world's orbit: sqrt(L) and the insolation. A planet's moons share its orbit
// and light, so the last world's are kept, one set a thread.
struct Light {
    int16_t orbit = 0;
    uint32_t l_eff_bits = 0;
    double root_l = 0;
    double insolation = 0;
};

const Light& LightAt(int16_t orbit, float l_eff) {
    thread_local Light last{0, std::bit_cast<uint32_t>(std::numeric_limits<float>::quiet_NaN()), 0, 0};
    const auto bits = std::bit_cast<uint32_t>(l_eff);
    if (last.orbit != orbit || last.l_eff_bits != bits) {
        last.orbit = orbit;
        last.l_eff_bits = bits;
        last.root_l = std::sqrt(static_cast<double>(l_eff));
        last.insolation = std::sqrt(last.root_l / (orbit * 0.1)) * 263;
    }
    return last;
}

int16_t TemperatureFrom(double insolation, double greenhouse, uint8_t albedo) {
    const double t = insolation * kAlbedoFactor[albedo] * greenhouse - 273;
    return checked_cast<int16_t>(TruncInt(t));
}

int16_t TemperatureFrom(double insolation, uint8_t atmosphere, uint8_t type, uint8_t albedo) {
    return TemperatureFrom(insolation, Greenhouse(atmosphere, type), albedo);
}

// Water a world would hold if it were cool: depends only on size and volatiles, so the climate
// loop computes it once.
int32_t WaterBeforeHeat(int32_t diameter, float A) {
    const double size = 12750.0 / diameter;
    return TruncInt(std::min(10000.0, size * size * 71 * A));
}

// Hot worlds boil their seas away: the highest band the temperature exceeds applies. Integer
// division equals Trunc of w times 0.01, 0.05, 0.1, 0.2 and 2/7 for w >= 0.
inline uint8_t WaterAfterHeat(int32_t w, int16_t temperature) {
    if (temperature > 60) w /= 100;
    else if (temperature > 50) w /= 20;
    else if (temperature > 40) w /= 10;
    else if (temperature > 35) w /= 5;
    else if (temperature > 30) w = w * 2 / 7;
    return checked_cast<uint8_t>(std::min(w, 100));
}

// n / d rounded with halves to even, for n >= 0 and d > 0: Round of the quotient without
// floating point.
// Without branches: which way a remainder falls is a coin toss the processor cannot predict.
int32_t RoundQuotient(int32_t n, int32_t d) {
    const int32_t q = n / d;
    const int32_t twice_r = 2 * (n % d);
    return q + ((twice_r > d) | ((twice_r == d) & (q & 1)));
}

// Round(n / d) for the small quotients of the climate loop, looked up rather than divided: a
// division sits on the chain from one pass to the next.
// Clouds shared among one to three surfaces.
constexpr int kMaxCover = 100;  // percent
const std::array<std::array<uint8_t, kMaxCover + 1>, 4> kShareOfClouds = [] {
    std::array<std::array<uint8_t, kMaxCover + 1>, 4> table{};
    for (int d = 1; d < 4; ++d)
        for (int n = 0; n <= kMaxCover; ++n) table[d][n] = static_cast<uint8_t>(RoundQuotient(n, d));
    return table;
}();
// A die (plus its bonus, at most 90) times a cover of at most 100 %, in percent.
constexpr int kMaxReflectance = 90;
const std::array<uint8_t, kMaxReflectance * kMaxCover + 1> kPercentOf = [] {
    std::array<uint8_t, kMaxReflectance * kMaxCover + 1> table{};
    for (int n = 0; n <= kMaxReflectance * kMaxCover; ++n) table[n] = static_cast<uint8_t>(RoundQuotient(n, 100));
    return table;
}();

// What a world shows from above: its cloud cover, and the rock, water and ice the clouds leave
// visible (percent).
struct Covers {
    uint8_t clouds, rock, water, ice;
};

// Clouds hide an equal share of each visible surface.
inline Covers VisibleCovers(uint8_t water, uint8_t clouds, uint8_t ice) {
    const int32_t w = water;
    const int32_t i = ice;
    const int32_t rock = 100 - w - i;
    const int32_t surfaces = std::max(1, (w != 0) + (i != 0) + (rock != 0));
    const int32_t hidden = clouds <= kMaxCover ? kShareOfClouds[surfaces][clouds] : RoundQuotient(clouds, surfaces);
    return Covers{clouds, checked_cast<uint8_t>(std::max(0, rock - hidden)), checked_cast<uint8_t>(std::max(0, w - hidden)),
                  checked_cast<uint8_t>(std::max(0, i - hidden))};
}

// Round(n / 100), by division for any cover, or looked up for the settling loop's, which are
// checked to be at most 100 % when worked out.
int32_t PercentByDivision(int32_t n) { return RoundQuotient(n, 100); }
int32_t PercentByTable(int32_t n) { return kPercentOf[static_cast<size_t>(n)]; }

// Rolls four dice: clouds, rock, water, ice. Each part is Round(reflectance percent x cover
// percent x 0.01). D is Dice, or RandomDice so that the settling loop's rolls inline.
template <typename D, int32_t (*Percent)(int32_t) = PercentByDivision>
uint8_t AlbedoOf(const Covers& c, bool airless, D& dice) {
    const uint16_t cloud_roll = dice.roll(25, 1);
    const int32_t cloud_part = Percent((cloud_roll + 45) * c.clouds);
    const uint16_t rock_roll = dice.roll(10, 1);
    const int32_t rock_bonus = airless ? 1 : 5;
    const int32_t rock_part = Percent((rock_roll + rock_bonus) * c.rock);
    const uint16_t water_roll = dice.roll(20, 1);
    const int32_t water_part = Percent((water_roll + 1) * c.water);
    int32_t ice_part = 0;
    if (airless) {
        const uint16_t ice_roll = dice.roll(80, 1);
        ice_part = Percent((ice_roll + 10) * c.ice);
    } else {
        const uint16_t ice_roll = dice.roll(20, 1);
        ice_part = Percent((ice_roll + 60) * c.ice);
    }
    return checked_cast<uint8_t>(cloud_part + rock_part + water_part + ice_part);
}

// A world's water, ice and clouds in one settling pass, and what of them shows from above.
struct PassSurface {
    uint8_t water, ice, clouds;
    Covers visible;
};

// One albedo a settling world can reach: the temperature it gives and the surface that
// temperature leaves for the next pass. Both follow from the albedo alone, and worlds that
// settle slowly return to the same few, so each is worked out once per world. Keyed by the
// albedo itself: one look-up a pass instead of one for the temperature and one for the surface.
struct AlbedoState {
    uint32_t world = 0;  // the world this entry was worked out for
    int16_t temperature = 0;
    PassSurface surface{};
};

// The table outlives the world, so it is never cleared: an entry counts only when its stamp is
// the current world's.
class AlbedoStates {
public:
    void nextWorld() {
        if (++world_ == 0) {
            for (AlbedoState& s : states_) s.world = 0;
            world_ = 1;
        }
    }
    template <typename Compute>
    const AlbedoState& at(uint8_t albedo, Compute&& compute) {
        AlbedoState& s = states_[albedo];
        if (s.world != world_) {
            compute(albedo, s);
            s.world = world_;
        }
        return s;
    }

private:
    uint32_t world_ = 0;
    std::array<AlbedoState, 256> states_{};
};

// One table a thread: worlds are settled one after another on each.
AlbedoStates& ThreadAlbedoStates() {
    thread_local AlbedoStates states;
    return states;
}

struct StartingSurface {
    uint8_t water_type;
    uint8_t albedo;
};

StartingSurface StartOf(uint8_t type, int16_t orbit, int16_t hz_inner, int16_t hz_outer) {
    using namespace water;
    switch (type) {
        case planet::kIceBall: return {kIce, 30};
        case planet::kRock: return {orbit > hz_outer ? kIceSheets : kRareIce, 10};
        case planet::kGasGiant: return {kCrystals, 50};
        case planet::kFailedCore: return {kIceSheets, 30};
        // A warm Chunk gets no water, like the other warm worlds.
        case planet::kChunk: return {orbit > hz_inner ? kRareIce : kNone, 30};
        case planet::kTerran: return {kOceans, 40};
        case planet::kDesert: return {orbit < hz_outer ? kRareIce : kIceSheets, 30};
        case planet::kGlacier: return {kIceSheets, 30};
        case planet::kRing: return {kIce, 30};
        case planet::kBrownDwarf: return {kCrystals, 50};
        case planet::kPreGarden: return {kOceans, 40};
        default: return {kNone, 30};
    }
}

}  // namespace

// Later rules override earlier ones, so their order matters.
void RefineTerran(ClimateResult& c, uint8_t atmosphere, Dice& dice) {
    const int w = c.water_pct;
    if (w < 20) c.planet_type = planet::kArid;
    else if (w < 50) c.planet_type = planet::kSteppe;
    else if (w < 71) c.planet_type = planet::kTerran;
    else if (w < 90) c.planet_type = c.temperature > 25 ? planet::kJungle : planet::kTerran;
    else c.planet_type = planet::kOcean;

    if (c.temperature < 5) c.planet_type = planet::kTundra;
    if (c.temperature < -5) {
        c.planet_type = planet::kGlacier;
        c.water_type = water::kIceSheets;
    }
    if (c.temperature > 35 && c.water_pct > 19) c.planet_type = planet::kPreGarden;
    if (atmosphere == atmosphere::kDense && c.temperature > 40 && c.temperature <= 60) {
        c.planet_type = planet::kPreGarden;
        c.water_type = water::kOceans;
        const uint16_t water = dice.roll(50, 1);
        c.water_pct = checked_cast<uint8_t>(water + 50);
        c.temperature = checked_cast<int16_t>(c.temperature - 20);
    }
    if (atmosphere == atmosphere::kDense && c.temperature > 60) {
        c.planet_type = planet::kPostGarden;
        c.water_type = water::kNone;
        c.water_pct = 0;
    }
}

namespace {

// The settling loop's own copies, inlined into it.
inline uint8_t IceOf(uint8_t water, int16_t temperature) {
    if (temperature >= kIceHigh) return 0;  // the bare cover is 0 from 55 deg C up
    if (water <= kMaxWater && temperature >= kIceLow) return kIcePercent[water][temperature - kIceLow];
    return IceFrom(IceCover(temperature), water);
}

inline uint8_t CloudsOf(int16_t temperature, uint8_t water, uint8_t type, float retained_weight) {
    const bool cold_world = type == planet::kIceBall || type == planet::kFailedCore;
    const int limit = cold_world ? 51 : 18;
    const int base = cold_world ? -150 : 15;
    if (retained_weight > limit) return 0;
    const int span = temperature - base;
    if (water <= kMaxWater && span >= kCloudLow && span < kCloudHigh) return kCloudPercent[water][span - kCloudLow];
    return CloudsFrom(span, CloudGrowth(span), water);
}

}  // namespace

int16_t Temperature(int16_t orbit, uint8_t atmosphere, uint8_t type, uint8_t albedo, float l_eff) {
    return TemperatureFrom(Insolation(orbit, l_eff), atmosphere, type, albedo);
}

uint8_t WaterPercent(int32_t diameter, int16_t temperature, float A) {
    return WaterAfterHeat(WaterBeforeHeat(diameter, A), temperature);
}

uint8_t IcePercent(uint8_t water, int16_t temperature) { return IceOf(water, temperature); }

uint8_t CloudPercent(int16_t temperature, uint8_t water, uint8_t type, float retained_weight) {
    return CloudsOf(temperature, water, type, retained_weight);
}

uint8_t PlanetAlbedo(uint8_t water, uint8_t clouds, uint8_t ice, float pressure, Dice& dice) {
    return AlbedoOf(VisibleCovers(water, clouds, ice), pressure == 0, dice);
}

ClimateResult Climate(const ClimateInputs& in, Dice& dice, Diagnostics& diag) {
    const int16_t orbit = in.orbit;
    const uint8_t atmosphere = in.atmosphere;
    const int32_t diameter = in.diameter;
    const float gravity = in.gravity;
    const float l_eff = in.l_eff;
    const uint8_t type = in.type;
    ClimateResult c;
    c.planet_type = type;
    const StartingSurface start = StartOf(type, orbit, in.hz.inner, in.hz.outer);
    const uint8_t W = start.water_type;
    c.water_type = W;
    const Light& light = LightAt(orbit, l_eff);
    const double insolation = light.insolation;
    const double greenhouse = Greenhouse(atmosphere, type);
    c.temperature = TemperatureFrom(insolation, greenhouse, start.albedo);

    const bool gas_body = IsGasBody(type);
    if (!gas_body && !IsRing(type) && gravity > 0) {
        const auto zone = checked_cast<int16_t>(TruncInt(light.root_l * 10));
        const float retained = MinMolecularWeight(zone, orbit, in.escape_velocity, diag);
        const int32_t cool_water = diameter < 100 ? 0 : WaterBeforeHeat(diameter, in.A);
        const bool airless = in.pressure == 0;
        const auto surfaceAt = [&](int16_t prev) {
            int w = diameter < 100 ? 0 : WaterAfterHeat(cool_water, prev);
            if (W == water::kIce) w = 50;
            if (W == water::kIceSheets) w = 15;
            if (atmosphere == atmosphere::kVacuum) w = 0;
            if (atmosphere == atmosphere::kVeryThin) w = checked_cast<int>(RoundInt(w * 0.5));
            const uint8_t clouds = CloudsOf(prev, checked_cast<uint8_t>(w), type, retained);
            if (W == water::kRareIce) w = 1;
            if (W == water::kIce) w = 100;
            if (W == water::kIceSheets) w = 10;
            const uint8_t ice = IceOf(checked_cast<uint8_t>(w), prev);
            if (w + ice > 100) w = 100 - ice;
            if (W != water::kOceans) w = 0;
            const auto water = checked_cast<uint8_t>(w);
            return PassSurface{water, ice, clouds, VisibleCovers(water, clouds, ice)};
        };
        AlbedoStates& states = ThreadAlbedoStates();
        states.nextWorld();
        const auto stateOf = [&](uint8_t a, AlbedoState& s) {
            s.temperature = TemperatureFrom(insolation, greenhouse, a);
            s.surface = surfaceAt(s.temperature);
            const Covers& v = s.surface.visible;
            if (std::max({v.clouds, v.rock, v.water, v.ice}) > kMaxCover) throw std::logic_error("a cover above 100 %");
        };
        PassSurface settled{};
        uint8_t albedo = 0;
        const auto settle = [&](auto& d) {
            // The starting temperature is the one of the starting albedo.
            const AlbedoState* state = &states.at(start.albedo, stateOf);
            int16_t prev = 0;
            long passes = 0;
            do {
                prev = state->temperature;
                settled = state->surface;
                albedo = AlbedoOf<std::remove_reference_t<decltype(d)>, PercentByTable>(settled.visible, airless, d);
                state = &states.at(albedo, stateOf);
            } while (std::abs(state->temperature - prev) >= 2 && ++passes < kMaxClimatePasses);
            c.temperature = state->temperature;
        };
        // A sweep's dice are the production dice: their rolls inline into the loop, on a local
        // copy whose state can stay in registers, handed back after the last pass.
        if (typeid(dice) == typeid(RandomDice)) {
            RandomDice& production = static_cast<RandomDice&>(dice);
            RandomDice local = production;
            settle(local);
            production = local;
        } else {
            settle(dice);
        }
        c.water_pct = settled.water;
        c.ice_pct = settled.ice;
        c.cloud_pct = settled.clouds;
        c.albedo = albedo;
    } else if (gas_body && gravity > 0) {
        const uint16_t albedo = dice.roll(20, 1);
        c.albedo = checked_cast<uint8_t>(albedo + 40);
        c.water_pct = 0;
        c.cloud_pct = 100;
        c.ice_pct = 0;
    }
    if (IsRing(type)) {
        c.albedo = 50;
        c.water_pct = 0;
        c.ice_pct = 30;
        c.cloud_pct = 0;
    }
    if (type == planet::kTerran) RefineTerran(c, atmosphere, dice);
    return c;
}

namespace {
// Day-night swing by atmosphere class 1..6: rotation term and heat term.
constexpr std::array<double, 6> kSwingRotation = {0.2, 0.4, 0.5, 0.6, 0.8, 1.0};
constexpr std::array<double, 6> kSwingHeat = {5.0, 4.0, 2.5, 1.5, 0.8, 0.1};
constexpr int kHottestSide = 2000;  // K
}  // namespace

int16_t DayNightSwing(float l_eff, int16_t orbit, uint8_t atmosphere, int32_t rotation, int16_t temperature) {
    // Records read back from disk may carry an orbit or class no generated world has.
    if (orbit <= 0 || atmosphere < 1 || atmosphere > atmosphere::kClassCount) return 0;
    const double illum = l_eff / std::sqrt(orbit * 0.1);
    const int64_t kelvin = temperature + 273;
    const int64_t by_rotation =
        Trunc(kSwingRotation[atmosphere - 1] * illum * std::llabs(static_cast<int64_t>(rotation)) * 0.5);
    const int64_t by_heat = Trunc(kelvin * kSwingHeat[atmosphere - 1] * illum);
    int64_t swing = std::min(by_rotation, by_heat);
    if (kelvin + swing > kHottestSide) swing = kHottestSide - kelvin;
    return checked_cast<int16_t>(swing);
}
