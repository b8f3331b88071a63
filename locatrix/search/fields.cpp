/*
 * Defines the table of searchable fields for systems, worlds and races: the key and label of each,
 * the kind of value it takes, the function that tests or reads a record, and mostly one that makes
 * the result cell. World tests also receive the SectorIndex, through which they reach colonies,
 * trade and fleet bases by the key of a world. Small constexpr builders fill the rows, and a
 * compile-time check ties the order of the table to FieldId. Field relies on that order to find a
 * row by plain indexing, and Fields hands out the whole table.
 */
#include "locatrix/search/fields.h"

#include "sector/trade_file.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "display/texts.h"
#include "locatrix/search/index.h"
#include "locatrix/search/world_verdicts.h"
#include "display/name_fold.h"
#include "sector/codes.h"
#include "sector/record_layout.h"

namespace locatrix {

// Both ends belong to the range. A NaN value fails both comparisons and so never matches.
bool InRange(const Criterion& c, double v) { return v >= c.lo && v <= c.hi; }
// The binary search needs c.codes in ascending order; unsorted codes would make it miss values
// that are there.
bool InCodes(const Criterion& c, int v) { return std::binary_search(c.codes.begin(), c.codes.end(), v); }

// Only the name is folded here, so foldedPart must already have gone through the same folding. An
// empty name matches nothing, whatever part is asked.
bool NameHas(const std::string& utf8Name, const std::string& foldedPart) {
    return !utf8Name.empty() && display::FitOf(display::FoldName(utf8Name), foldedPart) != display::NameFit::None;
}

std::string StarsText(const SystemValues& s) {
    std::string out;
    for (size_t i = 0; i < kMaxStars; ++i) {
        // A type of 0 marks an empty slot. It is skipped rather than taken as the end, so a star
        // in a later slot is still listed.
        if (s.starType[i] == 0) continue;
        if (!out.empty()) out += ", ";
        out += StarText(s.starType[i], s.starSubclass[i]);
    }
    return out;
}

namespace {

using enum FieldId;
constexpr auto kRange = ValueKind::Range;
constexpr auto kCodes = ValueKind::Codes;
constexpr auto kFlag = ValueKind::Flag;
constexpr auto kText = ValueKind::Text;

// Characteristics that mean life was born on the world.
constexpr std::array<int, 5> kLifeMarks = {characteristic::kIntelligentLife, characteristic::kSemiIntelligentLife,
                                           characteristic::kPrimitiveLife, characteristic::kProtoOrganisms,
                                           characteristic::kMicrobes};

// A moon has no characteristic here, whatever the code. As a result CharsAny fails for moons,
// CharsNone passes for them, and a search for worlds without native life includes them.
bool HasChar(const WorldValues& w, int code) { return !w.moon && TestFlag(w.characteristics, code); }
bool HasLife(const WorldValues& w) {
    return std::any_of(kLifeMarks.begin(), kLifeMarks.end(), [&](int code) { return HasChar(w, code); });
}
// The number beside the text is 1 or 0, so a flag has a numeric value as well as a word.
Cell YesNo(bool b) { return Cell{b ? "yes" : "no", b ? 1.0 : 0.0}; }
Cell Whole(int v) { return {std::to_string(v), double(v)}; }

// Luminosity class words of the stellar codes (" V" -> "v").
std::vector<int> StarClassCodes(std::string_view value) {
    // One class word stands for several codes, one for each star type that carries that suffix.
    // Both sides are folded, so case does not matter. Walking the codes upwards returns them
    // ascending, as the binary search in InCodes needs; an unknown word gives an empty list.
    std::vector<int> codes;
    for (int c = star::kAII; c <= star::kOIa; ++c)
        if (Folded(LuminosityClassSuffix(c)) == Folded(value)) codes.push_back(c);
    return codes;
}

// Systems.
bool AnyStarIn(const Criterion& c, const SystemValues& s) {
    // Serves both star.type and star.class, since a class is turned into star type codes first.
    // The test for 0 keeps empty slots from matching even if 0 is among the codes.
    for (uint8_t t : s.starType)
        if (t != 0 && InCodes(c, t)) return true;
    return false;
}
// NAN marks a cell that has text but no number of its own.
Cell StarsCell(const SystemValues& s) { return {StarsText(s), NAN}; }

// Worlds.
bool CharsAny(const SectorIndex&, const Criterion& c, const WorldValues& w) {
    // With no codes asked this is false, whereas CharsAll and CharsNone are both true for an empty
    // list.
    return std::any_of(c.codes.begin(), c.codes.end(), [&](int code) { return HasChar(w, code); });
}
bool CharsAll(const SectorIndex&, const Criterion& c, const WorldValues& w) {
    return std::all_of(c.codes.begin(), c.codes.end(), [&](int code) { return HasChar(w, code); });
}
bool CharsNone(const SectorIndex&, const Criterion& c, const WorldValues& w) {
    return std::none_of(c.codes.begin(), c.codes.end(), [&](int code) { return HasChar(w, code); });
}
// The asked characteristics the world has, by name.
Cell CharsCell(const SectorIndex&, const Criterion& c, const WorldValues& w) {
    // Lists just the asked characteristics, not all the world has: when three are asked and the
    // world has two, the cell names those two.
    Cell cell;
    for (int code : c.codes) {
        if (!HasChar(w, code)) continue;
        if (!cell.text.empty()) cell.text += ", ";
        cell.text += display::CodeName(CharacteristicNames, code);
    }
    return cell;
}
// A world can carry several colonies, so the whole equal_range is walked and one fitting owner is
// enough. The map holds positions in ix.colonies, not the colony records themselves. A world
// without colonies gives an empty range and false.
bool OwnerIn(const SectorIndex& ix, const Criterion& c, const WorldValues& w) {
    const auto [from, to] = ix.coloniesOnWorld.equal_range(WorldKey(w.moon, w.record));
    for (auto it = from; it != to; ++it)
        if (InCodes(c, ix.colonies[static_cast<size_t>(it->second)].allegiance_id)) return true;
    return false;
}
// Lists one entry per colony in the order of the map, with no merging: two colonies of race 4 give
// "4, 4". FleetBaseCell, in contrast, removes repeats.
Cell OwnersCell(const SectorIndex& ix, const Criterion&, const WorldValues& w) {
    Cell cell;
    const auto [from, to] = ix.coloniesOnWorld.equal_range(WorldKey(w.moon, w.record));
    for (auto it = from; it != to; ++it) {
        const uint16_t owner = ix.colonies[static_cast<size_t>(it->second)].allegiance_id;
        if (!cell.text.empty()) cell.text += ", ";
        cell.text += owner == ColonyRecord::kIndependent ? std::string("independent") : std::to_string(owner);
    }
    return cell;
}

// The world's entry in the stored trade, nullptr when it has none (or the sector none).
const TradeWorldRecord* TradeOf(const SectorIndex& ix, const WorldValues& w) {
    // The map gives a position in ix.tradeWorlds. The pointer returned leads into that container,
    // so it must not outlive the index or a change to it.
    const auto it = ix.tradeOnWorld.find(WorldKey(w.moon, w.record));
    return it == ix.tradeOnWorld.end() ? nullptr : &ix.tradeWorlds[static_cast<size_t>(it->second)];
}
// A share worth trading in: a quarter of a world's capacity or wants.
constexpr uint8_t kTradedShare = 64;
// Lanes are kept by system, not by world: each world with a trade entry in the same system gets
// the same answer. A world without an entry gets 0 even if its system lies on a lane.
int BusiestLane(const SectorIndex& ix, const WorldValues& w) {
    const TradeWorldRecord* t = TradeOf(ix, w);
    if (!t) return 0;
    const auto it = ix.busiestLane.find(t->system);
    return it == ix.busiestLane.end() ? 0 : it->second;
}
// On a lane of the asked class or a busier one.
bool OnLane(const SectorIndex& ix, const Criterion& c, const WorldValues& w) {
    // Only the first code counts, which is the lowest when the codes are sorted. Asking for
    // classes 2 and 3 therefore accepts a lane of 2 or above. An empty list is refused before
    // front() is called, which would be undefined on it.
    const int lane = BusiestLane(ix, w);
    return lane >= lane_kind::kMinor && !c.codes.empty() && lane >= c.codes.front();
}
Cell LaneCell(const SectorIndex& ix, const Criterion&, const WorldValues& w) {
    const int lane = BusiestLane(ix, w);
    // Below kMinor the cell stays empty, in line with OnLane, which never matches such a world.
    return lane >= lane_kind::kMinor ? Cell{NameOf(LaneClassNames, lane), static_cast<double>(lane)} : Cell{};
}
// One asked good at the threshold is enough: a stored share of 63 fails and 64 passes. The range
// check on g comes first because it guards the index into makes.
bool MakesAny(const SectorIndex& ix, const Criterion& c, const WorldValues& w) {
    const TradeWorldRecord* t = TradeOf(ix, w);
    if (!t) return false;
    for (int g : c.codes)
        if (g >= 0 && g < trade_goods::kCount && t->makes[static_cast<size_t>(g)] >= kTradedShare) return true;
    return false;
}
// Shows the largest share among the asked goods, not their sum. The text is a percentage but the
// number stays a fraction: a share of 0.4 reads "40 %" and carries 0.4.
Cell MakesCell(const SectorIndex& ix, const Criterion& c, const WorldValues& w) {
    const TradeWorldRecord* t = TradeOf(ix, w);
    if (!t) return {};
    double best = 0;
    for (int g : c.codes)
        if (g >= 0 && g < trade_goods::kCount) best = std::max(best, Share(t->makes[static_cast<size_t>(g)]));
    return {display::Fixed(best * 100, 0) + " %", best};
}
// A market: the world wants the good, and its size is that want times its production.
bool MarketFor(const SectorIndex& ix, const Criterion& c, const WorldValues& w) {
    // Tests the want alone, against the same threshold as MakesAny. Production plays no part here;
    // it only enters the size shown by MarketCell.
    const TradeWorldRecord* t = TradeOf(ix, w);
    if (!t) return false;
    for (int g : c.codes)
        if (g >= 0 && g < trade_goods::kCount && t->needs[static_cast<size_t>(g)] >= kTradedShare) return true;
    return false;
}
Cell MarketCell(const SectorIndex& ix, const Criterion& c, const WorldValues& w) {
    const TradeWorldRecord* t = TradeOf(ix, w);
    if (!t) return {};
    double size = 0;
    for (int g : c.codes)
        if (g >= 0 && g < trade_goods::kCount) size += Share(t->needs[static_cast<size_t>(g)]) * t->production;
    return {display::Fixed(size, 1), size};
}

// A fleet of one of the asked races is based at a colony on the world.
bool FleetBaseOf(const SectorIndex& ix, const Criterion& c, const WorldValues& w) {
    // Unlike coloniesOnWorld, this map holds the race number itself, so it is compared directly
    // with no second lookup.
    const auto [from, to] = ix.fleetBases.equal_range(WorldKey(w.moon, w.record));
    for (auto it = from; it != to; ++it)
        if (InCodes(c, it->second)) return true;
    return false;
}
Cell FleetBaseCell(const SectorIndex& ix, const Criterion&, const WorldValues& w) {
    std::vector<uint16_t> races;
    const auto [from, to] = ix.fleetBases.equal_range(WorldKey(w.moon, w.record));
    for (auto it = from; it != to; ++it) races.push_back(it->second);
    // unique removes only neighbouring repeats, so the sort has to come first. Bases of races 7, 3
    // and 7 on one world show as "3, 7".
    std::sort(races.begin(), races.end());
    races.erase(std::unique(races.begin(), races.end()), races.end());
    Cell cell;
    for (uint16_t r : races) cell.text += (cell.text.empty() ? "" : ", ") + std::to_string(r);
    return cell;
}

// Describes where a value lies in the stored planet and moon records, one offset for each since
// the layouts differ. The last member tells a 16-bit value from a single byte, so the choice of
// Byte or Int16 must follow the width of the stored field.
constexpr RawField Byte(size_t planet, size_t moon) { return {true, planet, moon, false}; }
constexpr RawField Int16(size_t planet, size_t moon) { return {true, planet, moon, true}; }

using SystemTest = bool (*)(const Criterion&, const SystemValues&);
using SystemCell = Cell (*)(const SystemValues&);
using WorldTest = bool (*)(const SectorIndex&, const Criterion&, const WorldValues&);
using WorldCell = Cell (*)(const SectorIndex&, const Criterion&, const WorldValues&);
using RaceValue = int (*)(const AlienRecord&);

// Starts from a value-initialised row, so whatever a builder does not set stays null or false.
// Complete depends on this to notice a missing function.
constexpr FieldDef Named(FieldId id, std::string_view key, std::string_view alias, Scope scope, ValueKind kind,
                         const NameTable* names, std::string_view label) {
    FieldDef f{};
    f.id = id;
    f.key = key;
    f.alias = alias;
    f.scope = scope;
    f.kind = kind;
    f.names = names;
    f.label = label;
    return f;
}
constexpr FieldDef SystemField(FieldId id, std::string_view key, std::string_view alias, ValueKind kind,
                               const NameTable* names, std::string_view label, SystemTest test, SystemCell cell) {
    FieldDef f = Named(id, key, alias, Scope::System, kind, names, label);
    f.system = test;
    f.systemCell = cell;
    return f;
}
// raw is left at its default for fields that are not a plain stored value, such as gravity or
// those read from the index. A null cell is allowed and means that the field has no column of its
// own.
constexpr FieldDef WorldField(FieldId id, std::string_view key, std::string_view alias, ValueKind kind,
                              const NameTable* names, std::string_view label, WorldTest test, WorldCell cell,
                              RawField raw = {}) {
    FieldDef f = Named(id, key, alias, Scope::World, kind, names, label);
    f.world = test;
    f.worldCell = cell;
    f.raw = raw;
    return f;
}
// A race field supplies one integer reader instead of a test and a cell, so the comparison with
// the criterion and the display are not part of the row.
constexpr FieldDef RaceField(FieldId id, std::string_view key, std::string_view alias, ValueKind kind,
                             const NameTable* names, std::string_view label, RaceValue value) {
    FieldDef f = Named(id, key, alias, Scope::Race, kind, names, label);
    f.race = value;
    return f;
}
// Marks what must be loaded or worked out before the row's functions can be used: verdicts for
// gravity, breathable and habitable, colonies for owners, trade and fleet bases. A new field that
// reads such data without its mark could be tested against values nobody filled in.
constexpr FieldDef Reading(FieldDef f, bool verdicts, bool colonies) {
    f.verdicts = verdicts;
    f.colonies = colonies;
    return f;
}
// For fields whose words are not in a NameTable: the function turns a typed word into codes. It
// takes and returns the row by value, so it can wrap another builder within the constant table.
constexpr FieldDef WithCodes(FieldDef f, std::vector<int> (*codesOf)(std::string_view)) {
    f.codesOf = codesOf;
    return f;
}

namespace p = at::planet;
namespace m = at::moon;

// The rows must stand in the order of FieldId, because Field uses the id as the index. The lambdas
// capture nothing, which lets them convert to the plain function pointers of FieldDef. Several
// rows may share functions, as the two star fields share AnyStarIn and StarsCell.
constexpr FieldDef kFields[] = {
    SystemField(StarType, "star.type", "star", kCodes, &StarTypeNames, "Star type", AnyStarIn, StarsCell),
    WithCodes(SystemField(StarClass, "star.class", "class", kCodes, nullptr, "Star class", AnyStarIn, StarsCell),
              StarClassCodes),
    SystemField(StarCount, "stars", "star.count", kRange, nullptr, "Stars",
                [](const Criterion& c, const SystemValues& s) { return InRange(c, s.starCount); },
                [](const SystemValues& s) { return Whole(s.starCount); }),
    SystemField(SystemName, "system.name", "", kText, nullptr, "System name",
                [](const Criterion& c, const SystemValues& s) { return NameHas(s.name, c.text); },
                [](const SystemValues& s) { return Cell{s.name, NAN}; }),

    // The world's own type is a column of every world result already.
    WorldField(WorldType, "type", "", kCodes, &PlanetTypeNames, "Type",
               [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return InCodes(c, w.type); },
               nullptr, Byte(p::planet_type, m::moon_type)),
    WorldField(Temperature, "temperature", "temp", kRange, nullptr, "Temperature (°C)",
               [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return InRange(c, w.temperature); },
               [](const SectorIndex&, const Criterion&, const WorldValues& w) { return Whole(w.temperature); },
               Int16(p::temperature, m::temperature)),
    Reading(WorldField(Gravity, "gravity", "", kRange, nullptr, "Gravity (g)",
                       [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return InRange(c, w.gravity); },
                       [](const SectorIndex&, const Criterion&, const WorldValues& w) {
                           // The text is cut to two decimals while the number keeps full
                           // precision, so a value shown as 1.00 may still fall outside a range
                           // ending at 1.
                           return Cell{display::Fixed(w.gravity, 2), w.gravity};
                       }),
            true, false),
    WorldField(Atmosphere, "atmosphere", "atm", kCodes, &AtmosphereNames, "Atmosphere",
               [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return InCodes(c, w.atmosphere); },
               [](const SectorIndex&, const Criterion&, const WorldValues& w) {
                   return Cell{display::CodeName(AtmosphereNames, w.atmosphere), double(w.atmosphere)};
               },
               Byte(p::atmosphere, m::atmosphere)),
    WorldField(Composition, "composition", "atm.comp", kCodes, &CompositionNames, "Composition",
               [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return InCodes(c, w.composition); },
               [](const SectorIndex&, const Criterion&, const WorldValues& w) {
                   // The code is given as NAN here, unlike the atmosphere above, whose code goes
                   // into the cell as a number.
                   return Cell{display::CodeName(CompositionNames, w.composition), NAN};
               },
               Byte(p::atmosphere_comp, m::atmosphere_comp)),
    Reading(WorldField(Breathable, "breathable", "", kFlag, nullptr, "Breathable",
                       [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return IsBreathable(w.air) == c.flag; },
                       [](const SectorIndex&, const Criterion&, const WorldValues& w) {
                           // The text describes the air in more detail than the yes or no that is
                           // tested; the number holds just that yes or no.
                           return Cell{AirText(w.air), IsBreathable(w.air) ? 1.0 : 0.0};
                       }),
            true, false),
    Reading(WorldField(Habitable, "habitable", "", kFlag, nullptr, "Habitable",
                       [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return w.habitable == c.flag; },
                       [](const SectorIndex&, const Criterion&, const WorldValues& w) { return YesNo(w.habitable); }),
            true, false),
    WorldField(Water, "water", "water.pct", kRange, nullptr, "Water (%)",
               [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return InRange(c, w.water_pct); },
               [](const SectorIndex&, const Criterion&, const WorldValues& w) { return Whole(w.water_pct); },
               Byte(p::water_pct, m::water_pct)),
    WorldField(CharAny, "char.any", "characteristics", kCodes, &CharacteristicNames, "Characteristics (any)", CharsAny,
               CharsCell),
    WorldField(CharAll, "char.all", "", kCodes, &CharacteristicNames, "Characteristics (all)", CharsAll, CharsCell),
    // The asked characteristics are those the world lacks: nothing to show.
    WorldField(CharNone, "char.none", "", kCodes, &CharacteristicNames, "Characteristics (none)", CharsNone, nullptr),
    WorldField(Life, "life", "", kFlag, nullptr, "Native life",
               [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return HasLife(w) == c.flag; },
               [](const SectorIndex&, const Criterion&, const WorldValues& w) { return YesNo(HasLife(w)); }),
    WorldField(WorldName, "name", "world.name", kText, nullptr, "Name",
               [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return NameHas(w.name, c.text); },
               [](const SectorIndex&, const Criterion&, const WorldValues& w) { return Cell{w.name, NAN}; }),
    WorldField(Colony, "colony", "", kFlag, nullptr, "Colony",
               [](const SectorIndex&, const Criterion& c, const WorldValues& w) { return HasColony(w.flags) == c.flag; },
               [](const SectorIndex&, const Criterion&, const WorldValues& w) { return YesNo(HasColony(w.flags)); }),
    Reading(WorldField(ColonyOwner, "colony.owner", "owner", kCodes, nullptr, "Colony owner", OwnerIn, OwnersCell),
            false, true),
    // The stored trade (polisium --trade), read with the colonies.
    Reading(WorldField(TradeLane, "trade.lane", "lane", kCodes, &LaneClassNames, "Busiest lane", OnLane, LaneCell), false,
            true),
    Reading(WorldField(TradeMakes, "trade.makes", "makes", kCodes, &TradeGoodNames, "Makes", MakesAny, MakesCell), false,
            true),
    Reading(WorldField(TradeMarket, "trade.market", "market", kCodes, &TradeGoodNames, "Market (MCr/yr)", MarketFor,
                       MarketCell),
            false, true),
    // The stored forces (marchant), read with the colonies.
    Reading(WorldField(FleetBase, "fleet.base", "", kCodes, nullptr, "Fleet base of", FleetBaseOf, FleetBaseCell), false,
            true),

    RaceField(RaceTech, "race.tech", "tech", kRange, nullptr, "Tech level", [](const AlienRecord& a) -> int { return a.tech_level; }),
    RaceField(RaceSpatial, "race.spatial", "spatial", kRange, nullptr, "Spatial age",
              [](const AlienRecord& a) -> int { return a.spatial_age; }),
    RaceField(RaceGovernment, "race.government", "government", kCodes, &GovernmentNames, "Government",
              [](const AlienRecord& a) -> int { return a.government; }),
    RaceField(RaceEnvironment, "race.environment", "environment", kCodes, &EnvironmentNames, "Environment",
              [](const AlienRecord& a) -> int { return a.environment; }),
    RaceField(RaceBiology, "race.biology", "biology", kCodes, &BiologyNames, "Biology",
              [](const AlienRecord& a) -> int { return a.biology; }),
    RaceField(RaceAppearance, "race.appearance", "appearance", kCodes, &AppearanceNames, "Appearance",
              [](const AlienRecord& a) -> int { return a.appearance; }),
    RaceField(RaceDiet, "race.diet", "diet", kCodes, &DietNames, "Diet", [](const AlienRecord& a) -> int { return a.diet; }),
    RaceField(RaceReligion, "race.religion", "religion", kCodes, &ReligionNames, "Religion",
              [](const AlienRecord& a) -> int { return a.religion; }),
    RaceField(RaceCover, "race.cover", "", kCodes, &BodyCoverNames, "Body cover",
              [](const AlienRecord& a) -> int { return a.body_cover; }),
    RaceField(RaceMilitancy, "race.militancy", "militancy", kRange, nullptr, "Militancy",
              [](const AlienRecord& a) -> int { return a.militancy; }),
    RaceField(RaceDetermination, "race.determination", "", kRange, nullptr, "Determination",
              [](const AlienRecord& a) -> int { return a.determination; }),
    RaceField(RaceTolerance, "race.tolerance", "", kRange, nullptr, "Racial tolerance",
              [](const AlienRecord& a) -> int { return a.racial_tolerance; }),
    RaceField(RaceProgressiveness, "race.progressiveness", "", kRange, nullptr, "Progressiveness",
              [](const AlienRecord& a) -> int { return a.progressiveness; }),
    RaceField(RaceLoyalty, "race.loyalty", "", kRange, nullptr, "Loyalty", [](const AlienRecord& a) -> int { return a.loyalty; }),
    RaceField(RaceCohesion, "race.cohesion", "", kRange, nullptr, "Social cohesion",
              [](const AlienRecord& a) -> int { return a.social_cohesion; }),
    RaceField(RacePsi, "race.psi", "", kRange, nullptr, "Psi power", [](const AlienRecord& a) -> int { return a.psi_power; }),
    RaceField(RaceArt, "race.art", "", kRange, nullptr, "Art", [](const AlienRecord& a) -> int { return a.art; }),
    RaceField(RaceIndividualism, "race.individualism", "", kRange, nullptr, "Individualism",
              [](const AlienRecord& a) -> int { return a.individualism; }),
    RaceField(RaceName, "race.name", "", kText, nullptr, "Race name", nullptr),
};

// Each row in FieldId order with the behaviour its scope needs, so a field added to the
// enumeration without a complete row does not compile.
constexpr bool Complete(std::span<const FieldDef> rows) {
    // Runs at compile time over the finished table and stops at the first row that is out of place
    // or lacks a function.
    for (size_t i = 0; i < rows.size(); ++i) {
        const FieldDef& f = rows[i];
        // Catches swapped, repeated and skipped rows: if the row at position 5 carries id 6, the
        // build stops.
        if (static_cast<size_t>(f.id) != i) return false;
        switch (f.scope) {
            case Scope::System:
                if (!f.system || !f.systemCell) return false;
                break;
            case Scope::World:
                // worldCell is not demanded, since the type and char.none rows leave it null on
                // purpose. Code that shows a world field has to check it before the call.
                if (!f.world) return false;
                break;
            case Scope::Race:
                // A text field cannot be read through an int function, so race.name may leave race
                // null; other race rows may not.
                if (f.kind != ValueKind::Text && !f.race) return false;
                break;
        }
    }
    return true;
}
// The size is compared as well because Complete sees only the rows that exist: with the last field
// left out, the remaining rows would still be in order and pass.
static_assert(std::size(kFields) == kFieldCount && Complete(kFields), "one complete row per field, in FieldId order");

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run and callers
// need not copy it.
std::span<const FieldDef> Fields() { return kFields; }

// A direct index with no bounds check, so id must be a real field and not a count or a cast from
// an unchecked number. The static_assert above is what makes the row found the right one.
const FieldDef& Field(FieldId id) { return kFields[static_cast<size_t>(id)]; }

}  // namespace locatrix
