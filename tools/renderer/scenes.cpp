#include "tools/renderer/scenes.h"

#include "browser/pictures/picture_names.h"
#include "tools/renderer/noise.h"
#include "tools/renderer/space.h"
#include "tools/renderer/worlds.h"

#include <stdexcept>
#include <string>

namespace {

constexpr int W = WorldPictureSize;

uint32_t SeedOf(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

Image SphereWorld(std::string_view type, bool ringed, uint32_t seed) {
    WorldLook look = MakeWorldLook(type);
    View view;
    view.cx = W / 2.0f;
    view.cy = W / 2.0f;
    view.radius = ringed ? 54.0f : 100.0f;
    const Ring* ring = ringed ? &look.ring : nullptr;
    return Render(W, W, 1, [&](float x, float y) {
        return PaintPlanet(x, y, look.body, view, ring, SpaceBackground(x, y, seed));
    });
}

Image Blank(uint32_t seed) {
    return Render(W, W, 1, [&](float x, float y) { return SpaceBackground(x, y, seed); });
}

std::string_view StripExtension(std::string_view name) {
    return name.substr(0, name.size() - 4);
}

}  // namespace

Image RenderPicture(std::string_view fileName) {
    const uint32_t seed = SeedOf(fileName);
    std::string_view base = StripExtension(fileName);
    bool ringed = false;
    if (base.substr(0, RingPicturePrefix.size()) == RingPicturePrefix && base != "ring") {
        ringed = true;
        base.remove_prefix(RingPicturePrefix.size());
    }
    for (auto world : WorldPictureNames) {
        if (StripExtension(world) != base) continue;
        WorldLook look = MakeWorldLook(base);
        if (look.surface) return SphereWorld(base, ringed, seed);
        return Blank(seed);
    }
    if (fileName == BrowserLogoPicture)
        return Render(BrowserLogoSize, BrowserLogoSize, 2, [&](float x, float y) { return SpaceBackground(x, y, seed); });
    if (fileName == LauncherPicture)
        return Render(LauncherPictureWidth, LauncherPictureHeight, 1,
                      [&](float x, float y) { return SpaceBackground(x, y, seed); });
    for (auto star : StarPictureNames)
        if (star == fileName) return Blank(seed);
    throw std::invalid_argument("no picture is named " + std::string(fileName));
}
