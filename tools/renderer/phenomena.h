#pragma once
// The special objects of the Stars page: nebula, pulsar, black hole, ion storm, rift, sky.
#include "tools/renderer/image.h"

#include <cstdint>
#include <string_view>

// The scene of a special object by its picture's base name, on a square of the given size;
// an empty scene for any other name.
Scene PhenomenonScene(std::string_view type, int size, uint32_t seed);
