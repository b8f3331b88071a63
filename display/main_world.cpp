/*
 * Boils a planet or moon record down to one summary, picks the summary that stands for a whole
 * system, and writes a summary as one line of text. SummaryOf fills the physical half from
 * WorldFacts. Natives, colony and tech keep their defaults, so a caller has to add them before
 * MainWorldIndex or ProfileLine can see a world as inhabited.
 */
#include "display/main_world.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <tuple>

#include "common/bits.h"
#include "display/texts.h"
#include "sector/codes.h"
#include "sector/tables.h"

namespace display {
namespace {

template <typename Body>
WorldSummary PhysicalSummary(const Body& body, const WorldFacts& facts, int64_t record, bool moon) {
    WorldSummary w;
    w.moon = moon;
    w.record = record;
    w.type = facts.type;
    // A negative stored diameter counts as 0, and ProfileLine leaves the size out at 0.
    w.diameter = IsBeltOrRing(facts.type) ? 0 : std::max(0, body.diameter);
    w.atmosphere = facts.atmosphere;
    w.composition = facts.composition;
    w.air = AirKindOf(facts);
    w.insidious = TestFlag(facts.characteristics, characteristic::kInsidiousAtmosphere);
    w.water_pct = facts.water_pct;
    w.liquid_water = facts.water_type == water::kOceans && facts.water_pct > 0;
    w.temperature = facts.temperature;
    w.habitable = IsHumanHabitable(facts);
    return w;
}

}  // namespace

WorldSummary SummaryOf(const PlanetRecord& planet, int64_t record) {
    return PhysicalSummary(planet, FactsOf(planet), record, false);
}

WorldSummary SummaryOf(const MoonRecord& moon, int64_t record) {
    return PhysicalSummary(moon, FactsOf(moon), record, true);
}

int MainWorldIndex(const std::vector<WorldSummary>& worlds) {
    int best = -1;
    // Tuples compare left to right, so a later field counts only on a tie: an inhabited 3,000 km
    // moon beats an empty 140,000 km giant. The strict > in the loop keeps the earlier world when
    // the keys are equal.
    auto key = [](const WorldSummary& w) { return std::make_tuple(IsInhabited(w), w.habitable, w.diameter); };
    for (size_t i = 0; i < worlds.size(); ++i)
        if (best < 0 || key(worlds[i]) > key(worlds[static_cast<size_t>(best)])) best = static_cast<int>(i);
    return best;
}

std::string ProfileLine(const WorldSummary& w) {
    std::string line = CodeName(PlanetTypeShortNames, w.type);
    if (w.diameter > 0) line += ", " + Grouped(w.diameter) + " km";
    if (!IsGasBody(w.type) && !IsBeltOrRing(w.type)) {
        // "air Thin" says enough; "air Standard, toxic" needs the verdict.
        std::string density = Trimmed(NameOf(AtmosphereNames, w.atmosphere));
        const std::string_view verdict = AirName(w.air);
        line += ", air " + (density.empty() ? std::string("unknown") : density);
        std::string lower = density;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != verdict) line += fmt::format(", {}", verdict);
        line += fmt::format(", {}% water", w.water_pct);
    }
    line += ", " + Celsius(w.temperature);
    // A colony takes precedence over natives, so a world with both is described by its colony
    // alone.
    if (w.colony >= 0) {
        line += ", " + CodeName(ColonyClassNames, w.colony_type);
        const std::string people = Trimmed(PopulationText(w.population));
        if (!people.empty()) line += " of " + people;
        line += ", port " + CodeName(StarportNames, w.starport);
    } else if (w.native_race >= 0) {
        line += ", natives";
    } else {
        line += ", uninhabited";
    }
    if (IsInhabited(w) && w.tech > 0) line += fmt::format(", tech {}", w.tech);
    return line;
}

}  // namespace display
