#include "tharnex/logs.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "common/bits.h"
#include "display/texts.h"
#include "sector/codes.h"
#include "sector/tables.h"
#include "tharnex/derived.h"
#include "tharnex/game_systems.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

using display::Fixed;
using display::kDegrees;
using display::PressureText;
using characteristic::kIntelligentLife;
using characteristic::kTidalLock;

std::string Name(const NameTable& table, int code) { return display::CodeName(table, code); }

std::string WaterText(uint8_t waterType, uint8_t composition, uint8_t waterPct, uint8_t flags) {
    return Name(WaterTypeNames, waterType) + std::string(display::WaterQualification(composition, waterPct, flags));
}

void AddResources(Document& doc, const std::array<uint8_t, 5>& r) {
    static constexpr std::array<const char*, 5> kLabels = {"Metal", "Radioactive", "Precious", "Crystal", "Gems"};
    for (size_t i = 0; i < r.size(); ++i) doc.field(kLabels[i], std::to_string(r[i]));
}

template <size_t N, typename NameFn>
std::vector<std::string> FlagNames(const std::array<uint8_t, N>& set, int first, int last, NameFn name) {
    std::vector<std::string> out;
    for (int f = first; f <= last; ++f) {
        if (TestFlag(set, f)) out.push_back(name(f));
    }
    return out;
}

template <size_t N, typename NameFn>
std::string FlagList(const std::array<uint8_t, N>& set, int first, int last, NameFn name) {
    std::string out;
    for (const std::string& n : FlagNames(set, first, last, name)) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "None" : out;
}

std::string RaceName(const AlienRecord& race, int64_t number) {
    const std::string name = Utf8(race.name);
    return name.empty() ? fmt::format("Race {}", number) : fmt::format("{} [{}]", name, number);
}

std::string Signed(const char* sign, int32_t value) { return std::string(sign) + std::to_string(value) + kDegrees + "C"; }

std::mutex g_sinkMutex;
PrintSink g_sink;

}  // namespace

void set_print_sink(PrintSink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void CheckOutputKind(uint8_t output, bool printerAllowed) {
    if (output == kOutputText || output == kOutputHtml) return;
    if (output == kOutputPrinter && printerAllowed) return;
    throw Error(fmt::format("Unknown log output kind {} (0 text, {}2 HTML)", output, printerAllowed ? "1 printer, " : ""));
}

std::string RenderFor(const Document& doc, uint8_t output) {
    if (output == kOutputHtml) return RenderHtml(doc);
    if (output == kOutputText) return RenderText(doc);
    throw Error(fmt::format("Unknown log output kind {}", output));
}

void Print(const Document& doc) {
    PrintSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    if (!sink) throw Error("Cannot print: no printer is available to the library (the program registered no print sink)");
    sink(doc.title(), RenderText(doc));
}

void AddStar(Document& doc, const SystemRecord& system, int star) {
    const size_t i = static_cast<size_t>(star - 1);
    const int type = system.star_type[i];
    const char* role = star == 1 ? "Main star" : (star == 2 ? "Companion 1" : "Companion 2");
    const std::string text = StarText(type, system.star_subclass[i]);
    doc.section(fmt::format("Star {} ({}): {}", star, role, text.empty() ? display::UnknownCode(type) : text));
    if (star == 1 && type > star::kUnnamed) {
        doc.field("Luminosity", "N/A");
        doc.field("Mass", "N/A");
    } else {
        const float lum = system.luminosity[i];
        doc.field("Luminosity", Fixed(lum, lum < 0.001f ? 4 : 3));
        doc.field("Mass", Fixed(system.star_mass[i], 3));
    }
    if (star >= 2) doc.field("Distance", Fixed(system.companion_distance[i - 1] * 0.1, 1) + " A.U.");
    doc.field("Planets present", std::to_string(system.planet_count[i]));
}

void AddMoon(Document& doc, const MoonRecord& moon, int64_t number) {
    const std::string name = Utf8(moon.name);
    doc.subsection(fmt::format("Moon {}: {}{}", number, Name(PlanetTypeNames, moon.moon_type),
                               name.empty() ? "" : " \"" + name + "\""));
    const bool ring = IsBeltOrRing(moon.moon_type);
    doc.field("Planet Id", std::to_string(moon.planet_id));
    doc.field("Orbit Radius", std::to_string(moon.orbit_radius) + (ring ? " thousands kms" : " thousands km"));
    doc.field("Density", Fixed(moon.density * 0.1, 1));
    float mass = 0, escape = 0, gravity = 0;
    if (ring) {
        doc.field("Diameter", "N/A");
        doc.field("Gravity", "N/A");
        doc.field("Mass", "N/A");
        doc.field("Esc Vel", "N/A");
    } else {
        gravity_calcul(moon.density, moon.diameter, mass, escape, gravity);
        doc.field("Diameter", std::to_string(moon.diameter) + " km");
        doc.field("Gravity", Fixed(gravity, 2) + " g");
        doc.field("Mass", Fixed(mass, 3));
        doc.field("Esc Vel", Fixed(escape * 0.00001, 2) + " km/s");
    }
    doc.field("Atmosphere", Name(AtmosphereNames, moon.atmosphere));
    doc.field("Pressure", ring ? Fixed(moon.pressure, 3) + " atm" : PressureText(moon.pressure));
    // A ring has no surface gravity to hold oxygen.
    doc.field("Oxygen Pressure", Fixed(ring ? 0.0f : oxygene_calcul(moon.ice_pct, moon.water_pct, moon.atmosphere_comp, gravity), 3) + " atm");
    doc.field("Atmos Comp", Name(CompositionNames, moon.atmosphere_comp));
    doc.field("Albedo", Fixed(moon.albedo * 0.01, 2));
    AddResources(doc, moon.resources);
    doc.field("Water", ring ? Name(WaterTypeNames, moon.water_type)
                            : WaterText(moon.water_type, moon.atmosphere_comp, moon.water_pct, moon.flags));
    doc.field("%Water", std::to_string(moon.water_pct));
    doc.field("%Ice", std::to_string(moon.ice_pct));
    doc.field("%Clouds", std::to_string(moon.cloud_pct));
    doc.field("Avg Temperature", std::to_string(moon.temperature) + kDegrees + "C");
    if (HasColony(moon.flags)) doc.field("Colony", "yes");
}

void AddPlanet(Document& doc, SectorFiles& files, const PlanetRecord& p, int64_t number, const SystemRecord& system,
               int star, uint8_t game_system) {
    const std::string name = Utf8(p.name);
    doc.subsection(fmt::format("Planet {}: {}{}", number, Name(PlanetTypeNames, p.planet_type),
                               name.empty() ? "" : " \"" + name + "\""));
    const bool belt = IsBeltOrRing(p.planet_type);
    const float starMass = system.star_mass[static_cast<size_t>(star - 1)];
    if (belt) {
        const auto width = BeltWidth(p.diameter);
        doc.field("Width", width ? Fixed(*width, 3) + " A.U. width" : "unknown");
        doc.field("Orbit Radius", Fixed(std::abs(static_cast<int>(p.orbit_radius)) * 0.1, 1) + " A.U.");
        doc.field("Orbital Period", std::to_string(orbit_calcul(p.orbit_radius, starMass)) + " days");
        doc.field("Density", Fixed(p.density * 0.1, 1));
        doc.field("Atmosphere", Name(AtmosphereNames, p.atmosphere));
        doc.field("Atmos Comp", Name(CompositionNames, p.atmosphere_comp));
        doc.field("Albedo", Fixed(p.albedo * 0.01, 2));
        AddResources(doc, p.resources);
        doc.field("Water", Name(WaterTypeNames, p.water_type));
        doc.field("%Ice", std::to_string(p.ice_pct));
        doc.field("Inclination", std::to_string(p.inclination) + kDegrees);
        doc.field("Avg Temperature", std::to_string(p.temperature) + kDegrees + "C");
        if (HasColony(p.flags)) doc.field("Colony", "yes");
        return;
    }
    float mass = 0, escape = 0, gravity = 0;
    gravity_calcul(p.density, p.diameter, mass, escape, gravity);
    const float oxygen = oxygene_calcul(p.ice_pct, p.water_pct, p.atmosphere_comp, gravity);
    const int32_t period = orbit_calcul(p.orbit_radius, starMass);
    int32_t day = 0, night = 0;
    temp_var(day, night, p.orbit_radius, p.atmosphere, p.rotation, p.temperature, system, static_cast<uint8_t>(star));
    const float field = magnetic_calcul(TestFlag(p.characteristics, kTidalLock), p.density, p.planet_type, mass, p.rotation);
    const SeasonalSwings swings = SeasonalSwingsOf(p.eccentricity, p.axial_tilt, p.diameter);
    const bool giant = IsGasBody(p.planet_type);

    doc.field("Diameter", std::to_string(p.diameter) + " km");
    doc.field("Orbit Radius", Fixed(p.orbit_radius * 0.1, 1) + " A.U.");
    doc.field("Orbital Period", std::to_string(period) + " days");
    doc.field("Rotation", std::to_string(p.rotation) + " hours");
    doc.field("Density", Fixed(p.density * 0.1, 1));
    doc.field("Gravity", Fixed(gravity, 2) + " g");
    doc.field("Mass", Fixed(mass, 3));
    doc.field("Esc Vel", Fixed(escape * 0.00001, 2) + " km/s");
    doc.field("Atmosphere", Name(AtmosphereNames, p.atmosphere));
    doc.field("Pressure", PressureText(p.pressure));
    doc.field("Oxygen Pressure", Fixed(oxygen, 3) + " atm");
    doc.field("Atmos Comp", Name(CompositionNames, p.atmosphere_comp));
    doc.field("Albedo", Fixed(p.albedo * 0.01, 2));
    AddResources(doc, p.resources);
    doc.field("Water", WaterText(p.water_type, p.atmosphere_comp, p.water_pct, p.flags));
    doc.field("%Water", std::to_string(p.water_pct));
    doc.field("%Ice", std::to_string(p.ice_pct));
    doc.field("%Clouds", std::to_string(p.cloud_pct));
    doc.field("Inclination", std::to_string(p.inclination) + kDegrees);
    doc.field("Eccentricity", Fixed(p.eccentricity * 0.001, 3));
    doc.field("Axial Tilt", std::to_string(p.axial_tilt) + kDegrees);
    doc.field("Magnetic Field", Fixed(field, 3) + " gauss");
    doc.field("Avg Temperature", std::to_string(p.temperature) + kDegrees + "C");
    doc.field("Ecc. Effects", "+/- " + std::to_string(swings.eccentricity) + kDegrees + "C");
    doc.field("Summer", Signed("+", swings.summer));
    doc.field("Winter", Signed("-", swings.winter));
    doc.field("Day", Signed("+", day));
    doc.field("Night", Signed("-", night));
    doc.field("Equator", giant ? "NA" : Signed("+", swings.equator));
    doc.field("Polar", giant ? "NA" : Signed("-", swings.polar));
    const std::optional<int32_t> boiling = BoilingPoint(p.pressure);
    doc.field("Boiling Point", boiling ? std::to_string(*boiling) + kDegrees + "C" : "N/A");
    doc.field("Satellites", std::to_string(p.moon_count));

    doc.line("Unusual characteristics:");
    const std::vector<std::string> characteristics = FlagNames(p.characteristics, 1, characteristic::kCount, [&](int c) {
        std::string text = Trimmed(NameOf(CharacteristicNames, c));
        if (c == kIntelligentLife) text += fmt::format(" [{}]", p.alien_id);
        return text;
    });
    for (const std::string& c : characteristics) doc.item(c);
    if (characteristics.empty()) doc.item("None");
    if (HasColony(p.flags)) doc.item("Colony");

    for (int k = 0; k < p.moon_count; ++k) {
        const int64_t m = static_cast<int64_t>(p.first_moon) + k;
        if (auto moon = files.mon.read(m)) {
            AddMoon(doc, *moon, m);
        } else {
            doc.line(fmt::format("Moon {} is missing from the sector.", m));
        }
    }

    if (HasNativeRace(p.characteristics)) {
        if (auto race = files.aln.read(p.alien_id)) {
            AddRaceSummary(doc, *race, p.alien_id, game_system);
        } else {
            doc.line(fmt::format("Native race {} is missing from the sector.", p.alien_id));
        }
    }
}

void AddAbilityBlock(Document& doc, const AlienRecord& race, uint8_t game_system) {
    const AbilityBlock block = RaceAbilities(race, game_system);
    doc.line(block.heading + ":");
    for (const Attribute& a : block.attributes) doc.field(std::string(a.name), std::to_string(a.value));
}

void AddRaceSummary(Document& doc, const AlienRecord& race, int64_t number, uint8_t game_system) {
    doc.subsection("Native race: " + RaceName(race, number));
    doc.field("Appearance", Name(AppearanceNames, race.appearance));
    doc.field("Biology", Name(BiologyNames, race.biology));
    doc.field("Environment", Name(EnvironmentNames, race.environment));
    doc.field("Size", fmt::format("{} cm, {} kg", race.size, race.mass));
    doc.field("Tech Level", std::to_string(race.tech_level));
    doc.field("Government", Name(GovernmentNames, race.government));
    doc.field("Faith", Name(ReligionNames, race.religion) + FaithBand(race.faith));
    doc.field("Spatial Age", race.spatial_age == 0 ? "NA" : std::to_string(race.spatial_age));
    AddAbilityBlock(doc, race, game_system);
}

void AddRaceFull(Document& doc, SectorFiles& files, const AlienRecord& r, int64_t number, uint8_t game_system) {
    doc.section("Race");
    doc.field("Id", std::to_string(number));
    doc.field("Name", Utf8(r.name));
    doc.field("Planet Id", std::to_string(HomePlanet(r)));

    doc.section("Home world");
    const int64_t home = HomePlanet(r);
    const auto planet = files.pln.read(home);
    if (!planet) {
        doc.line(fmt::format("Planet {} is missing from the sector.", home));
    } else {
        const std::string pname = Utf8(planet->name);
        doc.field("Planet", fmt::format("{} ({}{})", home, Name(PlanetTypeNames, planet->planet_type),
                                        pname.empty() ? "" : ", \"" + pname + "\""));
        if (planet->system_id < 0) {
            doc.field("System", "none (a world described by hand)");
        } else if (const auto system = files.sun.read(planet->system_id)) {
            const std::string sname = Utf8(system->name);
            doc.field("System", sname.empty() ? std::to_string(planet->system_id)
                                              : fmt::format("{} \"{}\"", planet->system_id, sname));
            doc.field("Coordinates", fmt::format("X {}  Y {}  Z {}", system->x, system->y, system->z));
        } else {
            doc.field("System", fmt::format("{} (missing from the sector)", planet->system_id));
        }
        doc.field("Avg Temperature", std::to_string(planet->temperature) + kDegrees + "C");
        doc.field("Atmos Comp", Name(CompositionNames, planet->atmosphere_comp));
    }

    doc.section("Body");
    doc.field("Appearance", Name(AppearanceNames, r.appearance));
    doc.field("Biology", Name(BiologyNames, r.biology));
    doc.field("Environment", Name(EnvironmentNames, r.environment));
    doc.field("Body cover", Name(BodyCoverNames, r.body_cover));
    doc.field("Body char.", FlagList(r.body_features, 1, body_feature::kOneColor - 1, [](int f) { return Trimmed(NameOf(BodyFeatureNames, f)); }));
    doc.field("Mass", fmt::format("{} kg", r.mass));
    doc.field("Size", fmt::format("{} cm", r.size));
    const std::string colouring(display::BodyColouring(r.body_features));
    const std::string pattern(display::BodyPattern(r.body_features));
    doc.field("Body color", colouring);
    doc.field("Pattern", pattern);
    doc.field("Colors", FlagList(r.body_colours, 1, 16, [](int f) { return BodyColourName(f); }));
    doc.field("Pair Limbs", std::to_string(r.limb_pairs));
    const int pairs = std::min<int>(r.limb_pairs, static_cast<int>(r.limb_type.size()));
    if (pairs == 0) doc.item("None");
    for (int n = 1; n <= pairs; ++n) doc.item(fmt::format("{} -{}", n, Name(LimbNames, r.limb_type[static_cast<size_t>(n - 1)])));
    doc.field("Hair", Name(HairTypeNames, r.hair));
    if (r.hair != hair::kNoHair) doc.field("Hair colors", FlagList(r.hair_colours, 1, 16, [](int f) { return HairColourName(f); }));
    doc.field("Eyes", FlagList(r.eye_features, 1, eye_feature::kCount, [](int f) { return Trimmed(NameOf(EyeFeatureNames, f)); }));
    if (!TestFlag(r.eye_features, eye_feature::kNoEyes)) doc.field("Eye colors", FlagList(r.eye_colours, 1, 16, [](int f) { return EyeColourName(f); }));

    doc.section("Way of life");
    doc.field("Diet", Name(DietNames, r.diet));
    doc.field("Reproduction", Name(ReproductionNames, r.reproduction));
    doc.field("Reproduction method", Name(ReproductionMethodNames, r.reproduction_method));
    doc.field("Lifespan", r.lifespan >= 200 ? "Immortal" : std::to_string(r.lifespan * 5) + " years");

    doc.section("Society");
    doc.field("Government", Name(GovernmentNames, r.government));
    doc.field("Faith", Name(ReligionNames, r.religion) + FaithBand(r.faith));
    doc.field("Psi power", PsiBand(r.psi_power));
    doc.field("Tech Level", std::to_string(r.tech_level));
    doc.field("Spatial Age", r.spatial_age == 0 ? "NA" : std::to_string(r.spatial_age));
    doc.field("Militancy", std::to_string(r.militancy));
    doc.field("Determination", std::to_string(r.determination));
    doc.field("Racial tolerance", std::to_string(r.racial_tolerance));
    doc.field("Progressivness", std::to_string(r.progressiveness));
    doc.field("Loyalty", std::to_string(r.loyalty));
    doc.field("Social cohesion", std::to_string(r.social_cohesion));
    doc.field("Art", std::to_string(r.art));
    doc.field("Individualism", std::to_string(r.individualism));
    doc.field("Body", std::to_string(r.body));
    doc.field("Mind", std::to_string(r.mind));
    doc.field("Speed", std::to_string(r.speed));

    doc.section("Abilities");
    const std::vector<std::string> abilities = FlagNames(r.abilities, 1, 96, [](int f) { return Trimmed(NameOf(AbilityNames, f)); });
    for (const std::string& a : abilities) doc.item(a);
    if (abilities.empty()) doc.item("None");

    doc.section(std::string(GameSystemName(game_system)) + " rules");
    AddAbilityBlock(doc, r, game_system);
}

}  // namespace tharnex
