#pragma once
// The surfaces of the world types, each recognisable at a glance.
#include "tools/renderer/planet.h"

#include <memory>
#include <string_view>

struct WorldLook {
    std::unique_ptr<WorldSurface> surface;
    Body body;
    Ring ring;  // the ring the world wears in its ringed picture
};

// The look of a spherical world type by its picture's base name ("garden", "giant", ...);
// nullptr surface for names that are not spheres.
WorldLook MakeWorldLook(std::string_view type);
