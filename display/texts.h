#pragma once
// Texts shown for codes and numbers, written once for the browser's pages, the library's logs
// and reports and the generator's utilities. GUI-free; every number uses a '.' decimal point.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sector/codes.h"
#include "sector/tables.h"

namespace display {

// The name without the blanks a padded table adds.
std::string Trimmed(std::string text);
// The trimmed name of code, or "unknown (N)" for a code outside the table.
std::string CodeName(const NameTable& table, int code);
// What a report shows for a code no table names.
std::string UnknownCode(int code);

// value with `decimals` digits after the point; "N/A" for infinities and NaN.
std::string Fixed(double value, int decimals);

inline constexpr char kDegrees[] = " \xC2\xB0";  // " °" in UTF-8
// "15 °C".
std::string Celsius(int64_t degrees);
// "0.987 atm"; "Very High" for crushing pressures.
std::string PressureText(float pressure);

// What follows the water type's name when liquid lies under a foreign atmosphere:
// " of tainted liquid water", " of atmosphere related chemical mix", or "".
std::string_view WaterQualification(int atmosphere_comp, int water_pct, uint8_t flags);

// The colour scheme and pattern of a race from its body_features flags ("" when none is set).
std::string_view BodyColouring(const std::array<uint8_t, 2>& body_features);
std::string_view BodyPattern(const std::array<uint8_t, 2>& body_features);

// Rule sets of the logs, in game_system code order.
inline constexpr std::array<std::string_view, game_system::kCount> GameSystemNames = {
    "Standard", "Alternity", "Battlelords", "Gurps", "SpaceMaster", "Fuzion"};
// "" outside the rule sets.
std::string_view GameSystemName(int game_system);

}  // namespace display
