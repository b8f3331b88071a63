/*
 * Generates systems from a chain of seeds until one meets the user's wishes or the rolls run out.
 * RollSystem drives the loop: GenerateForged fills the unit from one seed, UnmetWishes names what
 * is missing, and NextSeed gives the next seed. The texts from UnmetWishes double as the keys of
 * the failure count, which FailureReport turns into a sentence. The tables are loaded beforehand
 * and only read here.
 */
#include "sysforge/forge/roll.h"

#include <algorithm>
#include <map>

#include "common/dice.h"
#include "display/verdicts.h"
#include "generator/generation/pipeline.h"
#include "generator/generation/sweep.h"
#include "sector/codes.h"
#include "sector/settings.h"

namespace forge {
namespace {

// One habitable moon is enough, even when no planet qualifies.
bool AnyHabitableWorld(const SystemUnit& unit) {
    for (const PlanetRecord& p : unit.planets) {
        if (!IsBelt(p.planet_type) && display::HumanHabitability(display::FactsOf(p)).habitable) return true;
    }
    for (const MoonRecord& m : unit.moons) {
        if (display::HumanHabitability(display::FactsOf(m)).habitable) return true;
    }
    return false;
}

bool AnyPlanet(const SystemUnit& unit, bool (*is)(int)) {
    return std::any_of(unit.planets.begin(), unit.planets.end(),
                       [is](const PlanetRecord& p) { return is(p.planet_type); });
}

bool IsGasGiant(int type) { return type == planet::kGasGiant; }
bool IsAnyBelt(int type) { return IsBelt(type) || type == planet::kAsteroidBelt; }

// Leaves out exactly the types that satisfy the belt wish, so no body counts towards both.
int PlanetsOf(const SystemUnit& unit) {
    return static_cast<int>(std::count_if(unit.planets.begin(), unit.planets.end(),
                                          [](const PlanetRecord& p) { return !IsAnyBelt(p.planet_type); }));
}

}  // namespace

// An empty path means the default settings file. The switches in Tables are not read from it and
// keep their defaults.
Tables LoadTables(const std::string& settingsPath) {
    const SettingsFile settings(settingsPath.empty() ? DefaultSettingsPath() : std::filesystem::path(settingsPath));
    Tables t;
    t.stellar = LoadStellarProbabilities(settings);
    t.aliens = LoadAlienProbabilities(settings);
    return t;
}

// An empty result means the system is accepted. Without choice.companions the number of stars is
// free; an empty list demands a single star, and a list of two demands star_count 3.
std::vector<std::string> UnmetWishes(const SystemUnit& unit, const Choice& choice) {
    std::vector<std::string> unmet;
    // A rolled primary may be a giant that keeps no companion.
    if (choice.companions && unit.system.star_count != 1 + static_cast<int>(choice.companions->size()))
        unmet.push_back(choice.companions->empty() ? "a single star" : "the chosen companions");
    const Wishes& w = choice.wishes;
    if (w.habitable && !AnyHabitableWorld(unit)) unmet.push_back("at least one world habitable to humans");
    if (w.race && unit.aliens.empty()) unmet.push_back("a native race");
    if (w.no_race && !unit.aliens.empty()) unmet.push_back("no native race");
    if (w.gas_giant && !AnyPlanet(unit, IsGasGiant)) unmet.push_back("a gas giant");
    if (w.belt && !AnyPlanet(unit, IsAnyBelt)) unmet.push_back("an asteroid belt");
    if (w.min_planets > 0 && PlanetsOf(unit) < w.min_planets)
        unmet.push_back("at least " + std::to_string(w.min_planets) + " planets");
    return unmet;
}

void GenerateForged(SystemUnit& unit, const Choice& choice, const Tables& tables, uint64_t seed,
                    Diagnostics& diagnostics) {
    // New dice for each call, so nothing carries over from an earlier roll; that is what lets a
    // seed found at roll 500 give its system again at roll 1.
    RandomDice dice(seed);
    // Designated initializers must follow the member order of GenerationContext.
    const GenerationContext ctx{.dice = dice,
                                .diagnostics = diagnostics,
                                .stellar = tables.stellar,
                                .aliens = tables.aliens,
                                .gaia = false,
                                .tot_al_disable = tables.tot_al_disable,
                                .max_spatial_age = tables.max_spatial_age,
                                .fixed_stars = FixedStarsOf(choice)};
    GenerateSystem(unit, ctx, choice.at.x, choice.at.y, choice.at.z);
}

// The sweep's own mixing of a seed, so the next seed is as unrelated to this one as two cells are.
uint64_t NextSeed(uint64_t seed) { return CellSeed(seed, 0); }

RollOutcome RollSystem(const Choice& choice, const Tables& tables, uint64_t firstSeed, int maxRolls) {
    RollOutcome out;
    std::map<std::string, int> missed;
    uint64_t seed = firstSeed;
    // At least one roll is made even for a bound of 0 or less, so the outcome holds a generated
    // unit.
    for (int roll = 0; roll < std::max(maxRolls, 1); ++roll, seed = NextSeed(seed)) {
        // Fresh for each roll, so the outcome keeps the messages of its own system only.
        RecordingDiagnostics messages;
        GenerateForged(out.unit, choice, tables, seed, messages);
        out.seed = seed;
        out.rolls = roll + 1;
        out.messages = std::move(messages.messages);
        const std::vector<std::string> unmet = UnmetWishes(out.unit, choice);
        if (unmet.empty()) {
            out.met = true;
            break;
        }
        // UnmetWishes lists a text at most once per roll, so no count exceeds the number of rolls.
        for (const std::string& wish : unmet) ++missed[wish];
    }
    out.failures.assign(missed.begin(), missed.end());
    // The map hands the texts over alphabetically and the stable sort keeps that order among equal
    // counts: gas giant 3, native race 5, asteroid belt 3 becomes native race, gas giant, asteroid
    // belt.
    std::stable_sort(out.failures.begin(), out.failures.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

// Empty when a system was found, even if earlier rolls failed. Otherwise it names the front entry,
// which relies on the sorting in RollSystem.
std::string FailureReport(const RollOutcome& outcome) {
    if (outcome.met || outcome.failures.empty()) return {};
    const auto& [wish, count] = outcome.failures.front();
    return "No system met the wishes in " + std::to_string(outcome.rolls) + " rolls; most often missed: " + wish +
           " (" + std::to_string(count) + " of " + std::to_string(outcome.rolls) + " rolls).";
}

}  // namespace forge
