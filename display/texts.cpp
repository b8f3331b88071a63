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

// Later rows win: one colour overrides the others, as the generator never sets two.
std::string_view BodyColouring(const std::array<uint8_t, 2>& f) {
    using namespace body_feature;
    std::string_view colouring;
    if (TestFlag(f, kTwoTone)) colouring = "Two-tone";
    if (TestFlag(f, kOneColor)) colouring = "One color";
    if (TestFlag(f, kMultiColor)) colouring = "Multi color";
    return colouring;
}

std::string_view BodyPattern(const std::array<uint8_t, 2>& f) {
    using namespace body_feature;
    std::string_view pattern;
    if (TestFlag(f, kStriped)) pattern = "Striped/Banded";
    if (TestFlag(f, kSpots)) pattern = "Spots";
    if (TestFlag(f, kMotted)) pattern = "Randomly motted";
    if (TestFlag(f, kOneColor)) pattern = "One color";
    return pattern;
}

std::string_view GameSystemName(int game_system) {
    if (game_system < 0 || game_system >= game_system::kCount) return {};
    return GameSystemNames[static_cast<size_t>(game_system)];
}

}  // namespace display
