/*
 * Implements the browser's library interface on top of tharnex, so that a caller such as
 * BrowserSession needs only a BrowserLibrary reference. The class declares no fields: results go
 * back to the caller, into the holders it passes or to the files named in the call.
 */
#pragma once
// BrowserLibrary over libtharnex.
#include "browser/library.h"

class TharnexLibrary final : public BrowserLibrary {
public:
    void update_data(const std::string& base, uint8_t version) override;
    // Fills the holders in place; the session then reads them by race number.
    void main_colony(EmpireHolders& holders, const std::string& base) override;
    GravityValues gravity_calcul(uint8_t density, int32_t diameter) override;
    double oxygene_calcul(uint8_t ice_pct, uint8_t water_pct, uint8_t atmosphere_comp, float gravity) override;
    int32_t orbit_calcul(int16_t orbit_radius, float star_mass) override;
    TemperatureSwings temp_var(int16_t orbit_radius, uint8_t atmosphere, int32_t rotation, int16_t temperature,
                               const SystemRecord& system, uint8_t star) override;
    double magnetic_calcul(bool tidal_lock, uint8_t density, uint8_t planet_type, float mass,
                           int32_t rotation) override;
    void main_starlog(const std::string& base, const std::string& file, int32_t system, uint8_t game_system,
                      LogOutput output) override;
    // Returns the title first and the collected text second, leaving the print dialog to the
    // window.
    std::pair<std::string, std::string> print_starlog(const std::string& base, int32_t system,
                                                      uint8_t game_system) override;
    void main_alienlog(const std::string& base, uint16_t race, uint8_t game_system, LogOutput output,
                       const std::string& file) override;
};
