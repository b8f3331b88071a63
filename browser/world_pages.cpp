/*
 * Fills the Planets and Moons pages from their records, adding values worked out by BrowserLibrary
 * and the tharnex functions. Both pages first set what applies to any body, then branch between a
 * belt or ring and an ordinary world. The planet page also takes in trade lines, the moon list and
 * the native race's name, while the moon page needs only its record and the library.
 */
#include "browser/world_pages.h"

#include "browser/trade_section.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "sector/record_access.h"
#include "common/bits.h"
#include "common/math.h"
#include "sector/tables.h"
#include "sector/text.h"
#include "tharnex/derived.h"

namespace {

using display::Celsius;
using display::kDegrees;
using display::PressureText;
using characteristic::kIntelligentLife;
using characteristic::kTidalLock;

struct PictureRow {
    int type;
    const char* file;
};
constexpr PictureRow kWorldPictures[] = {
    {1, "ice.jpg"},     {2, "rock.jpg"},     {3, "giant.jpg"},   {20, "giant.jpg"},  {4, "hot.jpg"},
    {21, "hot.jpg"},    {5, "failed.jpg"},   {6, "ast.jpg"},     {7, "chunk.jpg"},   {8, "arid.jpg"},
    {9, "steppe.jpg"},  {10, "garden.jpg"},  {22, "garden.jpg"}, {11, "jungle.jpg"}, {12, "ocean.jpg"},
    {13, "desert.jpg"}, {14, "glacier.jpg"}, {15, "ast.jpg"},    {16, "ast.jpg"},    {17, "ast.jpg"},
    {18, "blank.jpg"},  {19, "ring.jpg"},    {23, "tundra.jpg"},
};
// Catches a new planet type added without a picture. It compares counts only, so a doubled row in
// place of a missing one would pass.
static_assert(std::size(kWorldPictures) == planet::kTypeCount);

// Shared rows of both pages: resources and hydrosphere.
void FillResources(PageView& v, const std::array<uint8_t, 5>& resources, const char* const (&boxes)[5]) {
    for (int k = 0; k < 5; ++k) v.set(boxes[k], std::to_string(resources[k]));
}

}  // namespace

// A type without a row keeps blank.jpg. The ring prefix goes before whatever was found: type 10
// with a ring gives ring_garden.jpg.
std::string WorldPicture(int type, bool ringed) {
    std::string name = "blank.jpg";
    for (const auto& row : kWorldPictures) {
        if (row.type == type) name = row.file;
    }
    return ringed ? "ring_" + name : name;
}

std::string WaterText(int water_type, int atmosphere_comp, int water_pct, uint8_t flags) {
    // The parts are joined without a separator, so any space between them has to come from the
    // qualification.
    return NameOf(WaterTypeNames, water_type) + std::string(display::WaterQualification(atmosphere_comp, water_pct, flags));
}

// The star number counts from 1 and picks which of the system's stars the planet orbits. The base
// path is needed for the trade, the moons and the native race.
PageView FillPlanetPage(const PlanetRecord& p, int32_t index, const std::string& base, const SystemRecord& system,
                        int star, BrowserLibrary& library) {
    PageView v;
    const bool belt = IsBeltOrRing(p.planet_type);
    const std::string na = "N/A";
    v.set("Edit1", std::to_string(index));
    v.set("Edit112", Cp1252ToUtf8(p.name));
    v.set("Edit118", std::to_string(p.system_id));
    v.set("Edit2", NameOf(PlanetTypeNames, p.planet_type));
    // Density is stored in tenths, so 55 shows as 5.5.
    v.set("Edit4", Fixed(p.density * 0.1, 1));
    v.set("Edit9", NameOf(AtmosphereNames, p.atmosphere));
    v.set("Edit12", NameOf(CompositionNames, p.atmosphere_comp));
    // Albedo is stored in hundredths, so 30 shows as 0.30.
    v.set("Edit22", Fixed(p.albedo * 0.01, 2));
    FillResources(v, p.resources, {"Edit13", "Edit14", "Edit15", "Edit16", "Edit17"});
    v.set("Edit20", std::to_string(p.ice_pct));
    v.set("Edit25", std::to_string(p.inclination) + kDegrees);
    v.set("Edit28", Celsius(p.temperature));
    // The colony number -1 makes TradeSection look up the planet's own people.
    v.list("TradeMemo") = TradeSection(base, -1, index);

    // Forces any star number into slots 0 to 2: 0 gives slot 0 and 5 gives slot 2, so the mass
    // array is never read out of bounds.
    const int starSlot = std::clamp(star, 1, kMaxStars) - 1;
    const float starMass = system.star_mass[starSlot];

    // Both branches fill the same boxes, so a box added to one needs a value in the other.
    if (belt) {
        v.set("Label5", "    Width");
        // For a belt the diameter field encodes the width, and a value that BeltWidth cannot turn
        // into one shows as N/A.
        const auto width = BeltWidth(p.diameter);
        v.set("Edit5", width ? Fixed(*width, 3) + " A.U. width" : na);
        // A stored radius of -28 shows as 2.8 A.U.
        v.set("Edit3", Fixed(std::abs(p.orbit_radius * 0.1), 1) + " A.U.");
        // A belt's radius is stored negative; its period is that of its distance.
        const auto radius = static_cast<int16_t>(std::abs(static_cast<int>(p.orbit_radius)));
        v.set("Edit23", std::to_string(library.orbit_calcul(radius, starMass)) + " days");
        for (const char* box : {"Edit24", "Edit6", "Edit7", "Edit8", "Edit26", "Edit27", "Edit29", "Edit30", "Edit31",
                                "Edit32", "Edit33", "Edit34", "Edit35"})
            v.set(box, na);
        v.set("Edit10", "0 atm");
        v.set("Edit11", "0 atm");
        v.set("Edit18", NameOf(WaterTypeNames, p.water_type));
        v.set("Edit19", "0");
        v.set("Edit21", "0");
        v.set("Edit37", "None");
        v.set("Edit36", Celsius(-273));
        v.set("Edit38", "0");
        v.list("Memo1");
    } else {
        v.set("Label5", "Diameter");
        v.set("Edit5", std::to_string(p.diameter) + " km");
        v.set("Edit3", Fixed(p.orbit_radius * 0.1, 1) + " A.U.");
        v.set("Edit24", std::to_string(p.rotation) + " hours");

        // Worked out first because the oxygen pressure below needs the gravity and the magnetic
        // field needs the mass.
        const GravityValues g = library.gravity_calcul(p.density, p.diameter);
        v.set("Edit6", Fixed(g.gravity, 2) + " g");
        v.set("Edit7", Fixed(g.mass, 3));
        // The factor turns cm/s into km/s: 1118600 shows as 11.19 km/s.
        v.set("Edit8", Fixed(g.escape_velocity * 0.00001, 2) + " km/s");
        const double oxygen = library.oxygene_calcul(p.ice_pct, p.water_pct, p.atmosphere_comp, g.gravity);
        v.set("Edit11", Fixed(oxygen, 3) + " atm");
        v.set("Edit23", std::to_string(library.orbit_calcul(p.orbit_radius, starMass)) + " days");
        // Passes the clamped star number, counted from 1 again, so the swings and the orbital
        // period refer to the same star.
        const TemperatureSwings swings = library.temp_var(p.orbit_radius, p.atmosphere, p.rotation, p.temperature,
                                                          system, static_cast<uint8_t>(starSlot + 1));
        const bool tidal = TestFlag(p.characteristics, kTidalLock);
        const double field = library.magnetic_calcul(tidal, p.density, p.planet_type, g.mass, p.rotation);
        v.set("Edit37", Fixed(field, 3) + " gauss");

        v.set("Edit10", PressureText(p.pressure));
        v.set("Edit18", WaterText(p.water_type, p.atmosphere_comp, p.water_pct, p.flags));
        v.set("Edit19", std::to_string(p.water_pct));
        v.set("Edit21", std::to_string(p.cloud_pct));
        // Eccentricity is stored in thousandths: 17 shows as 0.017.
        v.set("Edit26", Fixed(p.eccentricity * 0.001, 3));
        v.set("Edit27", std::to_string(p.axial_tilt) + kDegrees);

        const tharnex::SeasonalSwings seasons = tharnex::SeasonalSwingsOf(p.eccentricity, p.axial_tilt, p.diameter);
        v.set("Edit29", "+/- " + Celsius(seasons.eccentricity));
        v.set("Edit30", "+" + Celsius(seasons.summer));
        v.set("Edit31", "-" + Celsius(seasons.winter));
        // The sign is part of the text, so only the size of the swing is wanted. Widening to 64
        // bits first keeps abs defined even for the lowest 32-bit value.
        v.set("Edit32", "+" + Celsius(std::abs(static_cast<int64_t>(swings.day))));
        v.set("Edit33", "-" + Celsius(std::abs(static_cast<int64_t>(swings.night))));
        // A gas body gets no equator and polar values; the other swings above are shown for it as
        // well.
        if (IsGasBody(p.planet_type)) {
            v.set("Edit34", "NA");
            v.set("Edit35", "NA");
        } else {
            v.set("Edit34", "+" + Celsius(seasons.equator));
            v.set("Edit35", "-" + Celsius(seasons.polar));
        }
        // No boiling point may exist for the pressure, and the box then shows N/A.
        const auto boiling = tharnex::BoilingPoint(p.pressure);
        v.set("Edit36", boiling ? Celsius(*boiling) : na);
        v.set("Edit38", std::to_string(p.moon_count));
    }

    // Moons list: a damaged first_moon or moon_count stops at the end of .mon.
    bool ringed = false;
    auto& moons = v.list("Memo1");
    if (!belt && p.moon_count > 0) {
        RecordReader<MoonRecord> mon(base + MoonRecord::kExtension);
        for (int k = 0; k < p.moon_count; ++k) {
            // The sum is made in 64 bits so that a damaged first_moon cannot overflow.
            const int64_t n = static_cast<int64_t>(p.first_moon) + k;
            auto m = mon.read(n);
            if (!m) break;
            moons.push_back(WithName(NameOf(PlanetTypeShortNames, m->moon_type) + " [" + std::to_string(n) + "]", m->name));
            // Rings are found only while walking the moons, so the picture has to be chosen after
            // this loop.
            if (IsRing(m->moon_type)) ringed = true;
        }
    }

    auto& chars = v.list("Memo2");
    if (!belt) {
        // Characteristics are numbered from 1 up to and including kCount.
        for (int c = 1; c <= characteristic::kCount; ++c) {
            if (!TestFlag(p.characteristics, c)) continue;
            std::string line = NameOf(CharacteristicNames, c);
            if (c == kIntelligentLife) {
                line += " [" + std::to_string(p.alien_id) + "]";
                // If the race record cannot be read, the line keeps just the number in brackets.
                if (auto race = ReadRecordAt<AlienRecord>(base, p.alien_id)) line = WithName(line, race->name);
            }
            chars.push_back(line);
        }
        // Comes before the colony line, so a colony on a world without characteristics shows None
        // and then Colony. A belt gets no None.
        if (chars.empty()) chars.push_back("None");
    }
    const bool colony = HasColony(p.flags);
    if (colony) chars.push_back("Colony");
    // The button is set either way, so it is disabled for a world without a colony mark.
    v.enabled["Button11"] = colony;

    v.pictures["Image1"] = WorldPicture(p.planet_type, ringed);
    return v;
}

// Reads no files: everything comes from the record and the library's formulas.
PageView FillMoonPage(const MoonRecord& m, int32_t index, BrowserLibrary& library) {
    PageView v;
    const bool ring = IsBeltOrRing(m.moon_type);
    const std::string na = "N/A";
    v.set("Edit39", std::to_string(index));
    v.set("Edit113", Cp1252ToUtf8(m.name));
    v.set("Edit117", std::to_string(m.planet_id));
    v.set("Edit40", NameOf(PlanetTypeNames, m.moon_type));
    // The radius is stored in thousands of kilometres and shown as it stands, so 384 means 384000
    // km.
    v.set("Edit41", std::to_string(m.orbit_radius) + (ring ? " thousands kms" : " thousands km"));
    v.set("Edit42", Fixed(m.density * 0.1, 1));
    v.set("Edit47", NameOf(AtmosphereNames, m.atmosphere));
    v.set("Edit50", NameOf(CompositionNames, m.atmosphere_comp));
    v.set("Edit60", Fixed(m.albedo * 0.01, 2));
    FillResources(v, m.resources, {"Edit51", "Edit52", "Edit53", "Edit54", "Edit55"});
    // Water, ice and cloud are shown as stored for rings too, where the planet page writes 0 for a
    // belt's water and clouds.
    v.set("Edit57", std::to_string(m.water_pct));
    v.set("Edit58", std::to_string(m.ice_pct));
    v.set("Edit59", std::to_string(m.cloud_pct));
    v.set("Edit61", Celsius(m.temperature));
    if (ring) {
        for (const char* box : {"Edit43", "Edit44", "Edit45", "Edit46"}) v.set(box, na);
        v.set("Edit48", Fixed(m.pressure, 3) + " atm");
        // A ring or belt has no gravity to hold an atmosphere: shown as the Planets page does.
        v.set("Edit49", "0 atm");
        v.set("Edit56", NameOf(WaterTypeNames, m.water_type));
    } else {
        v.set("Edit43", std::to_string(m.diameter) + " km");
        // Needed before the oxygen pressure, which depends on the gravity found here.
        const GravityValues g = library.gravity_calcul(m.density, m.diameter);
        v.set("Edit44", Fixed(g.gravity, 2) + " g");
        v.set("Edit45", Fixed(g.mass, 3));
        v.set("Edit46", Fixed(g.escape_velocity * 0.00001, 2) + " km/s");
        const double oxygen = library.oxygene_calcul(m.ice_pct, m.water_pct, m.atmosphere_comp, g.gravity);
        v.set("Edit48", PressureText(m.pressure));
        v.set("Edit49", Fixed(oxygen, 3) + " atm");
        v.set("Edit56", WaterText(m.water_type, m.atmosphere_comp, m.water_pct, m.flags));
    }
    // A moon has no moons of its own in which a ring could be found, so the picture never takes
    // the ring prefix.
    v.pictures["Image2"] = WorldPicture(m.moon_type, false);
    return v;
}
