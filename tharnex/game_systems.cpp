#include "tharnex/game_systems.h"

#include <algorithm>
#include <array>
#include <span>

#include "common/math.h"
#include "display/texts.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

// What an attribute is drawn from: the race's physical ratings and traits.
enum class Source { Body, Mind, Speed, Militancy, Determination, Tolerance, Progressiveness, Loyalty, Cohesion, Psi, Art, Individualism };

// Typical value and spread of each source over generated races: a race at the typical value
// gets the rule set's typical attribute, one spread above gets one step more.
struct Norm {
    Source source;
    double typical;
    double spread;
};
constexpr std::array<Norm, 12> kNorms{{
    {Source::Body, 10.0, 5.0},           // d3 .. d6+20 by mass; 70 kg gives about 10
    {Source::Mind, 10.0, 5.0},           // 4d4 + tech level - 4
    {Source::Speed, 11.0, 3.0},          // 3d3 + 5, flyers +3, tiny races -2
    {Source::Militancy, 11.5, 4.5},      // traits: d18 + 2
    {Source::Determination, 11.5, 4.5},
    {Source::Tolerance, 11.5, 4.5},
    {Source::Progressiveness, 11.5, 4.5},
    {Source::Loyalty, 11.5, 4.5},
    {Source::Cohesion, 11.5, 4.5},
    {Source::Psi, 11.5, 4.5},
    {Source::Art, 10.5, 5.0},
    {Source::Individualism, 10.5, 5.0},
}};

int Raw(const AlienRecord& r, Source s) {
    switch (s) {
        case Source::Body: return r.body;
        case Source::Mind: return r.mind;
        case Source::Speed: return r.speed;
        case Source::Militancy: return r.militancy;
        case Source::Determination: return r.determination;
        case Source::Tolerance: return r.racial_tolerance;
        case Source::Progressiveness: return r.progressiveness;
        case Source::Loyalty: return r.loyalty;
        case Source::Cohesion: return r.social_cohesion;
        case Source::Psi: return r.psi_power;
        case Source::Art: return r.art;
        case Source::Individualism: return r.individualism;
    }
    return 0;
}

double Standardised(const AlienRecord& r, Source s) {
    const Norm& n = kNorms[static_cast<size_t>(s)];
    return (Raw(r, s) - n.typical) / n.spread;
}

// One attribute: the mean of one or two standardised sources.
struct AttributeRule {
    std::string_view name;
    Source first;
    Source second;
    bool twoSources;
};
constexpr AttributeRule One(std::string_view name, Source s) { return {name, s, s, false}; }
constexpr AttributeRule Two(std::string_view name, Source a, Source b) { return {name, a, b, true}; }

// A rule set's scale: typical value, points per spread, limits.
struct Scale {
    double typical;
    double step;
    int low;
    int high;
};



using S = Source;
constexpr std::array<AttributeRule, 6> kAlternityRules{{
    One("Strength", S::Body), One("Dexterity", S::Speed), Two("Constitution", S::Body, S::Determination),
    One("Intelligence", S::Mind), Two("Will", S::Determination, S::Loyalty), Two("Personality", S::Cohesion, S::Tolerance),
}};
constexpr std::array<AttributeRule, 8> kBattlelordsRules{{
    One("Strength", S::Body), Two("Manual dexterity", S::Speed, S::Mind), One("Agility", S::Speed),
    Two("Constitution", S::Body, S::Determination), One("Aggression", S::Militancy), One("Intelligence", S::Mind),
    Two("Charisma", S::Cohesion, S::Tolerance), One("Psionic potential", S::Psi),
}};
constexpr std::array<AttributeRule, 6> kGurpsRules{{
    One("Strength", S::Body), One("Dexterity", S::Speed), One("Intelligence", S::Mind),
    Two("Health", S::Body, S::Determination), Two("Will", S::Determination, S::Mind), Two("Perception", S::Mind, S::Speed),
}};
constexpr std::array<AttributeRule, 8> kSpaceMasterRules{{
    One("Strength", S::Body), One("Quickness", S::Speed), Two("Constitution", S::Body, S::Determination),
    One("Reasoning", S::Mind), Two("Memory", S::Mind, S::Art), Two("Discipline", S::Determination, S::Loyalty),
    Two("Presence", S::Cohesion, S::Tolerance), Two("Intuition", S::Psi, S::Mind),
}};
constexpr std::array<AttributeRule, 9> kFuzionRules{{
    One("Strength", S::Body), One("Reflexes", S::Speed), Two("Constitution", S::Body, S::Determination),
    One("Intelligence", S::Mind), Two("Will", S::Determination, S::Loyalty), Two("Presence", S::Cohesion, S::Individualism),
    Two("Technique", S::Mind, S::Progressiveness), One("Movement", S::Speed), One("Psyche", S::Psi),
}};

struct RuleSet {
    uint8_t game_system;
    Scale scale;
    std::span<const AttributeRule> rules;
};
const std::array<RuleSet, 5> kRuleSets{{
    {kAlternity, {9.0, 2.5, 4, 16}, kAlternityRules},
    {kBattlelords, {50.0, 18.0, 1, 100}, kBattlelordsRules},
    {kGurps, {10.0, 3.0, 3, 20}, kGurpsRules},
    {kSpaceMaster, {50.0, 20.0, 1, 100}, kSpaceMasterRules},
    {kFuzion, {5.0, 1.6, 1, 10}, kFuzionRules},
}};
// Every rule set but Standard derives its attributes here: a new rule set needs its row.
static_assert(kRuleSets.size() == game_system::kCount - 1);

int Derive(const AlienRecord& race, const AttributeRule& rule, const Scale& scale) {
    double z = Standardised(race, rule.first);
    if (rule.twoSources) z = (z + Standardised(race, rule.second)) / 2.0;
    const int64_t value = Round(scale.typical + z * scale.step);
    return static_cast<int>(std::clamp<int64_t>(value, scale.low, scale.high));
}

std::string Format(const char* name, const Scale& s) {
    return std::string(name) + " attributes (" + std::to_string(s.low) + ".." + std::to_string(s.high) +
           ", typical human " + std::to_string(static_cast<int>(s.typical)) + ")";
}

}  // namespace

std::string_view GameSystemName(uint8_t game_system) { return display::GameSystemName(game_system); }

void CheckGameSystem(uint8_t game_system) {
    if (game_system >= kGameSystemCount) {
        throw Error("Unknown game system " + std::to_string(game_system) + " (0 " + std::string(GameSystemName(0)) +
                    " .. " + std::to_string(kGameSystemCount - 1) + " " +
                    std::string(GameSystemName(kGameSystemCount - 1)) + ")");
    }
}

AbilityBlock RaceAbilities(const AlienRecord& race, uint8_t game_system) {
    CheckGameSystem(game_system);
    AbilityBlock block;
    if (game_system == kStandard) {
        block.heading = "Standard ratings";
        block.attributes = {{"Body", race.body},
                            {"Mind", race.mind},
                            {"Speed", race.speed},
                            {"Militancy", race.militancy},
                            {"Determination", race.determination},
                            {"Racial tolerance", race.racial_tolerance},
                            {"Progressiveness", race.progressiveness},
                            {"Loyalty", race.loyalty},
                            {"Social cohesion", race.social_cohesion},
                            {"Psi power", race.psi_power}};
        return block;
    }
    for (const RuleSet& set : kRuleSets) {
        if (set.game_system != game_system) continue;
        block.heading = Format(std::string(GameSystemName(game_system)).c_str(), set.scale);
        for (const AttributeRule& rule : set.rules) block.attributes.push_back({rule.name, Derive(race, rule, set.scale)});
    }
    return block;
}

}  // namespace tharnex
