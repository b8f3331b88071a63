/*
 * Turns codes, measures and names into the text that pages, logs and reports show. The formatters
 * for fractional numbers go through Fixed, which sets the digits and catches values that are not
 * finite, and then add their unit. A code or index out of range gives an empty text, a bare number
 * or an "unknown" name, depending on the function.
 */
#include "display/texts.h"

#include <fmt/format.h>

#include <algorithm>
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
    // A suffix needs both foreign air and some water. The tainted bit then picks between the two
    // texts.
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
        // There is no break on a hit: a later row overrides an earlier one, so two-tone and multi
        // color together give "Multi color". The order of the rows is therefore their priority.
        if (TestFlag(flags, row.flag)) text = row.text;
    }
    return text;
}

}  // namespace

std::string_view BodyColouring(const std::array<uint8_t, 2>& f) { return LastSet(kColourings, f); }
std::string_view BodyPattern(const std::array<uint8_t, 2>& f) { return LastSet(kPatterns, f); }

std::string_view GameSystemTitle(int game_system) {
    if (game_system < 0 || game_system >= game_system::kCount) return {};
    return kGameSystemTexts[static_cast<size_t>(game_system)].title;
}

std::string EarthMasses(double mass) {
    // Small moons keep two significant digits instead of showing 0.000.
    int decimals = std::abs(mass) >= 100.0 ? 1 : 3;
    // 0.00123 has a log10 of about -2.9, floored to -3, so 4 decimals give "0.0012". The cap of 9
    // decimals takes effect below 1e-8, where fewer significant digits remain. The test for a
    // positive mass keeps zero away from the logarithm.
    if (mass > 0.0 && mass < 0.01) decimals = std::min(9, 1 - static_cast<int>(std::floor(std::log10(mass))));
    return Fixed(mass, decimals) + " Earth masses";
}

std::string DensityText(int tenths) {
    // Earth's mean density is 5.51 g/cm³.
    return Fixed(tenths * 0.1, 1) + " \xC3\x97 Earth (" + Fixed(tenths * 0.551, 1) + " g/cm\xC2\xB3)";
}

std::string PeriodText(int64_t days) {
    constexpr int64_t kTwoYears = 730;
    // 730 days is still shown in days; 731 becomes "2.0 years".
    if (days <= kTwoYears) return std::to_string(days) + (days == 1 ? " day" : " days");
    return Fixed(static_cast<double>(days) / 365.25, 1) + " years";
}

std::string Grouped(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Commas go in from the right, so the positions still to come do not shift: 1234567 becomes
    // 1234,567 and then 1,234,567.
    for (int pos = static_cast<int>(digits.size()) - 3; pos > 0; pos -= 3) digits.insert(static_cast<size_t>(pos), ",");
    return value < 0 ? "-" + digits : digits;
}

std::string SafeFileName(std::string_view name) {
    std::string out;
    for (char c : name) {
        // The cast matters where char is signed: the bytes of an accented UTF-8 letter would be
        // negative and pass for control characters.
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        out += control || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos ? '-' : c;
    }
    // Trimming follows the replacement, so " a/b. " gives "a-b". A name of blanks and dots alone
    // ends up empty, and the caller has to be ready for that.
    const size_t first = out.find_first_not_of(" .");
    if (first == std::string::npos) return {};
    const size_t last = out.find_last_not_of(" .");
    return out.substr(first, last - first + 1);
}

std::string ResourceText(size_t index, int rating) {
    if (index >= ResourceMaxima.size()) return std::to_string(rating);
    return std::to_string(rating) + " of " + std::to_string(ResourceMaxima[index]);
}

std::string_view GameSystemName(int game_system) {
    if (game_system < 0 || game_system >= game_system::kCount) return {};
    return GameSystemNames[static_cast<size_t>(game_system)];
}

std::string GameSystemList(std::string_view lastJoin) {
    std::string list;
    for (size_t i = 0; i < GameSystemNames.size(); ++i) {
        // lastJoin stands before the final name in place of a comma, by default "SpaceMaster or
        // Fuzion".
        if (i > 0) list += i + 1 == GameSystemNames.size() ? lastJoin : std::string_view(", ");
        list += GameSystemNames[i];
    }
    return list;
}

}  // namespace display
