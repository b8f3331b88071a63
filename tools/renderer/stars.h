#pragma once
// Star pictures: stars as glowing discs, and the special objects of the Stars page.
#include "tools/renderer/image.h"

#include <cstdint>
#include <string_view>

// The scene of a star picture by its base name ("yellowsun", "pulsar", ...), painted
// on a square of the given size; an empty scene for names that are no star picture.
Scene StarScene(std::string_view type, int size, uint32_t seed);
