/*
 * Reads typed stars, distances, coordinates and wishes into plain values, and turns a finished
 * Choice into what star generation takes. The parsers report bad text through an empty optional
 * or, for wishes, an error text. Callers gather the results in a Choice and ask ChoiceProblem
 * whether its parts fit together before they go on. FixedStarsOf does not repeat that check.
 */
#include "sysforge/forge/choices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/math.h"
#include "display/texts.h"
#include "sector/codes.h"
#include "sector/tables.h"

namespace forge {
namespace {

// Upper case without blanks, so "g2 v" and "G2V" read alike.
std::string Squeezed(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The casts matter: isspace and toupper are undefined for negative values, which a char
        // outside ASCII can have where char is signed.
        if (!std::isspace(static_cast<unsigned char>(c))) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end test is what
    // refuses 12x. A number too large for T, such as 40000 for int16_t, shows up as an error in
    // ec.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

bool IsRandomWord(std::string_view text) {
    const std::string s = Squeezed(text);
    // Empty text does not count as random, so the companion @120 is refused while ?@120 is read.
    return s == "RANDOM" || s == "?" || s == "*";
}

constexpr int kMaxPlanets = kMaxStars * 18;  // eighteen orbits per star at most

}  // namespace

std::vector<uint8_t> ChoosableStarTypes() {
    std::vector<uint8_t> types;
    for (int code = 1; code <= star::kTypeCount; ++code) {
        // 14, 20 and 21 name no object a system can have.
        if (code == star::kUnnamed || code == star::kPrimaryCharacteristics || code == star::kCompanionCharacteristics)
            continue;
        types.push_back(static_cast<uint8_t>(code));
    }
    return types;
}

std::string StarTypeLabel(uint8_t type) {
    std::string label = display::Trimmed(NameOf(StarTypeNames, type));
    if (IsStellar(type)) label += std::string(LuminosityClassSuffix(type));
    return label;
}

std::optional<StarPick> ParseStar(std::string_view text) {
    const std::string s = Squeezed(text);
    if (s.empty()) return std::nullopt;
    for (uint8_t code : ChoosableStarTypes()) {
        const std::string name = Squeezed(display::Trimmed(NameOf(StarTypeNames, code)));
        if (!IsStellar(code)) {
            if (s == name) return StarPick{code, std::nullopt};
            continue;
        }
        // Codes can share a name and differ in luminosity class, so the name is a first test and
        // the suffix decides below. M5VI passes the name test for M V but leaves VI, which is not
        // V, and the loop goes on to M VI.
        if (s.compare(0, name.size(), name) != 0) continue;
        std::string_view rest = std::string_view(s).substr(name.size());
        std::optional<uint8_t> subclass;
        if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
            subclass = static_cast<uint8_t>(rest.front() - '0');
            rest.remove_prefix(1);
        }
        if (rest == Squeezed(LuminosityClassSuffix(code))) return StarPick{code, subclass};
    }
    return std::nullopt;
}

std::optional<int16_t> ParseDistanceAu(std::string_view text) {
    text = Trim(text);
    double au = 0;
    // from_chars also reads nan and inf. The range test is a negated "inside" so that nan, which
    // fails both comparisons, is refused too.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), au);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !(au > 0.0 && au < 3300.0))
        return std::nullopt;
    const long double tenths = Round(static_cast<long double>(au) * 10.0L);
    // Scaling needs its own range test: 3290 passes the one above but makes 32900 tenths, more
    // than the 32767 an int16_t holds, and a tiny distance can round to 0.
    if (tenths < 1 || tenths > std::numeric_limits<int16_t>::max()) return std::nullopt;
    return static_cast<int16_t>(tenths);
}

std::optional<CompanionPick> ParseCompanion(std::string_view text) {
    CompanionPick pick;
    std::string_view type = text;
    const size_t at = text.find('@');
    if (at != std::string_view::npos) {
        type = text.substr(0, at);
        // An @ calls for a distance, so M5V@ is refused, while plain M5V leaves the distance to
        // the dice.
        pick.distance = ParseDistanceAu(text.substr(at + 1));
        if (!pick.distance) return std::nullopt;
    }
    if (!IsRandomWord(type)) {
        pick.star = ParseStar(type);
        if (!pick.star) return std::nullopt;
    }
    return pick;
}

std::optional<Coordinates> ParseCoordinates(std::string_view text) {
    int16_t v[3];
    for (int i = 0; i < 3; ++i) {
        // The third part runs to the end of the text, so a fourth value is refused: 1,2,3,4 leaves
        // 3,4 as the last part, which is no integer.
        const size_t comma = i < 2 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return std::nullopt;
        const auto value = ParseInteger<int16_t>(text.substr(0, comma));
        if (!value) return std::nullopt;
        v[i] = *value;
        text = i < 2 ? text.substr(comma + 1) : std::string_view{};
    }
    return Coordinates{v[0], v[1], v[2]};
}

WishParse ParseWishes(std::string_view text) {
    WishParse out;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view word = Trim(text.substr(0, comma));
        // Without the npos test, comma + 1 would wrap to 0 and give the same text again, and the
        // loop would not end.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const std::string w = Squeezed(word);
        if (w.empty()) continue;
        if (w == "HABITABLE") {
            out.wishes.habitable = true;
        } else if (w == "RACE") {
            out.wishes.race = true;
        } else if (w == "NO-RACE") {
            out.wishes.no_race = true;
        } else if (w == "GAS-GIANT") {
            out.wishes.gas_giant = true;
        } else if (w == "BELT") {
            out.wishes.belt = true;
        } else if (w.rfind("PLANETS=", 0) == 0) {
            // 8 is the length of PLANETS=. Blanks are already gone from w, so "planets = 4" gives
            // 4.
            const auto n = ParseInteger<int>(std::string_view(w).substr(8));
            if (!n || *n < 0) {
                out.error = "not a number of planets: " + std::string(word);
                return out;
            }
            out.wishes.min_planets = *n;
        } else {
            out.error = "unknown wish: " + std::string(word) +
                        " (habitable, race, no-race, gas-giant, belt or planets=N)";
            return out;
        }
    }
    return out;
}

// Gives the first problem found. Companions with a rolled primary pass, since its type is not
// known yet, and an empty companion list, a single star, goes with any primary.
std::string ChoiceProblem(const Choice& choice) {
    if (choice.wishes.race && choice.wishes.no_race) return "A system cannot have a native race and none.";
    if (choice.wishes.min_planets > kMaxPlanets)
        return "A system has at most " + std::to_string(kMaxPlanets) + " planets.";
    if (choice.companions && choice.companions->size() > kMaxStars - 1) return "A system has at most two companions.";
    // Only primaries of M III to M V keep companions; the others shine alone.
    if (choice.primary && choice.companions && !choice.companions->empty() &&
        (choice.primary->type < star::kMIII || choice.primary->type > star::kMV))
        return StarTypeLabel(choice.primary->type) + " primaries have no companions: choose M III to M V, or no companion.";
    return {};
}

FixedStars FixedStarsOf(const Choice& choice) {
    FixedStars fixed;
    if (choice.primary) {
        fixed.star[0].type = choice.primary->type;
        fixed.star[0].subclass = choice.primary->subclass;
    }
    if (choice.companions) {
        // The count includes the primary: an empty list gives 1, two companions give 3. Without a
        // list the count keeps its default.
        fixed.count = 1 + static_cast<int>(choice.companions->size());
        // Companion i goes to slot i + 1, as the primary has slot 0. The second bound keeps a
        // longer list from writing past the array.
        for (size_t i = 0; i < choice.companions->size() && i + 1 < fixed.star.size(); ++i) {
            const CompanionPick& c = (*choice.companions)[i];
            FixedStar& f = fixed.star[i + 1];
            if (c.star) {
                f.type = c.star->type;
                f.subclass = c.star->subclass;
            }
            f.distance = c.distance;
        }
    }
    return fixed;
}

}  // namespace forge
