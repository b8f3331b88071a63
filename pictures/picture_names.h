#pragma once
// Every picture file the browser and the launcher show, with its size in pixels.
// The renderer paints exactly these files, the picture sheet and the tests walk the same list.
#include <array>
#include <string_view>

// Pictures of the planet and moon types.
inline constexpr std::array<std::string_view, 17> WorldPictureNames = {
    "ice.jpg",   "rock.jpg",    "giant.jpg",   "hot.jpg",    "failed.jpg", "ast.jpg",
    "chunk.jpg", "arid.jpg",    "steppe.jpg",  "desert.jpg", "glacier.jpg", "ring.jpg",
    "tundra.jpg", "garden.jpg", "jungle.jpg",  "ocean.jpg",  "blank.jpg",
};

// A planet with a ring shows its type's picture under this prefix.
inline constexpr std::string_view RingPicturePrefix = "ring_";

// The same worlds girdled by a ring, in the order of WorldPictureNames.
inline constexpr std::array<std::string_view, 17> RingedWorldPictureNames = {
    "ring_ice.jpg",    "ring_rock.jpg",    "ring_giant.jpg",   "ring_hot.jpg",
    "ring_failed.jpg", "ring_ast.jpg",     "ring_chunk.jpg",   "ring_arid.jpg",
    "ring_steppe.jpg", "ring_desert.jpg",  "ring_glacier.jpg", "ring_ring.jpg",
    "ring_tundra.jpg", "ring_garden.jpg",  "ring_jungle.jpg",  "ring_ocean.jpg",
    "ring_blank.jpg",
};

// Pictures of the star types and special objects of the Stars page.
inline constexpr std::array<std::string_view, 13> StarPictureNames = {
    "bluesun.jpg", "redgsun.jpg", "whitesun.jpg", "yellowsun.jpg", "orangesun.jpg",
    "redsun.jpg",  "whitedwarf.jpg", "nebula.jpg", "pulsar.jpg",   "blackhole.jpg",
    "ion_storm.jpg", "rift.jpg",  "sky.jpg",
};

inline constexpr std::string_view BrowserLogoPicture = "browser.jpg";
inline constexpr std::string_view LauncherPicture = "launcher.jpg";

inline constexpr int WorldPictureSize = 256;  // worlds and stars are square
inline constexpr int BrowserLogoSize = 80;
inline constexpr int LauncherPictureWidth = 160;
inline constexpr int LauncherPictureHeight = 240;

struct PictureFile {
    std::string_view name;
    int width;
    int height;
};

// Every picture file in one list: worlds, ringed worlds, stars, logo, launcher.
inline constexpr auto AllPictureFiles = [] {
    std::array<PictureFile, WorldPictureNames.size() + RingedWorldPictureNames.size() +
                                StarPictureNames.size() + 2>
        all{};
    size_t n = 0;
    for (auto name : WorldPictureNames) all[n++] = {name, WorldPictureSize, WorldPictureSize};
    for (auto name : RingedWorldPictureNames) all[n++] = {name, WorldPictureSize, WorldPictureSize};
    for (auto name : StarPictureNames) all[n++] = {name, WorldPictureSize, WorldPictureSize};
    all[n++] = {BrowserLogoPicture, BrowserLogoSize, BrowserLogoSize};
    all[n++] = {LauncherPicture, LauncherPictureWidth, LauncherPictureHeight};
    return all;
}();

namespace picture_names_detail {
constexpr bool RingNamesMatch() {
    for (size_t i = 0; i < WorldPictureNames.size(); ++i) {
        const std::string_view ringed = RingedWorldPictureNames[i];
        if (ringed.substr(0, RingPicturePrefix.size()) != RingPicturePrefix ||
            ringed.substr(RingPicturePrefix.size()) != WorldPictureNames[i])
            return false;
    }
    return true;
}
static_assert(RingNamesMatch(), "every ringed picture is the prefix followed by its world's name");
}  // namespace picture_names_detail
