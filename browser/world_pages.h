#pragma once
// The Planets and Moons pages: every box's text, the moon and characteristic lists and the
// picture, derived from the records and the library's recomputations.
#include <cstdint>
#include <optional>
#include <string>

#include "browser/library.h"
#include "browser/page_view.h"
#include "sector/codes.h"
#include "sector/records.h"

// Picture file of a planet or moon type; ringed worlds get the "ring_" prefix.
std::string WorldPicture(int type, bool ringed);

// Water type name with the qualification for liquid under a foreign atmosphere.
std::string WaterText(int water_type, int atmosphere_comp, int water_pct, uint8_t flags);

// The Planets page for planet number `index`, owned by star `star` (1..3) of `system`.
PageView FillPlanetPage(const PlanetRecord& planet, int32_t index, const std::string& base, const SystemRecord& system,
                        int star, BrowserLibrary& library);

// The Moons page for moon number `index`.
PageView FillMoonPage(const MoonRecord& moon, int32_t index, BrowserLibrary& library);
