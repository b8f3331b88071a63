#pragma once
// The outside library's operations as the browser uses them. The page models and the
// session call this interface only; production binds it to libtharnex, tests record calls.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sector/records.h"

// One entry per race (index = race record number) for each field of EmpireRecord that the
// colony generation fills; military power is summed by the browser itself.
struct EmpireHolders {
    std::vector<int32_t> economic_power, native_population, trade_bonus, independent_population,
        captive_population, subjects_population, planets, captive_planets, subjugated_planets, moons, spare,
        independent_colonies;
};

struct GravityValues {
    float mass = 0;             // Earth masses
    float escape_velocity = 0;  // cm/s
    float gravity = 0;          // g
};

struct TemperatureSwings {
    int32_t day = 0, night = 0;  // degrees C
};

enum class LogOutput : uint8_t { Text = 0, Printer = 1, Html = 2 };

class BrowserLibrary {
public:
    virtual ~BrowserLibrary() = default;
    // Brings an older sector's files to the current data version in place.
    virtual void update_data(const std::string& base, uint8_t version) = 0;
    // Writes the sector's colonies and contacts and fills the holders.
    virtual void main_colony(EmpireHolders& holders, const std::string& base) = 0;

    virtual GravityValues gravity_calcul(uint8_t density, int32_t diameter) = 0;
    virtual double oxygene_calcul(uint8_t ice_pct, uint8_t water_pct, uint8_t atmosphere_comp, float gravity) = 0;
    virtual int32_t orbit_calcul(int16_t orbit_radius, float star_mass) = 0;
    virtual TemperatureSwings temp_var(int16_t orbit_radius, uint8_t atmosphere, int32_t rotation,
                                       int16_t temperature, const SystemRecord& system, uint8_t star) = 0;
    virtual double magnetic_calcul(bool tidal_lock, uint8_t density, uint8_t planet_type, float mass,
                                   int32_t rotation) = 0;

    // Writes the system log (Text or Html) into file.
    virtual void main_starlog(const std::string& base, const std::string& file, int32_t system, uint8_t game_system,
                              LogOutput output) = 0;
    // The printable system log (what the library sends to the printer): title and text.
    virtual std::pair<std::string, std::string> print_starlog(const std::string& base, int32_t system, uint8_t game_system) = 0;
    // Writes the race's log into file (created or emptied).
    virtual void main_alienlog(const std::string& base, uint16_t race, uint8_t game_system, LogOutput output,
                               const std::string& file) = 0;
};
