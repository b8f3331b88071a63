/*
 * Reduces a planet or moon to gravity, air kind and habitability: both VerdictOf overloads gather
 * the display module's facts and hand them to From, which asks for the verdicts.
 */
#include "locatrix/search/world_verdicts.h"

#include "display/verdicts.h"

namespace locatrix {
namespace {
WorldVerdict From(const display::WorldFacts& facts) {
    WorldVerdict v;
    v.gravity = static_cast<float>(facts.gravity);
    v.air = static_cast<uint8_t>(display::AirKindOf(facts));
    v.habitable = display::IsHumanHabitable(facts);
    return v;
}
}  // namespace

WorldVerdict VerdictOf(const PlanetRecord& p) { return From(display::FactsOf(p)); }
WorldVerdict VerdictOf(const MoonRecord& m) { return From(display::FactsOf(m)); }
bool IsBreathable(uint8_t air) { return air == static_cast<uint8_t>(display::Air::kBreathable); }
// The marker is caught before the cast to Air.
std::string AirText(uint8_t air) {
    return air == WorldVerdict::kNotJudged ? std::string() : std::string(display::AirName(static_cast<display::Air>(air)));
}

}  // namespace locatrix
