/*
 * Passes the browser's library calls on to the tharnex functions. Where the shapes differ it
 * adapts them: output parameters become returned structs, the output choice becomes a byte, and
 * base is extended to the file names main_colony takes. Printing needs more: it installs a sink,
 * runs the star log and returns the collected text.
 */
#include "browser/tharnex_library.h"

#include <fstream>

#include "common/errors.h"
#include "sector/sector_files.h"
#include "tharnex/tharnex.h"

void TharnexLibrary::update_data(const std::string& base, uint8_t version) { tharnex::update_data(base, version); }

void TharnexLibrary::main_colony(EmpireHolders& h, const std::string& base) {
    // Holders are matched by position and share one type, so two swapped arguments would still
    // compile and fill the wrong totals. Independent population stands before captive and subject
    // population here.
    tharnex::main_colony(h.economic_power, h.native_population, h.trade_bonus, h.independent_population,
                         h.captive_population, h.subjects_population, h.planets, h.captive_planets,
                         h.subjugated_planets, h.moons, h.spare, h.independent_colonies, base, base + ext::Col,
                         base + ext::Con, base + ext::Aln);
}

GravityValues TharnexLibrary::gravity_calcul(uint8_t density, int32_t diameter) {
    GravityValues g;
    // Results come back in the order mass, escape velocity, gravity.
    tharnex::gravity_calcul(density, diameter, g.mass, g.escape_velocity, g.gravity);
    return g;
}

double TharnexLibrary::oxygene_calcul(uint8_t ice_pct, uint8_t water_pct, uint8_t atmosphere_comp, float gravity) {
    return tharnex::oxygene_calcul(ice_pct, water_pct, atmosphere_comp, gravity);
}

int32_t TharnexLibrary::orbit_calcul(int16_t orbit_radius, float star_mass) {
    return tharnex::orbit_calcul(orbit_radius, star_mass);
}

TemperatureSwings TharnexLibrary::temp_var(int16_t orbit_radius, uint8_t atmosphere, int32_t rotation,
                                           int16_t temperature, const SystemRecord& system, uint8_t star) {
    TemperatureSwings t;
    tharnex::temp_var(t.day, t.night, orbit_radius, atmosphere, rotation, temperature, system, star);
    return t;
}

double TharnexLibrary::magnetic_calcul(bool tidal_lock, uint8_t density, uint8_t planet_type, float mass,
                                       int32_t rotation) {
    return tharnex::magnetic_calcul(tidal_lock, density, planet_type, mass, rotation);
}

void TharnexLibrary::main_starlog(const std::string& base, const std::string& file, int32_t system,
                                  uint8_t game_system, LogOutput output) {
    tharnex::main_starlog(base, file, system, game_system, static_cast<uint8_t>(output));
}

std::pair<std::string, std::string> TharnexLibrary::print_starlog(const std::string& base, int32_t system,
                                                                  uint8_t game_system) {
    // The sink only collects: the window shows the print dialog once the library is done.
    std::pair<std::string, std::string> printed;
    tharnex::set_print_sink([&printed](const std::string& title, const std::string& text) {
        // The title is replaced on each call while the text grows: pieces "a" and "b" come back as
        // "ab" under the last title.
        printed.first = title;
        printed.second += text;
    });
    // The sink refers to the local printed, so it must be removed on both ways out; left in place,
    // it would write to a destroyed object at the next print.
    try {
        tharnex::main_starlog(base, std::string(), system, game_system, tharnex::kOutputPrinter);
    } catch (...) {
        tharnex::set_print_sink({});
        throw;
    }
    tharnex::set_print_sink({});
    return printed;
}

void TharnexLibrary::main_alienlog(const std::string& base, uint16_t race, uint8_t game_system, LogOutput output,
                                   const std::string& file) {
    // The file name goes last here, after the output byte, whereas main_starlog takes it second.
    tharnex::write_alienlog(base, race, game_system, static_cast<uint8_t>(output), file);
}
