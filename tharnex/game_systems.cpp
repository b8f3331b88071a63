/*
 * Turns a race's stored ratings into the ability block of one of six rule sets, and says in which
 * units that game measures worlds. The row of kRuleSets at the game's code drives everything: it
 * names the function that builds the block, the scale, the attribute rules, the trait names and
 * the step that works out further figures. For the five scaled games each attribute starts from
 * ratings expressed as distances from a typical race, which the row's scale turns into that game's
 * numbers. Attributes come first, because the derived figures read them back from the block, and
 * the traits follow.
 */
#include "tharnex/game_systems.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "common/bits.h"
#include "common/math.h"
#include "display/texts.h"
#include "sector/tables.h"
#include "tharnex/sector_access.h"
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
// Rows must stand in the order of the Source enumerators: Standardised picks a row by the
// enumerator's value and does not look at the source field. A new source needs its enumerator, its
// row at the same position and a case in Raw.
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

// Fetches the rating a source stands for, unscaled. The switch has no default, so a compiler that
// warns about unhandled enumerators can point out a source added without a case.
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

// Distance of a rating from its typical value, in spreads: a mind of 20 gives (20 - 10) / 5 = 2, a
// speed of 8 gives (8 - 11) / 3 = -1. This puts ratings of different ranges on one footing, so
// that Derive can average two of them.
double Standardised(const AlienRecord& r, Source s) {
    const Norm& n = kNorms[static_cast<size_t>(s)];
    return (Raw(r, s) - n.typical) / n.spread;
}

// How an attribute is made: the mean of one or two standardised sources, or a physical
// attribute that grows with the race's size (the cube root of its mass against 70 kg) and
// has no upper limit.
enum class Rule { One, Two, Physical };
struct AttributeRule {
    std::string_view name;
    Rule rule;
    Source first;
    // Read only for Rule::Two; the One and Physical helpers repeat the first source here to fill
    // the field.
    Source second;
};
constexpr AttributeRule One(std::string_view name, Source s) { return {name, Rule::One, s, s}; }
constexpr AttributeRule Two(std::string_view name, Source a, Source b) { return {name, Rule::Two, a, b}; }
constexpr AttributeRule Physical(std::string_view name, Source s) { return {name, Rule::Physical, s, s}; }

// A rule set's scale: typical human value, points per spread, limits (strength-like physical
// attributes have only the lower one).
struct Scale {
    double typical;
    // Points for one spread. With typical 9 and step 2.5, a mind two spreads above the norm gives
    // an Intelligence of 9 + 2 * 2.5 = 14.
    double step;
    int low;
    // Applied to the rules One and Two; Derive leaves physical attributes uncapped.
    int high;
};

using S = Source;
// The order of the rows in this and the following rule tables is the order in which the block
// lists the attributes.
constexpr std::array<AttributeRule, 6> kAlternityRules{{
    Physical("Strength", S::Body), One("Dexterity", S::Speed), Two("Constitution", S::Body, S::Determination),
    One("Intelligence", S::Mind), Two("Will", S::Determination, S::Loyalty), Two("Personality", S::Cohesion, S::Tolerance),
}};
constexpr std::array<AttributeRule, 8> kBattlelordsRules{{
    Physical("Strength", S::Body), Two("Manual Dexterity", S::Speed, S::Mind), Two("Intelligence Quotient", S::Mind, S::Progressiveness),
    One("Agility", S::Speed), Two("Constitution", S::Body, S::Determination), One("Aggression", S::Militancy),
    Two("Intuition", S::Psi, S::Mind), Two("Charisma", S::Cohesion, S::Tolerance),
}};
// The names here and in the Alternity and Fuzion tables are also lookup keys: the functions that
// add derived figures ask ValueOf for them by exact spelling, so a renamed attribute must be
// renamed there too.
constexpr std::array<AttributeRule, 4> kGurpsRules{{
    Physical("ST", S::Body), One("DX", S::Speed), One("IQ", S::Mind), Two("HT", S::Body, S::Determination),
}};
constexpr std::array<AttributeRule, 10> kSpacemasterRules{{
    Two("Constitution", S::Body, S::Determination), One("Agility", S::Speed), Two("Self Discipline", S::Determination, S::Loyalty),
    Two("Memory", S::Mind, S::Art), One("Reasoning", S::Mind), Physical("Strength", S::Body), One("Quickness", S::Speed),
    Two("Presence", S::Cohesion, S::Individualism), Two("Intuition", S::Psi, S::Mind), Two("Empathy", S::Tolerance, S::Psi),
}};
// STR and BODY share one rule and one source, so they come out equal for every race; so do REF and
// MOVE.
constexpr std::array<AttributeRule, 10> kFuzionRules{{
    One("INT", S::Mind), Two("WILL", S::Determination, S::Loyalty), Two("PRE", S::Cohesion, S::Individualism),
    Two("TECH", S::Mind, S::Progressiveness), One("REF", S::Speed), Two("DEX", S::Speed, S::Mind),
    Two("CON", S::Body, S::Determination), Physical("STR", S::Body), Physical("BODY", S::Body), One("MOVE", S::Speed),
}};

// A race's special abilities in a game's own terms: flag (AbilityNames) and name; `drawback`
// sorts it among the game's disadvantages.
struct Trait {
    int ability;
    std::string_view name;
    bool drawback;
};
// Does double duty: it names the traits for GURPS, and its drawback column also sorts the
// abilities that another game's table does not map (see AddTraits). Changing a drawback here can
// therefore move an ability in the other scaled games as well. Flags without a row, such as 32 or
// 39, keep their plain name and count as gains.
constexpr Trait kGurpsTraits[] = {
    {1, "Acute Hearing", false}, {2, "Hard of Hearing", true}, {3, "Acute Taste & Smell", false},
    {4, "Acute Vision", false}, {5, "Bad Sight", true}, {6, "Ambidexterity", false}, {7, "Chameleon", false},
    {8, "Susceptible to Cold", true}, {9, "Temperature Tolerance (cold)", false}, {10, "Colorblindness", true},
    {11, "Susceptible to Heat", true}, {12, "Temperature Tolerance (heat)", false}, {13, "Infravision", false},
    {14, "Night Vision", false}, {15, "Toxic Attack", false}, {16, "Radiation Tolerance", false},
    {17, "Rapid Healing", false}, {18, "Sonar", false}, {19, "Clinging", false}, {20, "Binding (webs)", false},
    {21, "Nictitating Membrane", false}, {22, "Detect (radio)", false}, {23, "Corrosion Attack", false},
    {24, "Alternate Form", false}, {25, "Burning Attack (electrical)", false}, {26, "Mind Control", false},
    {27, "Mimicry", false}, {28, "Neutralize", false}, {29, "360\xC2\xB0 Vision", false},
    {30, "Crushing Attack (sonic)", false}, {31, "Vampiric Bite", false}, {33, "Sealed", false},
    {34, "Duplication", false}, {35, "Stretching", false}, {36, "Resistant (poison)", false},
    {37, "Magery", false}, {38, "Independently Focusable Eyes", false},
    {40, "Sterile", true}, {41, "Telecommunication (hive)", false}, {42, "Extra Head", false},
    {43, "Regeneration", false}, {44, "Racial Memory", false}, {45, "Universal Digestion", false},
    {46, "Pressure Support", false}, {47, "Protected Vision", false}, {48, "Susceptible to Disease", true},
    {49, "Cultural Adaptability", false}, {50, "Detect (electric fields)", false}, {51, "Cold-Blooded", true},
    {52, "Flight (winged)", false}, {53, "Doesn't Breathe (gills)", false}, {54, "Flight", false},
    {55, "Charisma", false}, {56, "Hyperspectral Vision", false}, {57, "Ultrahearing", false},
    {58, "Microscopic Vision", false}, {59, "Blindness", true}, {60, "Deafness", true},
    {61, "Odious Racial Habit", true}, {67, "Dependency (water)", true}, {68, "Weakness (bright light)", true},
    {70, "Weakness (loud noise)", true}, {71, "Resistant (disease)", false}, {72, "Photographic Memory", false},
    {73, "Language Talent", false}, {74, "No Sense of Smell/Taste", true}, {75, "Unnatural Features", true},
    {76, "High Manual Dexterity", false}, {77, "Perfect Balance", false}, {78, "Bad Smell", true},
    {80, "Dependency", true}, {84, "Super Jump", false}, {85, "Vibration Sense", false},
    {86, "Damage Resistance", false}, {87, "Low G-Tolerance", true}, {89, "Injury Tolerance (extra heart)", false},
    {90, "Deep Sleeper", true}, {93, "Lightning Calculator", false}, {94, "Absolute Timing", false},
};
// Holds just the abilities that get a Fuzion name. The lookup searches by flag, so the order of
// the rows does not matter.
constexpr Trait kFuzionTraits[] = {
    {1, "Acute Senses (hearing)", false}, {3, "Acute Senses (smell)", false}, {4, "Acute Senses (sight)", false},
    {6, "Ambidexterity", false}, {14, "Night Vision", false}, {49, "Cultural Adaptability", false},
    {72, "Eidetic Memory", false}, {73, "Linguist", false}, {77, "Perfect Balance", false},
    {93, "Lightning Calculator", false}, {94, "Time Sense", false}, {59, "Blindness", true},
};

// Declared ahead because the two function pointer types below mention it, while the struct itself
// has members of those types.
struct RuleSet;
using BlockMaker = AbilityBlock (*)(const AlienRecord&, const RuleSet&);
using DerivedFigures = void (*)(AbilityBlock&, const AlienRecord&);
struct RuleSet {
    uint8_t game_system;
    BlockMaker block;
    // This and the rules stay empty for the Standard row, whose block function ignores its rule
    // set.
    Scale scale;
    std::span<const AttributeRule> rules;
    std::string_view scale_note;    // how the game reads its numbers
    std::span<const Trait> traits;  // empty: the plain ability names
    // When both labels are equal, AddTraits puts gains and drawbacks into one list under that
    // label.
    std::string_view gains_label;
    std::string_view drawbacks_label;
    DerivedFigures derived;         // hit points, move ...; nullptr: none
    WorldUnits units;               // how its system log measures worlds
};

// Length scale of the body against a 70 kg human: 70 kg gives 1, and 560 kg, eight times the mass,
// gives 2. A mass below 1 counts as 1 kg, which keeps the factor above zero for a record without
// mass.
double SizeFactor(const AlienRecord& race) { return std::cbrt(std::max<double>(race.mass, 1.0) / 70.0); }

// Worked example for Rule::Two: body 20 and determination 16 lie 2 and 1 spreads above the norm,
// the mean is 1.5, and the Battlelords Constitution becomes 50 + 1.5 * 18 = 77.
int Derive(const AlienRecord& race, const AttributeRule& rule, const Scale& scale) {
    if (rule.rule == Rule::Physical) {
        // Size carries strength: a 900 kg race is far beyond any human, whatever the scale's top.
        const int64_t value = Round(scale.typical * SizeFactor(race) + scale.step * 0.5 * Standardised(race, rule.first));
        // The lower limit matters for tiny or weak races, where a low rating can pull the sum to
        // zero or below.
        return static_cast<int>(std::max<int64_t>(value, scale.low));
    }
    double z = Standardised(race, rule.first);
    if (rule.rule == Rule::Two) z = (z + Standardised(race, rule.second)) / 2.0;
    const int64_t value = Round(scale.typical + z * scale.step);
    // Limits the result at both ends: on the Fuzion scale a mind of 35 would give 4 + 5 * 1.5 =
    // 11.5 and is held at 10.
    return static_cast<int>(std::clamp<int64_t>(value, scale.low, scale.high));
}

// Reads back an attribute that ScaledBlock has already rounded and limited, so the derived figures
// agree with the numbers shown. The value must be numeric text, as std::stoi throws otherwise; a
// name the block does not hold counts as 0.
int ValueOf(const AbilityBlock& block, std::string_view name) {
    for (const Attribute& a : block.attributes) {
        if (a.name == name) return std::stoi(a.value);
    }
    return 0;
}

// Any one of the three is enough: the flying environment or either flight ability.
bool Flies(const AlienRecord& race) {
    return race.environment == environment::kFlying || TestFlag(race.abilities, ability::kWingedFlight) ||
           TestFlag(race.abilities, ability::kFlight);
}

// GURPS size modifier from the longest dimension: the next step up of its size table.
int GurpsSizeModifier(int size_cm) {
    struct Step {
        double yards;
        int modifier;
    };
    static constexpr std::array<Step, 17> kSteps{{
        {0.05, -10}, {0.07, -9}, {0.1, -8}, {0.15, -7}, {0.2, -6}, {0.3, -5}, {0.5, -4}, {0.7, -3}, {1.0, -2},
        {1.5, -1}, {2.0, 0}, {3.0, 1}, {5.0, 2}, {7.0, 3}, {10.0, 4}, {15.0, 5}, {20.0, 6},
    }};
    // 91.44 cm make a yard. A size of zero or less is taken as 1 cm, which lands on the smallest
    // step, -10.
    const double yards = std::max(size_cm, 1) / 91.44;
    // The first bound that is not exceeded wins, so the steps must stay in ascending order. 180 cm
    // is 1.97 yards and gives 0; 183 cm is just over 2 yards and gives +1.
    for (const Step& s : kSteps) {
        if (yards <= s.yards) return s.modifier;
    }
    // Beyond 20 yards the table goes on in steps of x1.5 and x2 (one size step per x1.5 length).
    return 6 + static_cast<int>(std::ceil(std::log(yards / 20.0) / std::log(1.5)));
}

// Zero gets no sign, and negative numbers bring their own minus.
std::string Signed(int v) { return (v > 0 ? "+" : "") + std::to_string(v); }

void AddGurpsDerived(AbilityBlock& b, const AlienRecord& race) {
    const int st = ValueOf(b, "ST"), dx = ValueOf(b, "DX"), iq = ValueOf(b, "IQ"), ht = ValueOf(b, "HT");
    // Kept as a fraction, because both moves are rounded down from it separately: HT 11 and DX 12
    // give 5.75, a ground move of 5 and an air move of 11, not twice 5.
    const double speed = (ht + dx) / 4.0;
    b.derived = {{"HP", std::to_string(st)},
                 {"Will", std::to_string(iq)},
                 {"Per", std::to_string(iq)},
                 {"FP", std::to_string(ht)},
                 {"Basic Speed", display::Fixed(speed, 2)},
                 {"Basic Move", std::to_string(static_cast<int>(std::floor(speed)))},
                 {"SM", Signed(GurpsSizeModifier(race.size))}};
    if (Flies(race)) b.derived.push_back({"Air Move", std::to_string(static_cast<int>(std::floor(speed * 2)))});
}

void AddFuzionDerived(AbilityBlock& b, const AlienRecord&) {
    const int body = ValueOf(b, "BODY"), con = ValueOf(b, "CON"), str = ValueOf(b, "STR"), will = ValueOf(b, "WILL"),
              move = ValueOf(b, "MOVE"), ref = ValueOf(b, "REF");
    // SPD is half of REF rounded up, so REF 5 gives 3; the other figures are whole multiples or
    // sums and need no rounding.
    b.derived = {{"Hits", std::to_string(body * 5)},     {"Stun", std::to_string(body * 5)},
                 {"SD", std::to_string(con * 2)},        {"REC", std::to_string(str + con)},
                 {"END", std::to_string(con * 10)},      {"RES", std::to_string(will * 3)},
                 {"SPD", std::to_string((ref + 1) / 2)}, {"Run", std::to_string(move * 2) + " m"},
                 {"Sprint", std::to_string(move * 3) + " m"}};
}

void AddAlternityDerived(AbilityBlock& b, const AlienRecord&) {
    const int con = ValueOf(b, "Constitution"), wil = ValueOf(b, "Will");
    // Mortal and Fatigue are halves rounded up: a Constitution of 9 gives a Mortal of 5.
    b.derived = {{"Stun", std::to_string(con)},
                 {"Wound", std::to_string(con)},
                 {"Mortal", std::to_string((con + 1) / 2)},
                 {"Fatigue", std::to_string((wil + 1) / 2)}};
}

// Splits the abilities the race has into two comma-separated lists, in flag order, and adds them
// to the block under the rule set's labels. An empty list is shown as None, so a label always has
// text behind it.
void AddTraits(AbilityBlock& b, const AlienRecord& race, const RuleSet& set) {
    std::string gains, drawbacks;
    auto add = [](std::string& list, std::string_view name) { list += (list.empty() ? "" : ", ") + std::string(name); };
    for (int f = 1; f <= ability::kCount; ++f) {
        if (!TestFlag(race.abilities, f)) continue;
        const auto mapped = std::find_if(set.traits.begin(), set.traits.end(), [f](const Trait& t) { return t.ability == f; });
        if (mapped != set.traits.end()) {
            add(mapped->drawback ? drawbacks : gains, mapped->name);
        } else {
            // Unmapped abilities keep their names; whether one is a drawback does not depend
            // on the game.
            const auto known = std::find_if(std::begin(kGurpsTraits), std::end(kGurpsTraits),
                                            [f](const Trait& t) { return t.ability == f; });
            // For example, Fuzion has no row for flag 2: the ability keeps its plain name, but
            // goes under Complications because the GURPS table marks it as a drawback.
            const bool drawback = known != std::end(kGurpsTraits) && known->drawback;
            add(drawback ? drawbacks : gains, Trimmed(NameOf(AbilityNames, f)));
        }
    }
    if (set.gains_label == set.drawbacks_label) {
        // The drawbacks are already joined, so they are appended as one piece and follow all the
        // gains.
        if (!drawbacks.empty()) add(gains, drawbacks);
        b.traits.push_back({std::string(set.gains_label), gains.empty() ? "None" : gains});
        return;
    }
    b.traits.push_back({std::string(set.gains_label), gains.empty() ? "None" : gains});
    b.traits.push_back({std::string(set.drawbacks_label), drawbacks.empty() ? "None" : drawbacks});
}

// The stored ratings as they are, and the abilities by their own names.
AbilityBlock StandardBlock(const AlienRecord& race, const RuleSet&) {
    AbilityBlock block;
    block.heading = "Standard ratings";
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, int>>{
             {"Body", race.body},
             {"Mind", race.mind},
             {"Speed", race.speed},
             {"Militancy", race.militancy},
             {"Determination", race.determination},
             {"Racial tolerance", race.racial_tolerance},
             {"Progressiveness", race.progressiveness},
             {"Loyalty", race.loyalty},
             {"Social cohesion", race.social_cohesion},
             {"Psi power", race.psi_power}}) {
        block.attributes.push_back({name, std::to_string(value)});
    }
    std::string abilities;
    for (int f = 1; f <= ability::kCount; ++f) {
        if (TestFlag(race.abilities, f)) abilities += (abilities.empty() ? "" : ", ") + Trimmed(NameOf(AbilityNames, f));
    }
    block.traits.push_back({"Abilities", abilities.empty() ? "None" : abilities});
    return block;
}

// A game's own attributes on its scale, the figures it derives and its kind of traits.
AbilityBlock ScaledBlock(const AlienRecord& race, const RuleSet& set) {
    AbilityBlock block;
    block.heading = std::string(display::GameSystemTitle(set.game_system)) + " " + std::string(set.scale_note);
    for (const AttributeRule& rule : set.rules) {
        block.attributes.push_back({std::string(rule.name), std::to_string(Derive(race, rule, set.scale))});
    }
    // Must run after the loop above, since these functions look up the finished attributes in the
    // block.
    if (set.derived) set.derived(block, race);
    AddTraits(block, race, set);
    return block;
}

// One row per rule set, in game_system code order: how its block is made, and what it needs.
constexpr WorldUnits kMetric{};
constexpr WorldUnits kMilesKelvin{.miles = true, .kelvin = true};  // GURPS measures worlds so
constexpr std::array kRuleSets{
    RuleSet{kStandard, StandardBlock, {}, {}, "", {}, "", "", nullptr, kMetric},
    RuleSet{kAlternity, ScaledBlock, {9.0, 2.5, 1, 18}, kAlternityRules, "ability scores, 4..14 for humans, average 9",
            {}, "Species abilities", "Species abilities", AddAlternityDerived, kMetric},
    RuleSet{kBattlelords, ScaledBlock, {50.0, 18.0, 1, 100}, kBattlelordsRules, "percentile scores, average human 50",
            {}, "Racial abilities", "Racial abilities", nullptr, kMetric},
    RuleSet{kGurps, ScaledBlock, {10.0, 2.5, 1, 30}, kGurpsRules, "attributes, 10 = average human", kGurpsTraits,
            "Advantages", "Disadvantages", AddGurpsDerived, kMilesKelvin},
    RuleSet{kSpaceMaster, ScaledBlock, {50.0, 20.0, 1, 101}, kSpacemasterRules, "stats 1..100, average human 50", {},
            "Racial abilities", "Racial abilities", nullptr, kMetric},
    RuleSet{kFuzion, ScaledBlock, {4.0, 1.5, 1, 10}, kFuzionRules, "characteristics 1..10, everyday human 3 to 4",
            kFuzionTraits, "Talents and powers", "Complications", AddFuzionDerived, kMetric},
};
// Evaluated at compile time by the assertion below. RaceAbilities and WorldUnitsOf use the code as
// an index, so a misplaced row would silently show one game's race in another game's terms.
constexpr bool InCodeOrder(const auto& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].game_system != i) return false;
    return true;
}
static_assert(kRuleSets.size() == game_system::kCount && InCodeOrder(kRuleSets),
              "every rule set needs its row here, in code order");

}  // namespace

std::string_view GameSystemName(uint8_t game_system) { return display::GameSystemName(game_system); }

void CheckGameSystem(uint8_t game_system) {
    if (game_system >= kGameSystemCount) {
        throw Error("Unknown game system " + std::to_string(game_system) + " (0 " + std::string(GameSystemName(0)) +
                    " .. " + std::to_string(kGameSystemCount - 1) + " " +
                    std::string(GameSystemName(kGameSystemCount - 1)) + ")");
    }
}

// Unlike RaceAbilities this does not throw: a code without a row gets metric units.
WorldUnits WorldUnitsOf(uint8_t game_system) {
    return game_system < kRuleSets.size() ? kRuleSets[game_system].units : kMetric;
}

AbilityBlock RaceAbilities(const AlienRecord& race, uint8_t game_system) {
    // Has to come before the lookup, because indexing the array does no bounds check of its own.
    CheckGameSystem(game_system);
    const RuleSet& set = kRuleSets[game_system];
    return set.block(race, set);
}

}  // namespace tharnex
