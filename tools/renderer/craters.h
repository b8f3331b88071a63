#pragma once
// Impact craters scattered over a unit sphere.
#include "tools/renderer/vec.h"

#include <cstdint>
#include <vector>

struct Crater {
    V3 centre;     // on the unit sphere
    float radius;  // chord length on the unit sphere
    float depth;
};

// Many small craters and a few large ones.
std::vector<Crater> MakeCraters(uint64_t seed, int count, float smallest, float largest, float depth);

// Relief of all craters at p: bowls with raised rims and a skirt of ejecta.
float CraterHeight(const std::vector<Crater>& craters, V3 p);
