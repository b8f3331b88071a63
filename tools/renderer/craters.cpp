/*
 * Scatters craters from a seed, then sums their relief at a point, so overlapping craters add up.
 */
#include "tools/renderer/craters.h"

#include "tools/renderer/noise.h"

#include <cmath>

std::vector<Crater> MakeCraters(uint64_t seed, int count, float smallest, float largest, float depth) {
    Rng rng(seed);
    std::vector<Crater> craters;
    for (int i = 0; i < count; ++i) {
        const V3 c = rng.onSphere();
        const float u = rng.uniform();
        // Cubing u favours small radii: from 0.01 to 0.1, u = 0.5 gives about 0.013.
        const float r = smallest * std::pow(largest / smallest, u * u * u);
        const float d = depth * (0.6f + 0.4f * rng.uniform()) * std::sqrt(r / largest);
        craters.push_back({c, r, d});
    }
    return craters;
}

float CraterHeight(const std::vector<Crater>& craters, V3 p) {
    float h = 0;
    for (const Crater& c : craters) {
        const float chord2 = Dot(p - c.centre, p - c.centre);
        const float s2 = chord2 / (c.radius * c.radius);
        // Beyond 2.5 radii the skirt is under 0.3% of the rim.
        if (s2 > 6.25f) continue;
        const float s = std::sqrt(s2);
        const float rim = 0.3f * c.depth;
        // Both branches give exactly the rim height at s = 1, so no step shows.
        if (s < 1)
            h += -c.depth * (1 - s2) + rim * s2 * s2;
        else
            h += rim * std::exp(-(s - 1) * 4.0f);
    }
    return h;
}
