#pragma once
// Texts shown for codes and numbers, written once for the browser's pages, the library's logs
// and reports and the generator's utilities. GUI-free; every number uses a '.' decimal point.
#include <array>
#include <cstdint>
#include <span>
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

// Units and scales on numbers.
// "0.815 Earth masses" (one decimal from 100 on).
std::string EarthMasses(double mass);
// "0.9 × Earth (5.0 g/cm³)" for a density in tenths of Earth's.
std::string DensityText(int tenths);
// "365 days" up to two years, "12.3 years" beyond.
std::string PeriodText(int64_t days);
// "128,017": thousands grouped.
std::string Grouped(int64_t value);
// The five mineral resources in record order and the highest rating each can reach.
inline constexpr std::array<std::string_view, 5> ResourceNames = {"Metal", "Radioactive", "Precious", "Crystal", "Gems"};
inline constexpr std::array<int, 5> ResourceMaxima = {82, 52, 22, 42, 22};
// "45 of 82"; the bare number for an index outside the five.
std::string ResourceText(size_t index, int rating);

// A name fit for a file on any desktop: characters that file choosers or other systems refuse
// (/ \ : * ? " < > | and control characters) become '-', outer blanks and dots go; "" stays "".
std::string SafeFileName(std::string_view name);

// Rule sets of the logs, one row per game_system code in code order: the name the lists and
// the command line use, and the game's own spelling for log text ("GURPS").
struct GameSystemText {
    game_system::Code code;
    std::string_view name;
    std::string_view title;
};
inline constexpr GameSystemText kGameSystemTexts[] = {
    {game_system::kStandard, "Standard", "Standard"},
    {game_system::kAlternity, "Alternity", "Alternity"},
    {game_system::kBattlelords, "Battlelords", "Battlelords"},
    {game_system::kGurps, "Gurps", "GURPS"},
    {game_system::kSpaceMaster, "SpaceMaster", "Spacemaster"},
    {game_system::kFuzion, "Fuzion", "Fuzion"},
};
constexpr bool InCodeOrder(std::span<const GameSystemText> rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].code != i) return false;
    return true;
}
static_assert(std::size(kGameSystemTexts) == game_system::kCount && InCodeOrder(kGameSystemTexts),
              "one row per rule set, in code order");

// The names alone, for the lists that offer the rule sets.
inline constexpr std::array<std::string_view, game_system::kCount> GameSystemNames = [] {
    std::array<std::string_view, game_system::kCount> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = kGameSystemTexts[i].name;
    return names;
}();
// "" outside the rule sets.
std::string_view GameSystemName(int game_system);
std::string_view GameSystemTitle(int game_system);
// "Standard, Alternity, ... or Fuzion", for help and error texts.
std::string GameSystemList(std::string_view lastJoin = " or ");

}  // namespace display
