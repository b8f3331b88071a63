#pragma once
// The display module's verdicts on a world, reduced to the few bytes the index keeps.
#include <cstdint>
#include <string>

#include "sector/records.h"

namespace locatrix {

struct WorldVerdict {
    float gravity = 0;   // g
    uint8_t air = kNotJudged;  // display::Air
    static constexpr uint8_t kNotJudged = 255;
    bool habitable = false;
};

WorldVerdict VerdictOf(const PlanetRecord& p);
WorldVerdict VerdictOf(const MoonRecord& m);
bool IsBreathable(uint8_t air);
// "breathable", "thin", ...; "" when not judged
std::string AirText(uint8_t air);

}  // namespace locatrix
