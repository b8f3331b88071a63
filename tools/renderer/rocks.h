#pragma once
// Irregular, cratered rocks: a lone chunk or the boulders of an asteroid belt.
#include "tools/renderer/craters.h"
#include "tools/renderer/vec.h"

#include <cstdint>
#include <vector>

struct RockShape {
    float cx = 128, cy = 128;  // centre in pixels
    float radius = 80;         // mean radius in pixels
    float z = 0;               // depth of the centre in pixels, towards the viewer
    uint32_t seed = 1;
    float lumpiness = 0.35f;
    V3 axisX{1, 0, 0}, axisY{0, 1, 0}, axisZ{0, 0, 1};  // orientation: rows of the turn into the rock's frame
    Color tint{0.50f, 0.46f, 0.42f};
    std::vector<Crater> craters;
};

struct RockHit {
    float coverage = 0;  // 0: the pixel misses the rock
    float z = 0;         // depth of the visible surface in pixels
    Color colour{};
};

RockShape MakeRock(float cx, float cy, float radius, float z, uint32_t seed, float lumpiness);

RockHit TraceRock(const RockShape& rock, float x, float y, V3 light);
