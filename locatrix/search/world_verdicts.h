#pragma once
// The display module's verdicts on a world, reduced to the few bytes the index keeps.
#include <cstdint>
#include <string>

#include "sector/records.h"

namespace locatrix {

struct WorldVerdict {
    float gravity = 0;   // g
    uint8_t air = 0;     // display::Air
    bool habitable = false;
};

WorldVerdict VerdictOf(const PlanetRecord& p);
WorldVerdict VerdictOf(const MoonRecord& m);
bool IsBreathable(uint8_t air);
// "breathable", "thin", ...
std::string AirText(uint8_t air);

}  // namespace locatrix
