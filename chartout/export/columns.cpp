#include "chartout/export/columns.h"

#include "display/chronicle_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "common/bits.h"
#include "sector/tables.h"
#include "sector/text.h"

namespace chartout {

// Prints the float with the fewest digits that identify it, then reads that text as a double. A
// plain cast of 0.1f would show as 0.10000000149011612; this way it becomes 0.1. If printing
// fails, the plain cast is returned.
double Shortest(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

// Line ends, NUL and escapes from a name would break the lines of every text format.
std::string Text(const std::string& recordString) {
    std::string text = Cp1252ToUtf8(recordString);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return text;
}

// Strips trailing spaces only, so leading ones stay. A name made up of blanks becomes empty, which
// Name and FlagNames treat as having no name.
std::string CodeName(const NameTable& table, int code) {
    std::string s = NameOf(table, code);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

namespace {

// Widens every integer field to int64_t, so the variant has a single integer type whatever the
// width in the record.
Value I(int64_t v) { return v; }
Value D(double v) { return std::isfinite(v) ? Value{v} : Value{}; }  // damaged floats: no value
// Holds its own copy of the text. Use it for strings built on the spot, such as converted names; a
// string_view to one of those would dangle once the lambda returns.
Value S(std::string v) { return v; }
Value B(bool v) { return v; }
// A table's trimmed names, made once per table on first use (thread-safe static start):
// every planet and moon row shows several.
template <const NameTable& Table>
Value Name(int code) {
    // Each table used as template argument gets its own vector, indexed directly by code from 0 to
    // LastCode inclusive. The vector isn't changed after it is built, so the views returned below
    // stay valid for the rest of the run. Altering it later could leave rows pointing at freed
    // text.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int c = 0; c <= LastCode(Table); ++c) v.push_back(CodeName(Table, c));
        return v;
    }();
    // Codes come straight from the records and may lie outside the table. The negative test has to
    // come before the cast to size_t, which would turn -1 into a huge index.
    if (code < 0 || code >= static_cast<int>(names.size())) return {};
    const std::string& n = names[static_cast<size_t>(code)];
    // An unnamed code gives no value rather than an empty text; the matching _code column still
    // shows the number.
    if (n.empty()) return {};
    return std::string_view(n);
}

// Bits are counted from 1, the lowest, to 8. With flags 4 (binary 100), bit 3 is set: 4 >> 2 is 1.
bool Bit(uint8_t flags, int bit) { return (flags >> (bit - 1)) & 1; }

// Joins the names of all set flags with "; ". Flags are numbered from 1 through the bytes, lowest
// bit first, and the number is also the code in the name table. Flag 10 is thus byte 1, bit 1,
// since 9 / 8 is 1 and 9 % 8 is 1.
template <size_t N>
std::string FlagNames(const std::array<uint8_t, N>& bytes, const NameTable& table) {
    std::string out;
    for (size_t c = 1; c <= N * 8; ++c) {
        if ((bytes[(c - 1) / 8] >> ((c - 1) % 8)) & 1) {
            const std::string n = CodeName(table, static_cast<int>(c));
            // Skipped before the separator is added, so an unnamed flag leaves no stray "; "
            // behind.
            if (n.empty()) continue;
            if (!out.empty()) out += "; ";
            out += n;
        }
    }
    return out;
}

// Uses the same numbering as FlagNames: characteristic 19 is byte 2, bit 2, from 18 / 8 and 18 %
// 8. c must be at least 1 and within the array.
bool HasCharacteristic(const PlanetRecord& p, int c) { return (p.characteristics[(c - 1) / 8] >> ((c - 1) % 8)) & 1; }

// Rows number stars from 1, the record's arrays start at 0. A star number of 0 would wrap to a
// huge index.
size_t Star(const StarRow& r) { return static_cast<size_t>(r.star - 1); }

const Column<WalkedSystem> kSystem[] = {
    {"id", [](const WalkedSystem& s) { return I(s.id); }},
    {"name", [](const WalkedSystem& s) { return S(Text(s.rec.name)); }},
    {"x_pc", [](const WalkedSystem& s) { return I(s.rec.x); }},
    {"y_pc", [](const WalkedSystem& s) { return I(s.rec.y); }},
    {"z_pc", [](const WalkedSystem& s) { return I(s.rec.z); }},
    {"star_count", [](const WalkedSystem& s) { return I(s.rec.star_count); }},
    {"age_gyr", [](const WalkedSystem& s) { return D(s.rec.age / 10.0); }},
};

// All columns of a row read from the system's record, at the index given by Star(r). Floats go
// through Shortest before D, so a mass of 0.1 isn't exported with the digits of its binary
// approximation.
const Column<StarRow> kStar[] = {
    {"system_id", [](const StarRow& r) { return I(r.sys.id); }},
    {"star", [](const StarRow& r) { return I(r.star); }},
    {"type_code", [](const StarRow& r) { return I(r.sys.rec.star_type[Star(r)]); }},
    {"type", [](const StarRow& r) { return Name<StarTypeNames>(r.sys.rec.star_type[Star(r)]); }},
    {"subclass", [](const StarRow& r) { return I(r.sys.rec.star_subclass[Star(r)]); }},
    {"spectral_class", [](const StarRow& r) { return S(StarText(r.sys.rec.star_type[Star(r)], r.sys.rec.star_subclass[Star(r)])); }},
    {"luminosity_sun", [](const StarRow& r) { return D(Shortest(r.sys.rec.luminosity[Star(r)])); }},
    {"mass_sun", [](const StarRow& r) { return D(Shortest(r.sys.rec.star_mass[Star(r)])); }},
    {"distance_from_primary_au", [](const StarRow& r) {
         // Distances exist for companions only, so star 2 uses entry 0 and star 3 entry 1. The
         // test for star 1 also protects the index, as Star(r) - 1 would wrap below zero.
         return r.star == 1 ? Value{} : D(r.sys.rec.companion_distance[Star(r) - 1] / 10.0);
     }},
    {"orbit_count", [](const StarRow& r) { return I(r.sys.rec.planet_count[Star(r)]); }},
};

// Several fields are scaled integers: an orbit radius of 52 means 5.2 AU, an eccentricity of 167
// means 0.167 and an albedo of 30 means 0.3. The record's diameter has two meanings, kilometres
// for a planet and a width code for a belt, so a row fills at most one of diameter_km and
// belt_width_au. Flag bits 1 to 4 are giant, day_locked, tainted_liquid and colony.
const Column<PlanetRow> kPlanet[] = {
    {"id", [](const PlanetRow& r) { return I(r.planet.id); }},
    {"system_id", [](const PlanetRow& r) { return I(r.sys.id); }},
    {"star", [](const PlanetRow& r) { return I(r.planet.star); }},
    {"orbit", [](const PlanetRow& r) { return I(r.planet.orbit); }},
    {"name", [](const PlanetRow& r) { return S(Text(r.planet.rec.name)); }},
    {"type_code", [](const PlanetRow& r) { return I(r.planet.rec.planet_type); }},
    {"type", [](const PlanetRow& r) { return Name<PlanetTypeNames>(r.planet.rec.planet_type); }},
    {"belt", [](const PlanetRow& r) { return B(IsBelt(r.planet.rec.planet_type)); }},
    {"orbit_radius_au", [](const PlanetRow& r) { return D(r.planet.rec.orbit_radius / 10.0); }},
    {"eccentricity", [](const PlanetRow& r) { return D(r.planet.rec.eccentricity / 1000.0); }},
    {"inclination_deg", [](const PlanetRow& r) { return I(r.planet.rec.inclination); }},
    {"diameter_km", [](const PlanetRow& r) { return IsBelt(r.planet.rec.planet_type) ? Value{} : I(r.planet.rec.diameter); }},
    {"belt_width_au", [](const PlanetRow& r) {
         // For anything but a belt the field is a real diameter and must not be looked up as a
         // width. A belt whose code has no known width gets no value.
         if (!IsBelt(r.planet.rec.planet_type)) return Value{};
         auto w = BeltWidth(r.planet.rec.diameter);
         return w ? D(*w) : Value{};
     }},
    {"density_earth", [](const PlanetRow& r) { return D(r.planet.rec.density / 10.0); }},
    {"rotation_h", [](const PlanetRow& r) { return I(r.planet.rec.rotation); }},
    {"day_locked", [](const PlanetRow& r) { return B(Bit(r.planet.rec.flags, 2)); }},
    {"axial_tilt_deg", [](const PlanetRow& r) { return I(r.planet.rec.axial_tilt); }},
    {"temperature_c", [](const PlanetRow& r) { return I(r.planet.rec.temperature); }},
    {"atmosphere_code", [](const PlanetRow& r) { return I(r.planet.rec.atmosphere); }},
    {"atmosphere", [](const PlanetRow& r) { return Name<AtmosphereNames>(r.planet.rec.atmosphere); }},
    {"atmosphere_comp_code", [](const PlanetRow& r) { return I(r.planet.rec.atmosphere_comp); }},
    {"atmosphere_comp", [](const PlanetRow& r) { return Name<CompositionNames>(r.planet.rec.atmosphere_comp); }},
    {"pressure_atm", [](const PlanetRow& r) { return D(Shortest(r.planet.rec.pressure)); }},
    {"min_molecular_weight", [](const PlanetRow& r) { return I(r.planet.rec.min_molecular_weight); }},
    {"water_type_code", [](const PlanetRow& r) { return I(r.planet.rec.water_type); }},
    {"water_type", [](const PlanetRow& r) { return Name<WaterTypeNames>(r.planet.rec.water_type); }},
    {"water_pct", [](const PlanetRow& r) { return I(r.planet.rec.water_pct); }},
    {"ice_pct", [](const PlanetRow& r) { return I(r.planet.rec.ice_pct); }},
    {"cloud_pct", [](const PlanetRow& r) { return I(r.planet.rec.cloud_pct); }},
    {"albedo", [](const PlanetRow& r) { return D(r.planet.rec.albedo / 100.0); }},
    {"moon_count", [](const PlanetRow& r) { return I(r.planet.rec.moon_count); }},
    {"giant", [](const PlanetRow& r) { return B(Bit(r.planet.rec.flags, 1)); }},
    {"tainted_liquid", [](const PlanetRow& r) { return B(Bit(r.planet.rec.flags, 3)); }},
    {"colony", [](const PlanetRow& r) { return B(Bit(r.planet.rec.flags, 4)); }},
    {"native_race_id", [](const PlanetRow& r) {
         // The race id is meaningful only with characteristic 19 set; without it the id is left
         // out, so nobody joins the planet to a race by mistake.
         return HasCharacteristic(r.planet.rec, 19) ? I(r.planet.rec.alien_id) : Value{};
     }},
    {"characteristics", [](const PlanetRow& r) { return S(FlagNames(r.planet.rec.characteristics, CharacteristicNames)); }},
    {"metal", [](const PlanetRow& r) { return I(r.planet.rec.resources[0]); }},
    {"radioactive", [](const PlanetRow& r) { return I(r.planet.rec.resources[1]); }},
    {"precious", [](const PlanetRow& r) { return I(r.planet.rec.resources[2]); }},
    {"crystal", [](const PlanetRow& r) { return I(r.planet.rec.resources[3]); }},
    {"gems", [](const PlanetRow& r) { return I(r.planet.rec.resources[4]); }},
};

// Moons share the planets' type names, but their flags differ: bit 1 means icy here and giant on a
// planet, while bits 3 and 4 agree. The orbit radius is stored in thousands of kilometres, so 384
// becomes 384000; it is widened to 64 bits before the multiplication to rule out overflow.
const Column<MoonRow> kMoon[] = {
    {"id", [](const MoonRow& r) { return I(r.moon.id); }},
    {"planet_id", [](const MoonRow& r) { return I(r.planet.id); }},
    {"system_id", [](const MoonRow& r) { return I(r.sys.id); }},
    {"name", [](const MoonRow& r) { return S(Text(r.moon.rec.name)); }},
    {"type_code", [](const MoonRow& r) { return I(r.moon.rec.moon_type); }},
    {"type", [](const MoonRow& r) { return Name<PlanetTypeNames>(r.moon.rec.moon_type); }},
    {"ring", [](const MoonRow& r) { return B(IsRing(r.moon.rec.moon_type)); }},
    {"orbit_radius_km", [](const MoonRow& r) { return I(int64_t{r.moon.rec.orbit_radius} * 1000); }},
    {"diameter_km", [](const MoonRow& r) { return I(r.moon.rec.diameter); }},
    {"density_earth", [](const MoonRow& r) { return D(r.moon.rec.density / 10.0); }},
    {"temperature_c", [](const MoonRow& r) { return I(r.moon.rec.temperature); }},
    {"atmosphere_code", [](const MoonRow& r) { return I(r.moon.rec.atmosphere); }},
    {"atmosphere", [](const MoonRow& r) { return Name<AtmosphereNames>(r.moon.rec.atmosphere); }},
    {"atmosphere_comp_code", [](const MoonRow& r) { return I(r.moon.rec.atmosphere_comp); }},
    {"atmosphere_comp", [](const MoonRow& r) { return Name<CompositionNames>(r.moon.rec.atmosphere_comp); }},
    {"pressure_atm", [](const MoonRow& r) { return D(Shortest(r.moon.rec.pressure)); }},
    {"water_type_code", [](const MoonRow& r) { return I(r.moon.rec.water_type); }},
    {"water_type", [](const MoonRow& r) { return Name<WaterTypeNames>(r.moon.rec.water_type); }},
    {"water_pct", [](const MoonRow& r) { return I(r.moon.rec.water_pct); }},
    {"ice_pct", [](const MoonRow& r) { return I(r.moon.rec.ice_pct); }},
    {"cloud_pct", [](const MoonRow& r) { return I(r.moon.rec.cloud_pct); }},
    {"albedo", [](const MoonRow& r) { return D(r.moon.rec.albedo / 100.0); }},
    {"icy", [](const MoonRow& r) { return B(Bit(r.moon.rec.flags, 1)); }},
    {"tainted_liquid", [](const MoonRow& r) { return B(Bit(r.moon.rec.flags, 3)); }},
    {"colony", [](const MoonRow& r) { return B(Bit(r.moon.rec.flags, 4)); }},
    {"metal", [](const MoonRow& r) { return I(r.moon.rec.resources[0]); }},
    {"radioactive", [](const MoonRow& r) { return I(r.moon.rec.resources[1]); }},
    {"precious", [](const MoonRow& r) { return I(r.moon.rec.resources[2]); }},
    {"crystal", [](const MoonRow& r) { return I(r.moon.rec.resources[3]); }},
    {"gems", [](const MoonRow& r) { return I(r.moon.rec.resources[4]); }},
};

// Keeps an unknown id apart from id 0, which is a valid one: records are numbered from 0.
Value OptId(const std::optional<int64_t>& v) { return v ? I(*v) : Value{}; }

// Lifespan counts steps of five years: 16 gives 80 and 199, the highest mortal value, gives 995.
// The limit of 200 appears in both lifespan_years and immortal, and the two must change together.
const Column<RaceRow> kRace[] = {
    {"id", [](const RaceRow& r) { return I(r.id); }},
    {"name", [](const RaceRow& r) { return S(Text(r.rec.name)); }},
    {"home_planet_id", [](const RaceRow& r) { return I(HomePlanet(r.rec)); }},
    {"home_system_id", [](const RaceRow& r) { return OptId(r.homeSystem); }},
    {"environment_code", [](const RaceRow& r) { return I(r.rec.environment); }},
    {"environment", [](const RaceRow& r) { return Name<EnvironmentNames>(r.rec.environment); }},
    {"biology_code", [](const RaceRow& r) { return I(r.rec.biology); }},
    {"biology", [](const RaceRow& r) { return Name<BiologyNames>(r.rec.biology); }},
    {"diet_code", [](const RaceRow& r) { return I(r.rec.diet); }},
    {"diet", [](const RaceRow& r) { return Name<DietNames>(r.rec.diet); }},
    {"reproduction_code", [](const RaceRow& r) { return I(r.rec.reproduction); }},
    {"reproduction", [](const RaceRow& r) { return Name<ReproductionNames>(r.rec.reproduction); }},
    {"reproduction_method_code", [](const RaceRow& r) { return I(r.rec.reproduction_method); }},
    {"reproduction_method", [](const RaceRow& r) { return Name<ReproductionMethodNames>(r.rec.reproduction_method); }},
    {"government_code", [](const RaceRow& r) { return I(r.rec.government); }},
    {"government", [](const RaceRow& r) { return Name<GovernmentNames>(r.rec.government); }},
    {"body_cover_code", [](const RaceRow& r) { return I(r.rec.body_cover); }},
    {"body_cover", [](const RaceRow& r) { return Name<BodyCoverNames>(r.rec.body_cover); }},
    {"appearance_code", [](const RaceRow& r) { return I(r.rec.appearance); }},
    {"appearance", [](const RaceRow& r) { return Name<AppearanceNames>(r.rec.appearance); }},
    {"mass_kg", [](const RaceRow& r) { return I(r.rec.mass); }},
    {"size_cm", [](const RaceRow& r) { return I(r.rec.size); }},
    {"limb_pairs", [](const RaceRow& r) { return I(r.rec.limb_pairs); }},
    {"tech_level", [](const RaceRow& r) { return I(r.rec.tech_level); }},
    {"psi_power", [](const RaceRow& r) { return I(r.rec.psi_power); }},
    {"militancy", [](const RaceRow& r) { return I(r.rec.militancy); }},
    {"determination", [](const RaceRow& r) { return I(r.rec.determination); }},
    {"racial_tolerance", [](const RaceRow& r) { return I(r.rec.racial_tolerance); }},
    {"progressiveness", [](const RaceRow& r) { return I(r.rec.progressiveness); }},
    {"loyalty", [](const RaceRow& r) { return I(r.rec.loyalty); }},
    {"social_cohesion", [](const RaceRow& r) { return I(r.rec.social_cohesion); }},
    {"body", [](const RaceRow& r) { return I(r.rec.body); }},
    {"mind", [](const RaceRow& r) { return I(r.rec.mind); }},
    {"speed", [](const RaceRow& r) { return I(r.rec.speed); }},
    {"art", [](const RaceRow& r) { return I(r.rec.art); }},
    {"individualism", [](const RaceRow& r) { return I(r.rec.individualism); }},
    // 200 and up mean immortal: no number of years then.
    {"lifespan_years", [](const RaceRow& r) { return r.rec.lifespan >= 200 ? Value{} : I(r.rec.lifespan * 5); }},
    {"immortal", [](const RaceRow& r) { return B(r.rec.lifespan >= 200); }},
    {"spatial_age", [](const RaceRow& r) { return I(r.rec.spatial_age); }},
    {"religion_code", [](const RaceRow& r) { return I(r.rec.religion); }},
    {"religion", [](const RaceRow& r) { return Name<ReligionNames>(r.rec.religion); }},
    {"faith", [](const RaceRow& r) { return I(r.rec.faith); }},
};

const Column<ColonyRow> kColony[] = {
    {"id", [](const ColonyRow& r) { return I(r.id); }},
    {"world_kind", [](const ColonyRow& r) { return S(r.rec.world_kind == world_kind::kMoon ? "moon" : "planet"); }},
    {"world_id", [](const ColonyRow& r) { return I(r.rec.world_id); }},
    {"system_id", [](const ColonyRow& r) { return OptId(r.system); }},
    {"race_id", [](const ColonyRow& r) { return I(r.rec.race_id); }},
    {"allegiance_id", [](const ColonyRow& r) {
         return r.rec.allegiance_id == ColonyRecord::kIndependent ? Value{} : I(r.rec.allegiance_id);
     }},
    {"population_code", [](const ColonyRow& r) { return I(r.rec.population); }},
    {"population_thousands", [](const ColonyRow& r) {
         auto p = PopulationThousands(r.rec.population);
         return p ? I(*p) : Value{};
     }},
    {"colony_type_code", [](const ColonyRow& r) { return I(r.rec.colony_type); }},
    {"colony_type", [](const ColonyRow& r) { return Name<ColonyClassNames>(r.rec.colony_type); }},
    {"crime", [](const ColonyRow& r) { return I(r.rec.crime); }},
    {"law", [](const ColonyRow& r) { return I(r.rec.law); }},
    {"stability", [](const ColonyRow& r) { return I(r.rec.stability); }},
    {"colony_age_centuries", [](const ColonyRow& r) { return r.rec.colony_age == 255 ? Value{} : I(r.rec.colony_age); }},
    {"starport_code", [](const ColonyRow& r) { return I(r.rec.starport); }},
    {"starport", [](const ColonyRow& r) { return Name<StarportNames>(r.rec.starport); }},
    {"government_code", [](const ColonyRow& r) { return I(r.rec.government); }},
    {"government", [](const ColonyRow& r) { return Name<GovernmentNames>(r.rec.government); }},
    {"gnp_mcr", [](const ColonyRow& r) { return I(r.rec.gnp); }},
    {"military_power", [](const ColonyRow& r) { return I(r.rec.power); }},
    {"natives_pct", [](const ColonyRow& r) { return I(r.rec.natives_pct); }},
    {"facilities", [](const ColonyRow& r) { return S(FlagNames(r.rec.facilities, FacilityNames)); }},
    {"export_code", [](const ColonyRow& r) { return I(r.rec.export_good); }},
    {"export", [](const ColonyRow& r) { return Name<TradeGoodsNames>(r.rec.export_good); }},
    {"import_code", [](const ColonyRow& r) { return I(r.rec.import_good); }},
    {"import", [](const ColonyRow& r) { return Name<TradeGoodsNames>(r.rec.import_good); }},
};

// Shares of a world's capacity and wants, 0..1 in steps of 1/255 as the trade file keeps them.
template <int G>
Value Makes(const TradeWorldRow& r) { return D(Share(r.rec.makes[G])); }
template <int G>
Value Needs(const TradeWorldRow& r) { return D(Share(r.rec.needs[G])); }
static_assert(trade_goods::kCount == 11, "a makes_ and a needs_ column per good");
Value PartnerWorld(const TradeWorldRow& r, size_t k) {
    return r.rec.partners[k].world < 0 ? Value{} : I(r.rec.partners[k].world);
}
Value PartnerVolume(const TradeWorldRow& r, size_t k) {
    return r.rec.partners[k].world < 0 ? Value{} : D(Mcr(r.rec.partners[k].volume));
}
const char* LaneClassName(uint8_t kind) {
    constexpr const char* kNames[] = {"trace", "minor", "major", "main"};
    return kind < std::size(kNames) ? kNames[kind] : "";
}

const Column<TradeWorldRow> kTradeWorld[] = {
    {"id", [](const TradeWorldRow& r) { return I(r.id); }},
    {"colony_id", [](const TradeWorldRow& r) { return r.rec.colony < 0 ? Value{} : I(r.rec.colony); }},
    {"race_id", [](const TradeWorldRow& r) { return I(r.rec.race); }},
    {"owner_id", [](const TradeWorldRow& r) { return r.rec.owner == ColonyRecord::kIndependent ? Value{} : I(r.rec.owner); }},
    {"world_kind", [](const TradeWorldRow& r) { return S(r.rec.world_kind == world_kind::kMoon ? "moon" : "planet"); }},
    {"world_id", [](const TradeWorldRow& r) { return I(r.rec.world_id); }},
    {"system_id", [](const TradeWorldRow& r) { return I(r.rec.system); }},
    {"x_pc", [](const TradeWorldRow& r) { return I(r.rec.x); }},
    {"y_pc", [](const TradeWorldRow& r) { return I(r.rec.y); }},
    {"z_pc", [](const TradeWorldRow& r) { return I(r.rec.z); }},
    {"starport_code", [](const TradeWorldRow& r) { return I(r.rec.starport); }},
    {"starport", [](const TradeWorldRow& r) { return Name<StarportNames>(r.rec.starport); }},
    {"tech_level", [](const TradeWorldRow& r) { return I(r.rec.tech); }},
    {"production_mcr", [](const TradeWorldRow& r) { return D(Shortest(r.rec.production)); }},
    {"wealth_mcr_per_million", [](const TradeWorldRow& r) { return D(Shortest(r.rec.wealth)); }},
    {"makes_food", &Makes<0>},
    {"makes_metals", &Makes<1>},
    {"makes_radioactives", &Makes<2>},
    {"makes_precious", &Makes<3>},
    {"makes_crystals", &Makes<4>},
    {"makes_gems", &Makes<5>},
    {"makes_fuel", &Makes<6>},
    {"makes_industrial", &Makes<7>},
    {"makes_hitech", &Makes<8>},
    {"makes_luxuries", &Makes<9>},
    {"makes_lifesupport", &Makes<10>},
    {"needs_food", &Needs<0>},
    {"needs_metals", &Needs<1>},
    {"needs_radioactives", &Needs<2>},
    {"needs_precious", &Needs<3>},
    {"needs_crystals", &Needs<4>},
    {"needs_gems", &Needs<5>},
    {"needs_fuel", &Needs<6>},
    {"needs_industrial", &Needs<7>},
    {"needs_hitech", &Needs<8>},
    {"needs_luxuries", &Needs<9>},
    {"needs_lifesupport", &Needs<10>},
    {"exports_mcr", [](const TradeWorldRow& r) { return D(Mcr(r.rec.exports)); }},
    {"imports_mcr", [](const TradeWorldRow& r) { return D(Mcr(r.rec.imports)); }},
    {"partners", [](const TradeWorldRow& r) { return I(r.rec.partner_count); }},
    {"partner1_world", [](const TradeWorldRow& r) { return PartnerWorld(r, 0); }},
    {"partner1_mcr", [](const TradeWorldRow& r) { return PartnerVolume(r, 0); }},
    {"partner2_world", [](const TradeWorldRow& r) { return PartnerWorld(r, 1); }},
    {"partner2_mcr", [](const TradeWorldRow& r) { return PartnerVolume(r, 1); }},
    {"partner3_world", [](const TradeWorldRow& r) { return PartnerWorld(r, 2); }},
    {"partner3_mcr", [](const TradeWorldRow& r) { return PartnerVolume(r, 2); }},
};

const Column<LaneRow> kLane[] = {
    {"from_system_id", [](const LaneRow& r) { return I(r.rec.from); }},
    {"to_system_id", [](const LaneRow& r) { return I(r.rec.to); }},
    {"volume_mcr", [](const LaneRow& r) { return D(Mcr(r.rec.volume)); }},
    {"class_code", [](const LaneRow& r) { return I(r.rec.kind); }},
    {"class", [](const LaneRow& r) { return S(LaneClassName(r.rec.kind)); }},
};


// A link to another record, null when it points nowhere.
Value Link(int64_t v) { return v < 0 ? Value{} : I(v); }

const Column<NavyRow> kNavy[] = {
    {"race_id", [](const NavyRow& r) { return I(r.id); }},
    {"economy_mcr", [](const NavyRow& r) { return I(r.rec.economy); }},
    {"budget_mcr", [](const NavyRow& r) { return I(r.rec.budget); }},
    {"standing_mcr", [](const NavyRow& r) { return I(r.rec.standing); }},
    {"losses_mcr", [](const NavyRow& r) { return I(r.rec.losses); }},
    {"first_fleet_id", [](const NavyRow& r) { return r.rec.fleets ? Link(r.rec.first_fleet) : Value{}; }},
    {"fleets", [](const NavyRow& r) { return I(r.rec.fleets); }},
    {"first_ship_class_id", [](const NavyRow& r) { return r.rec.classes ? Link(r.rec.first_class) : Value{}; }},
    {"ship_classes", [](const NavyRow& r) { return I(r.rec.classes); }},
    {"ships", [](const NavyRow& r) { return I(r.rec.ships); }},
    {"troops", [](const NavyRow& r) { return I(r.rec.troops); }},
    {"posture_code", [](const NavyRow& r) { return I(r.rec.posture); }},
    {"quality", [](const NavyRow& r) { return I(r.rec.quality); }},
    {"morale", [](const NavyRow& r) { return I(r.rec.morale); }},
    {"max_jump_pc", [](const NavyRow& r) { return I(r.rec.max_jump); }},
    {"max_hull_t", [](const NavyRow& r) { return I(r.rec.max_hull); }},
    {"defence", [](const NavyRow& r) { return I(r.rec.defence); }},
};

const Column<ShipClassRow> kShipClass[] = {
    {"id", [](const ShipClassRow& r) { return I(r.id); }},
    {"race_id", [](const ShipClassRow& r) { return I(r.rec.race); }},
    {"name", [](const ShipClassRow& r) { return S(Text(r.rec.name)); }},
    {"role_code", [](const ShipClassRow& r) { return I(r.rec.role); }},
    {"locked", [](const ShipClassRow& r) { return Value{(r.rec.flags & force_flag::kLocked) != 0}; }},
    {"water_hull", [](const ShipClassRow& r) { return Value{(r.rec.flags & force_flag::kWaterHull) != 0}; }},
    {"high_g_crew", [](const ShipClassRow& r) { return Value{(r.rec.flags & force_flag::kHighG) != 0}; }},
    {"hull_t", [](const ShipClassRow& r) { return I(r.rec.hull); }},
    {"cost_mcr", [](const ShipClassRow& r) { return D(r.rec.cost / 10.0); }},
    {"crew", [](const ShipClassRow& r) { return I(r.rec.crew); }},
    {"tech_level", [](const ShipClassRow& r) { return I(r.rec.tech); }},
    {"jump_pc", [](const ShipClassRow& r) { return I(r.rec.jump); }},
    {"thrust_g", [](const ShipClassRow& r) { return I(r.rec.thrust); }},
    {"armour", [](const ShipClassRow& r) { return I(r.rec.armour); }},
    {"weapons", [](const ShipClassRow& r) { return I(r.rec.weapons); }},
    {"troops", [](const ShipClassRow& r) { return I(r.rec.troops); }},
    {"strength", [](const ShipClassRow& r) { return I(r.rec.strength); }},
};

const Column<FleetRow> kFleet[] = {
    {"id", [](const FleetRow& r) { return I(r.id); }},
    {"race_id", [](const FleetRow& r) { return I(r.rec.race); }},
    {"name", [](const FleetRow& r) { return S(Text(r.rec.name)); }},
    {"locked", [](const FleetRow& r) { return Value{(r.rec.flags & force_flag::kLocked) != 0}; }},
    {"base_colony_id", [](const FleetRow& r) { return Link(r.rec.base_colony); }},
    {"system_id", [](const FleetRow& r) { return Link(r.rec.system); }},
    {"squadrons", [](const FleetRow& r) { return I(r.rec.squadrons); }},
    {"ships", [](const FleetRow& r) { return I(r.rec.ships); }},
    {"strength", [](const FleetRow& r) { return I(r.rec.strength); }},
    {"quality", [](const FleetRow& r) { return I(r.rec.quality); }},
    {"morale", [](const FleetRow& r) { return I(r.rec.morale); }},
};

const Column<SquadronRow> kSquadron[] = {
    {"id", [](const SquadronRow& r) { return I(r.id); }},
    {"fleet_id", [](const SquadronRow& r) { return Link(r.rec.fleet); }},
    {"ship_class_id", [](const SquadronRow& r) { return Link(r.rec.ship_class); }},
    {"ships", [](const SquadronRow& r) { return I(r.rec.ships); }},
    {"lost", [](const SquadronRow& r) { return I(r.rec.lost); }},
};

const Column<GarrisonRow> kGarrison[] = {
    {"colony_id", [](const GarrisonRow& r) { return I(r.id); }},
    {"owner_id", [](const GarrisonRow& r) { return r.rec.owner == GarrisonRecord::kIndependent ? Value{} : I(r.rec.owner); }},
    {"quality", [](const GarrisonRow& r) { return I(r.rec.quality); }},
    {"morale", [](const GarrisonRow& r) { return I(r.rec.morale); }},
    {"defence", [](const GarrisonRow& r) { return I(r.rec.defence); }},
    {"infantry", [](const GarrisonRow& r) { return I(r.rec.infantry); }},
    {"armour", [](const GarrisonRow& r) { return I(r.rec.armour); }},
    {"artillery", [](const GarrisonRow& r) { return I(r.rec.artillery); }},
    {"marines", [](const GarrisonRow& r) { return I(r.rec.marines); }},
    {"militia", [](const GarrisonRow& r) { return I(r.rec.militia); }},
    {"psionic", [](const GarrisonRow& r) { return I(r.rec.psionic); }},
    {"defence_boats", [](const GarrisonRow& r) { return I(r.rec.defence_boats); }},
    {"shield", [](const GarrisonRow& r) { return Value{(r.rec.flags & garrison_flag::kShield) != 0}; }},
    {"fleet_base", [](const GarrisonRow& r) { return Value{(r.rec.flags & garrison_flag::kFleetBase) != 0}; }},
    {"captured", [](const GarrisonRow& r) { return Value{(r.rec.flags & garrison_flag::kCaptured) != 0}; }},
};

const Column<BattleRow> kBattle[] = {
    {"id", [](const BattleRow& r) { return I(r.id); }},
    {"year_before_present", [](const BattleRow& r) { return I(r.rec.year); }},
    {"system_id", [](const BattleRow& r) { return Link(r.rec.system); }},
    {"colony_id", [](const BattleRow& r) { return Link(r.rec.colony); }},
    {"attacker_id", [](const BattleRow& r) { return I(r.rec.attacker); }},
    {"defender_id", [](const BattleRow& r) { return I(r.rec.defender); }},
    {"kind", [](const BattleRow& r) { return S(r.rec.kind == battle_kind::kSiege ? "siege" : "battle"); }},
    {"outcome_code", [](const BattleRow& r) { return I(r.rec.outcome); }},
    {"war_contact_id", [](const BattleRow& r) { return I(r.rec.war); }},
    {"attacker_ships", [](const BattleRow& r) { return I(r.rec.attacker_ships); }},
    {"defender_ships", [](const BattleRow& r) { return I(r.rec.defender_ships); }},
    {"attacker_lost", [](const BattleRow& r) { return I(r.rec.attacker_lost); }},
    {"defender_lost", [](const BattleRow& r) { return I(r.rec.defender_lost); }},
    {"attacker_strength", [](const BattleRow& r) { return I(r.rec.attacker_strength); }},
    {"defender_strength", [](const BattleRow& r) { return I(r.rec.defender_strength); }},
    {"captured", [](const BattleRow& r) { return Value{r.rec.captured != 0}; }},
};

}  // namespace

std::span<const Column<WalkedSystem>> SystemColumns() { return kSystem; }
std::span<const Column<StarRow>> StarColumns() { return kStar; }
std::span<const Column<PlanetRow>> PlanetColumns() { return kPlanet; }
std::span<const Column<MoonRow>> MoonColumns() { return kMoon; }
const Column<EventRow> kEvent[] = {
    {"year", [](const EventRow& r) { return I(r.event.year); }},
    {"turn", [](const EventRow& r) { return I(r.event.turn); }},
    {"future", [](const EventRow& r) { return Value{r.future}; }},
    {"kind", [](const EventRow& r) { return S(EventKey(r.event.kind)); }},
    {"race_id", [](const EventRow& r) { return r.event.race == kNoRace ? Value{} : I(r.event.race); }},
    {"other_race_id", [](const EventRow& r) { return r.event.other == kNoRace ? Value{} : I(r.event.other); }},
    {"colony_id", [](const EventRow& r) { return r.event.colony < 0 ? Value{} : I(r.event.colony); }},
    {"world_kind", [](const EventRow& r) {
         return r.event.world < 0 ? Value{} : S(r.event.world_kind == world_kind::kMoon ? "moon" : "planet");
     }},
    {"world_id", [](const EventRow& r) { return r.event.world < 0 ? Value{} : I(r.event.world); }},
    {"system_id", [](const EventRow& r) { return r.event.system < 0 ? Value{} : I(r.event.system); }},
    {"code", [](const EventRow& r) { return r.event.code == 0 ? Value{} : I(r.event.code); }},
    {"cause", [](const EventRow& r) {
         const char* c = display::CauseText(r.event.cause);
         return *c ? S(c) : Value{};
     }},
    {"text", [](const EventRow& r) { return Value{r.text}; }},
};

std::span<const Column<RaceRow>> RaceColumns() { return kRace; }
std::span<const Column<EventRow>> EventColumns() { return kEvent; }
std::span<const Column<ColonyRow>> ColonyColumns() { return kColony; }
std::span<const Column<TradeWorldRow>> TradeWorldColumns() { return kTradeWorld; }
std::span<const Column<LaneRow>> LaneColumns() { return kLane; }
std::span<const Column<NavyRow>> NavyColumns() { return kNavy; }
std::span<const Column<ShipClassRow>> ShipClassColumns() { return kShipClass; }
std::span<const Column<FleetRow>> FleetColumns() { return kFleet; }
std::span<const Column<SquadronRow>> SquadronColumns() { return kSquadron; }
std::span<const Column<GarrisonRow>> GarrisonColumns() { return kGarrison; }
std::span<const Column<BattleRow>> BattleColumns() { return kBattle; }

}  // namespace chartout
