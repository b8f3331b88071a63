// The system log's overview, stars, planets and moons.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "common/bits.h"
#include "display/texts.h"
#include "display/verdicts.h"
#include "sector/codes.h"
#include "sector/tables.h"
#include "tharnex/derived.h"
#include "tharnex/game_systems.h"
#include "tharnex/logs.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

using display::Fixed;
using display::kDegrees;
using display::PressureText;

// Writes the body of a system log into a Document: AddOverview gives a table of worlds for each
// star, and AddStar a section holding the star's planets, which in turn hold their moons. AddStar
// first collects the native races of the whole system into a StarContext, then passes it down
// through AddPlanet to AddMoon, where the verdicts use it. Both entry points walk planets through
// ForEachPlanet, which hands on unreadable records as empty values so that the log can continue.
// Each section opened must be closed by the same function, including on its early returns.
std::string Name(const NameTable& table, int code) { return display::CodeName(table, code); }

std::string Join(const std::vector<std::string>& parts, const char* separator = ", ") {
    std::string out;
    // The separator depends on the text so far, not on the position, so empty leading parts leave
    // no stray comma: "" and "a" give "a".
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

// The leading space belongs to the result, so a heading can append it directly and an unnamed
// world leaves no gap.
std::string Quoted(const std::string& name) { return name.empty() ? "" : " \"" + name + "\""; }

std::string Kilometres(int64_t km, const WorldUnits& units) {
    std::string text = display::Grouped(km) + " km";
    // Rounded to whole miles: 10000 km becomes 6214 miles.
    if (units.miles) text += " (" + display::Grouped(std::llround(km * 0.621371)) + " miles)";
    return text;
}

std::string Temperature(int64_t celsius, const WorldUnits& units) {
    std::string text = display::Celsius(celsius);
    // Works in whole degrees: -40 C gives 233 K.
    if (units.kelvin) text += " (" + std::to_string(celsius + 273) + " K)";
    return text;
}

// The sign is simply put in front, so degrees must be a magnitude; a negative value would show two
// signs.
std::string Swing(const char* sign, int32_t degrees) { return std::string(sign) + std::to_string(degrees) + kDegrees + "C"; }

std::string Resources(const std::array<uint8_t, 5>& r) {
    std::vector<std::string> parts;
    for (size_t i = 0; i < r.size(); ++i) {
        std::string name(display::ResourceNames[i]);
        // The name follows other text on the line, hence the small first letter. The cast matters
        // because tolower is undefined for a negative char.
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        parts.push_back(name + " " + display::ResourceText(i, r[i]));
    }
    return Join(parts);
}

std::string WaterText(uint8_t waterType, uint8_t composition, uint8_t waterPct, uint8_t flags) {
    return Name(WaterTypeNames, waterType) + std::string(display::WaterQualification(composition, waterPct, flags));
}

// A race native to the system: the other worlds are judged against its home too.
struct Native {
    std::string label;
    display::WorldFacts home;
    int environment = 0;
};

// What every body of one star shares.
struct StarContext {
    // The star's raw type code, handed to display::Dangers for every verdict under this star.
    int starType = 0;
    WorldUnits units;
    // Holds races from all stars of the system, not just from the star this context belongs to.
    std::vector<Native> natives;
};

// One line: the air, whether humans (and the system's natives) could live there and what is
// dangerous, each with its why.
std::string VerdictText(const display::WorldFacts& facts, const StarContext& context) {
    const int starType = context.starType;
    const display::AirVerdict air = display::AirOf(facts);
    std::string text = std::string(display::AirName(air.kind)) + " air (" + air.reason + ")";
    const display::Habitability humans = display::HumanHabitability(facts);
    if (humans.habitable) {
        text += "; habitable to humans";
    } else {
        std::vector<std::string> reasons;
        if (air.kind != display::Air::kBreathable) reasons.push_back("the air");
        // The air's own reason was just given.
        for (const std::string& r : humans.reasons) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. A reason that opens with the same air name followed by " air" is dropped,
            // since "the air" already stands for it. The test depends on both texts using the same
            // wording.
            if (r.rfind(std::string(display::AirName(air.kind)) + " air", 0) != 0) reasons.push_back(r);
        }
        text += "; not habitable to humans" + (reasons.empty() ? std::string() : " (" + Join(reasons) + ")");
    }
    // The list is not filtered, so a race's home world is also judged against itself.
    for (const Native& n : context.natives) {
        const display::Habitability race = display::RaceHabitability(facts, n.home, n.environment);
        text += "; " + std::string(race.habitable ? "habitable" : "not habitable") + " to " + n.label;
        if (!race.habitable && !race.reasons.empty()) text += " (" + Join(race.reasons) + ")";
    }
    // Dangers are listed whatever the verdicts above say, so a habitable world can have them too.
    const std::vector<std::string> dangers = display::Dangers(facts, starType);
    if (!dangers.empty()) text += "; dangers: " + Join(dangers);
    return text;
}

void AddVerdicts(Document& doc, const display::WorldFacts& facts, const StarContext& context) {
    doc.field("Verdict", VerdictText(facts, context));
}

// Oxygen is worth a figure only in air that can hold it.
std::string OxygenText(const display::WorldFacts& facts) {
    // Nitrogen-oxygen air gets a figure even at zero; other compositions get one only when oxygen
    // is above zero. The result starts with a comma because callers append it straight after the
    // composition.
    if (facts.composition != composition::kNitrogenOxygen && facts.oxygen <= 0.0f) return {};
    return ", oxygen " + Fixed(facts.oxygen, 3) + " atm";
}

void AddColony(Document& doc, SectorFiles& files, uint8_t flags, int kind, int64_t world) {
    // The colony record takes precedence over the flag: a world with a record shows its colony
    // even when the flag is clear. A flag without a record gives the note below, and with neither
    // no field is written.
    if (const auto colony = files.colonyOn(kind, world)) {
        doc.field("Colony", ColonyText(files, *colony));
    } else if (HasColony(flags)) {
        doc.field("Colony", "marked, but no colony record names this world");
    }
}

// Who holds the colony on a world, for the overview.
std::string ColonyOwner(SectorFiles& files, uint8_t flags, int kind, int64_t world) {
    const auto colony = files.colonyOn(kind, world);
    // Same precedence as AddColony: without a record the flag alone can only say "yes", and an
    // unmarked world leaves the cell blank.
    if (!colony) return HasColony(flags) ? "yes" : "";
    // Tested before the lookup, because kIndependent marks the absence of an owner and is not a
    // race to be labelled.
    if (colony->allegiance_id == ColonyRecord::kIndependent) return "independent";
    return files.raceLabel(colony->allegiance_id);
}

// Gathers the three outputs of gravity_calcul. Mass is in Earth masses and gravity in g, but
// escape stays in cm/s until it is printed.
struct Gravity {
    float mass = 0, escape = 0, gravity = 0;
};
Gravity GravityOf(uint8_t density, int32_t diameter) {
    Gravity g;
    gravity_calcul(density, diameter, g.mass, g.escape, g.gravity);
    return g;
}

void AddMoon(Document& doc, SectorFiles& files, const MoonRecord& moon, int64_t number, const StarContext& context) {
    const WorldUnits& units = context.units;
    const bool ring = IsRing(moon.moon_type);
    // The orbit is stored in thousands of kilometres: 384 prints as 384,000 km.
    doc.open(fmt::format("Moon {}: {}{}, {} km from planet {}", number, Name(PlanetTypeNames, moon.moon_type),
                         Quoted(Utf8(moon.name)), display::Grouped(static_cast<int64_t>(moon.orbit_radius) * 1000),
                         moon.planet_id));
    const display::WorldFacts facts = display::FactsOf(moon);
    // A ring has no single body, so this branch leaves out diameter, mass, gravity and the
    // verdict. It returns early and therefore closes the moon's section itself.
    if (ring) {
        doc.field("Body", "ring, density " + display::DensityText(moon.density) + ", albedo " + Fixed(moon.albedo * 0.01, 2));
        doc.field("Atmosphere", fmt::format("{}, {}, {}", Name(AtmosphereNames, moon.atmosphere), Fixed(moon.pressure, 3) + " atm",
                                            Name(CompositionNames, moon.atmosphere_comp)));
        doc.field("Water", fmt::format("{}, ice {} %", Name(WaterTypeNames, moon.water_type), moon.ice_pct));
        doc.field("Temperature", Temperature(moon.temperature, units));
        doc.field("Resources", Resources(moon.resources));
        AddColony(doc, files, moon.flags, world_kind::kMoon, number);
        doc.close();
        return;
    }
    const Gravity g = GravityOf(moon.density, moon.diameter);
    // The factor 0.00001 turns cm/s into km/s: 1118600 becomes 11.19.
    doc.field("Body", fmt::format("diameter {}, density {}, mass {}, gravity {} g, escape velocity {} km/s",
                                  Kilometres(moon.diameter, units), display::DensityText(moon.density),
                                  display::EarthMasses(g.mass), Fixed(g.gravity, 2), Fixed(g.escape * 0.00001, 2)));
    doc.field("Surface", fmt::format("{} average; {} atmosphere, {}, {}{}; {} {} %, ice {} %, clouds {} %, albedo {}",
                                     Temperature(moon.temperature, units), Name(AtmosphereNames, moon.atmosphere),
                                     PressureText(moon.pressure), Name(CompositionNames, moon.atmosphere_comp),
                                     OxygenText(facts),
                                     WaterText(moon.water_type, moon.atmosphere_comp, moon.water_pct, moon.flags),
                                     moon.water_pct, moon.ice_pct, moon.cloud_pct, Fixed(moon.albedo * 0.01, 2)));
    doc.field("Resources", Resources(moon.resources));
    AddVerdicts(doc, facts, context);
    AddColony(doc, files, moon.flags, world_kind::kMoon, number);
    doc.close();
}

std::string Characteristics(const PlanetRecord& p) {
    std::vector<std::string> names;
    // Characteristics are numbered from 1 and the last number, kCount, is included; the same
    // number selects both the flag and the name.
    for (int c = 1; c <= characteristic::kCount; ++c) {
        if (!TestFlag(p.characteristics, c)) continue;
        std::string text = Trimmed(NameOf(CharacteristicNames, c));
        // The bracketed number is the race's record number, the one AddPlanet uses to read the
        // native race.
        if (c == characteristic::kIntelligentLife) text += fmt::format(" [{}]", p.alien_id);
        names.push_back(text);
    }
    return names.empty() ? "None" : Join(names);
}

void AddBelt(Document& doc, SectorFiles& files, const PlanetRecord& p, int64_t number, float starMass,
             const WorldUnits& units) {
    // For a belt the diameter field is the input for its width. BeltWidth may give no value, which
    // prints as "unknown".
    const auto width = BeltWidth(p.diameter);
    // The distance is shown without its sign and in tenths of an A.U.: a stored -28 reads as 2.8
    // A.U.
    doc.field("Orbit", fmt::format("{} A.U., width {}, period {}, inclination {}{}",
                                   Fixed(std::abs(static_cast<int>(p.orbit_radius)) * 0.1, 1),
                                   width ? Fixed(*width, 3) + " A.U." : "unknown",
                                   display::PeriodText(orbit_calcul(p.orbit_radius, starMass)), p.inclination, kDegrees));
    doc.field("Body", "density " + display::DensityText(p.density) + ", albedo " + Fixed(p.albedo * 0.01, 2));
    doc.field("Atmosphere", Name(AtmosphereNames, p.atmosphere) + ", " + Name(CompositionNames, p.atmosphere_comp));
    doc.field("Water", fmt::format("{}, ice {} %", Name(WaterTypeNames, p.water_type), p.ice_pct));
    doc.field("Temperature", Temperature(p.temperature, units) + " average");
    doc.field("Resources", Resources(p.resources));
    AddColony(doc, files, p.flags, world_kind::kPlanet, number);
}

void AddPlanet(Document& doc, SectorFiles& files, const PlanetRecord& p, int64_t number, const SystemRecord& system,
               int star, uint8_t game_system, const StarContext& context) {
    const WorldUnits& units = context.units;
    // Stars are numbered from 1 and the arrays from 0. temp_var below takes the number from 1, so
    // star itself is passed there.
    const float starMass = system.star_mass[static_cast<size_t>(star - 1)];
    std::string heading = fmt::format("Planet {}: {}{}", number, Name(PlanetTypeNames, p.planet_type), Quoted(Utf8(p.name)));
    if (p.moon_count > 0) heading += fmt::format(", {} moon{}", p.moon_count, p.moon_count == 1 ? "" : "s");
    doc.open(heading);
    // Belts and rings leave here, before the calculations for a solid or gaseous body and before
    // the moon and native race steps at the end.
    if (IsBeltOrRing(p.planet_type)) {
        AddBelt(doc, files, p, number, starMass, units);
        doc.close();
        return;
    }
    // Must come before magnetic_calcul, which needs the mass computed here.
    const Gravity g = GravityOf(p.density, p.diameter);
    const display::WorldFacts facts = display::FactsOf(p);
    // temp_var returns both swings through these references, as magnitudes; the Temperature field
    // adds the signs.
    int32_t day = 0, night = 0;
    temp_var(day, night, p.orbit_radius, p.atmosphere, p.rotation, p.temperature, system, static_cast<uint8_t>(star));
    const float field = magnetic_calcul(TestFlag(p.characteristics, characteristic::kTidalLock), p.density, p.planet_type,
                                        g.mass, p.rotation);
    const SeasonalSwings swings = SeasonalSwingsOf(p.eccentricity, p.axial_tilt, p.diameter);
    // Gas bodies show "NA" for the equator and poles, while their other swings are printed as
    // usual.
    const bool giant = IsGasBody(p.planet_type);

    doc.field("Orbit", fmt::format("{} A.U., period {}, eccentricity {}, inclination {}{}", Fixed(p.orbit_radius * 0.1, 1),
                                   display::PeriodText(orbit_calcul(p.orbit_radius, starMass)),
                                   Fixed(p.eccentricity * 0.001, 3), p.inclination, kDegrees));
    doc.field("Body", fmt::format("diameter {}, density {}, mass {}, gravity {} g, escape velocity {} km/s",
                                  Kilometres(p.diameter, units), display::DensityText(p.density),
                                  display::EarthMasses(g.mass), Fixed(g.gravity, 2), Fixed(g.escape * 0.00001, 2)));
    doc.field("Rotation", fmt::format("{} hours, axial tilt {}{}, magnetic field {} gauss", display::Grouped(p.rotation),
                                      p.axial_tilt, kDegrees, Fixed(field, 3)));
    doc.field("Atmosphere", fmt::format("{}, {}, {}{}", Name(AtmosphereNames, p.atmosphere), PressureText(p.pressure),
                                        Name(CompositionNames, p.atmosphere_comp), OxygenText(facts)));
    // Empty when BoilingPoint has no answer for this pressure; the Water field then shows "N/A".
    const std::optional<int32_t> boiling = BoilingPoint(p.pressure);
    doc.field("Water", fmt::format("{} {} %, ice {} %, clouds {} %, albedo {}, water boils at {}",
                                   WaterText(p.water_type, p.atmosphere_comp, p.water_pct, p.flags), p.water_pct, p.ice_pct,
                                   p.cloud_pct, Fixed(p.albedo * 0.01, 2),
                                   boiling ? Temperature(*boiling, units) : std::string("N/A")));
    doc.field("Temperature",
              fmt::format("{} average; orbit {}, summer {}, winter {}, day {}, night {}, equator {}, poles {}",
                          Temperature(p.temperature, units), "+/- " + std::to_string(swings.eccentricity) + kDegrees + "C",
                          Swing("+", swings.summer), Swing("-", swings.winter), Swing("+", day), Swing("-", night),
                          giant ? "NA" : Swing("+", swings.equator), giant ? "NA" : Swing("-", swings.polar)));
    doc.field("Resources", Resources(p.resources));
    doc.field("Features", Characteristics(p));
    AddVerdicts(doc, facts, context);
    AddColony(doc, files, p.flags, world_kind::kPlanet, number);

    // Moons occupy consecutive records: first_moon 120 with moon_count 3 reads 120, 121 and 122.
    // An unreadable one gets a line of its own and the loop goes on to the next.
    for (int k = 0; k < p.moon_count; ++k) {
        const int64_t m = static_cast<int64_t>(p.first_moon) + k;
        if (auto moon = files.mon.read(m)) {
            AddMoon(doc, files, *moon, m, context);
        } else {
            doc.line(fmt::format("Moon {} is missing from the sector.", m));
        }
    }
    // The characteristic decides whether alien_id is looked up at all, so the id of a planet
    // without a native race is ignored.
    if (HasNativeRace(p.characteristics)) {
        if (auto race = files.aln.read(p.alien_id)) {
            AddRaceSummary(doc, files, *race, p.alien_id, game_system);
            // How the race fares on its own world and on the other worlds is the race log's.
        } else {
            doc.line(fmt::format("Native race {} is missing from the sector.", p.alien_id));
        }
    }
    doc.close();
}

// Each star's planets in orbit order, with their record numbers.
template <typename Fn>
void ForEachPlanet(SectorFiles& files, const SystemRecord& system, int star, Fn fn) {
    const size_t s = static_cast<size_t>(star - 1);
    // Caps a count from the file at kMaxOrbits, so a damaged record cannot start an overlong walk;
    // a count of 0 calls fn not at all.
    const int count = std::min<int>(system.planet_count[s], kMaxOrbits);
    for (int j = 0; j < count; ++j) {
        const int64_t number = static_cast<int64_t>(system.first_planet[s]) + j;
        // The record is passed on even when empty, along with its number, so each callback decides
        // whether to report the gap or pass over it. Numbers run on from first_planet: 40 with a
        // count of 3 gives 40, 41 and 42.
        fn(number, files.pln.read(number));
    }
}

// A moon's distance from its planet, short enough for a table column: "68,000 km", "1.20M km".
std::string MoonOrbit(uint16_t thousandsKm) {
    // The switch comes at a million kilometres: 999 gives 999,000 km and 1000 gives 1.00M km.
    // Dividing by 1000.0 keeps the fraction that an integer division would lose.
    if (thousandsKm >= 1000) return Fixed(thousandsKm / 1000.0, 2) + "M km";
    return display::Grouped(static_cast<int64_t>(thousandsKm) * 1000) + " km";
}

// Companions are counted from 1, so star 2 is "companion 1".
std::string StarRole(int star) { return star == 1 ? "main star" : fmt::format("companion {}", star - 1); }

}  // namespace

void AddOverview(Document& doc, SectorFiles& files, const SystemRecord& system) {
    doc.open("Overview");
    const int stars = std::clamp<int>(system.star_count, 1, kMaxStars);
    for (int i = 1; i <= stars; ++i) {
        // Each star gets a fresh table whose first row is the heading; the test for an empty
        // system below counts on that row.
        std::vector<std::vector<std::string>> rows{
            {"Orbit", "Body", "Type", "Diameter", "Gravity", "Temp.", "Air", "Humans", "Moons", "Colony"}};
        // Formats planets and moons alike, so both keep the same ten columns. Values that need the
        // record number or the moon count are prepared by the caller.
        auto row = [&](std::string orbit, std::string body, int type, int32_t diameter, const display::WorldFacts& facts,
                       std::string moons, std::string colony) {
            // Belts and rings show "-" for diameter and gravity, but still get temperature, air
            // and the habitability answer.
            const bool noSurface = IsBeltOrRing(type);
            rows.push_back({std::move(orbit), std::move(body), Name(PlanetTypeShortNames, type),
                            noSurface ? "-" : display::Grouped(diameter) + " km",
                            noSurface ? "-" : Fixed(facts.gravity, 2) + " g", display::Celsius(facts.temperature),
                            std::string(display::AirName(display::AirOf(facts).kind)),
                            display::HumanHabitability(facts).habitable ? "yes" : "no", std::move(moons), std::move(colony)});
        };
        ForEachPlanet(files, system, i, [&](int64_t number, const std::optional<PlanetRecord>& p) {
            if (!p) {
                // "missing" lands in the Type column, and the seven columns after it are left out
                // of this row.
                rows.push_back({"", fmt::format("Planet {}", number), "missing"});
                return;
            }
            row(Fixed(std::abs(static_cast<int>(p->orbit_radius)) * 0.1, 1) + " AU", fmt::format("Planet {}", number),
                p->planet_type, p->diameter, display::FactsOf(*p),
                p->moon_count > 0 ? std::to_string(p->moon_count) : "",
                ColonyOwner(files, p->flags, world_kind::kPlanet, number));
            // Moon rows follow directly after their planet, and the two spaces before "Moon"
            // indent them under it.
            for (int k = 0; k < p->moon_count; ++k) {
                const int64_t m = static_cast<int64_t>(p->first_moon) + k;
                const auto moon = files.mon.read(m);
                // An unreadable moon gets no row, though the planet's Moons cell still shows the
                // stored count.
                if (!moon) continue;
                row(MoonOrbit(moon->orbit_radius), fmt::format("  Moon {}", m), moon->moon_type, moon->diameter,
                    display::FactsOf(*moon), "", ColonyOwner(files, moon->flags, world_kind::kMoon, m));
            }
        });
        const size_t s = static_cast<size_t>(i - 1);
        const std::string star = StarText(system.star_type[s], system.star_subclass[s]);
        // Written once the rows are gathered but before the table, so the star's name stands above
        // its worlds.
        doc.line(fmt::format("Star {}: {}", i, star.empty() ? display::UnknownCode(system.star_type[s]) : star));
        // Only the heading row is present, so the star has no planet entries, not even a missing
        // one.
        if (rows.size() == 1) {
            doc.line("No planets.");
        } else {
            // One alignment letter per column, in heading order; a column added to the heading
            // needs its letter here and its cell in row.
            doc.table(std::move(rows), "rllrrrllrl");
        }
    }
    doc.close();
}

void AddStar(Document& doc, SectorFiles& files, const SystemRecord& system, int star, uint8_t game_system) {
    const size_t i = static_cast<size_t>(star - 1);
    const int type = system.star_type[i];
    const std::string text = StarText(type, system.star_subclass[i]);
    doc.open(fmt::format("Star {} ({}): {}", star, StarRole(star), text.empty() ? display::UnknownCode(type) : text));
    // A type with a hazard text shows that text in place of luminosity and mass.
    const std::string_view hazard = display::SpecialObjectHazard(type);
    if (!hazard.empty()) {
        doc.field("Hazard", std::string(hazard));
    } else {
        const float lum = system.luminosity[i];
        // Very faint stars get a fourth decimal: 0.0004 would otherwise print as 0.000.
        doc.field("Star", fmt::format("luminosity {} \xC3\x97 Sun, mass {} \xC3\x97 Sun", Fixed(lum, lum < 0.001f ? 4 : 3),
                                      Fixed(system.star_mass[i], 3)));
    }
    // The distance array has no entry for the main star, so it runs one behind the others: star 2
    // has i = 1 and reads entry 0. Values are tenths, so 235 prints as 23.5 A.U.
    if (star >= 2) doc.field("Distance", Fixed(system.companion_distance[i - 1] * 0.1, 1) + " A.U. from the main star");
    doc.field("Orbits", std::to_string(system.planet_count[i]));
    StarContext context;
    context.starType = type;
    context.units = WorldUnitsOf(game_system);
    const int stars = std::clamp<int>(system.star_count, 1, kMaxStars);
    // Runs over all stars and finishes before the first AddPlanet, because a world must also be
    // judged against races that live on later planets or around other stars.
    for (int k = 1; k <= stars; ++k) {
        ForEachPlanet(files, system, k, [&](int64_t, const std::optional<PlanetRecord>& p) {
            if (!p || !HasNativeRace(p->characteristics)) return;
            // A race whose record cannot be read is left out of the verdicts, as its environment
            // is unknown.
            if (const auto race = files.aln.read(p->alien_id)) {
                context.natives.push_back({files.raceLabel(p->alien_id), display::FactsOf(*p), race->environment});
            }
        });
    }
    ForEachPlanet(files, system, star, [&](int64_t number, const std::optional<PlanetRecord>& p) {
        if (p) {
            AddPlanet(doc, files, *p, number, system, star, game_system, context);
        } else {
            doc.line(fmt::format("Planet {} is missing from the sector.", number));
        }
    });
    // Closes the star only after its planets, which keeps their sections nested inside it.
    doc.close();
}

}  // namespace tharnex
