#pragma once
// Backgrounds: stars scattered over black space, faint dust, the band of a galaxy.
#include "tools/renderer/vec.h"

#include <cstdint>

// Point stars at a pixel position; density scales how many appear.
Color Stars(float x, float y, uint32_t seed, float density = 1.0f);

// Black space with stars and a hint of dust, the default backdrop of every picture.
Color SpaceBackground(float x, float y, uint32_t seed, float density = 1.0f);

// A galaxy band seen edge-on, crossing the picture along the line through (x0,y0) at angle.
Color GalaxyBand(float x, float y, float x0, float y0, float angle, float width, uint32_t seed);
