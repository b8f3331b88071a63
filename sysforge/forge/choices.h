#pragma once
// What the user fixes of one system and what they wish of it, read from the texts of the
// window or of the command line. The dice decide everything left open.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/physics/stars.h"

namespace forge {

struct StarPick {
    uint8_t type = 0;                 // star code
    std::optional<uint8_t> subclass;  // empty: rolled (or none, for objects without one)
};

// "G2V", "g2 v", "M5 VI", "G V" (subclass rolled), "Nebula", "black hole".
std::optional<StarPick> ParseStar(std::string_view text);
// The codes a user can fix: real stars and the special objects, in code order.
std::vector<uint8_t> ChoosableStarTypes();
// "G V", "Nebula": the name of a code without its subclass.
std::string StarTypeLabel(uint8_t type);

struct CompanionPick {
    std::optional<StarPick> star;     // empty: rolled
    std::optional<int16_t> distance;  // tenths of an A.U. from the primary; empty: rolled
};

// "M5V@120" (120 A.U.), "M5V", "random@12.5", "random".
std::optional<CompanionPick> ParseCompanion(std::string_view text);
// A.U. as typed ("120", "12.5") into tenths; empty when not a distance the record can hold.
std::optional<int16_t> ParseDistanceAu(std::string_view text);

struct Coordinates {
    int16_t x = 0, y = 0, z = 0;  // parsecs
};
// "X,Y,Z" with whole parsecs.
std::optional<Coordinates> ParseCoordinates(std::string_view text);

struct Wishes {
    bool habitable = false;   // at least one world habitable to humans
    bool race = false;        // a native race
    bool no_race = false;     // no native race
    bool gas_giant = false;
    bool belt = false;        // an asteroid belt
    int min_planets = 0;      // planets, belts not counted
};

// "habitable,race,no-race,gas-giant,belt,planets=N" (any order); the error names the word.
struct WishParse {
    Wishes wishes;
    std::string error;
};
WishParse ParseWishes(std::string_view text);

// Everything fixed for one system.
struct Choice {
    std::optional<StarPick> primary;                    // empty: rolled
    std::optional<std::vector<CompanionPick>> companions;  // empty: rolled; 0..2 entries
    Coordinates at;
    Wishes wishes;
};

// Why the choice cannot be honoured, or "" when it can.
std::string ChoiceProblem(const Choice& choice);

// The values handed to star generation.
FixedStars FixedStarsOf(const Choice& choice);

}  // namespace forge
