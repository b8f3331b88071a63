#include "display/texts.h"

#include <fmt/format.h>

#include <cmath>

#include "common/bits.h"

namespace display {

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string UnknownCode(int code) { return fmt::format("unknown ({})", code); }

std::string CodeName(const NameTable& table, int code) {
    std::string name = Trimmed(NameOf(table, code));
    return name.empty() ? UnknownCode(code) : name;
}

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "N/A";
    return fmt::format("{:.{}f}", value, decimals);
}

std::string Celsius(int64_t degrees) { return std::to_string(degrees) + kDegrees + "C"; }

std::string PressureText(float pressure) {
    if (pressure >= kCrushingPressure) return "Very High";
    return Fixed(pressure, 3) + " atm";
}

std::string_view WaterQualification(int atmosphere_comp, int water_pct, uint8_t flags) {
    if (!IsForeignAir(atmosphere_comp) || water_pct <= 0) return {};
    return TestBit(flags, planet::kTaintedBit) ? " of tainted liquid water" : " of atmosphere related chemical mix";
}

namespace {

// Ladders of body_features flags: the last row whose flag is set gives the text.
struct FlagText {
    int flag;
    std::string_view text;
};
constexpr std::array<FlagText, 3> kColourings{{
    {body_feature::kTwoTone, "Two-tone"},
    {body_feature::kOneColor, "One color"},
    {body_feature::kMultiColor, "Multi color"},
}};
// One colour has no pattern, whatever else is set.
constexpr std::array<FlagText, 4> kPatterns{{
    {body_feature::kStriped, "Striped/Banded"},
    {body_feature::kSpots, "Spots"},
    {body_feature::kMotted, "Randomly motted"},
    {body_feature::kOneColor, "One color"},
}};

template <size_t K>
std::string_view LastSet(const std::array<FlagText, K>& ladder, const std::array<uint8_t, 2>& flags) {
    std::string_view text;
    for (const FlagText& row : ladder) {
        if (TestFlag(flags, row.flag)) text = row.text;
    }
    return text;
}

}  // namespace

std::string_view BodyColouring(const std::array<uint8_t, 2>& f) { return LastSet(kColourings, f); }
std::string_view BodyPattern(const std::array<uint8_t, 2>& f) { return LastSet(kPatterns, f); }

std::string_view GameSystemName(int game_system) {
    if (game_system < 0 || game_system >= game_system::kCount) return {};
    return GameSystemNames[static_cast<size_t>(game_system)];
}

}  // namespace display
