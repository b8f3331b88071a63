#pragma once
// The programs' icons: a world of its own for each program with a window (a ringed giant for
// the generator, a garden world for the browser ...), on a transparent background, as PNG at
// every size and as a scalable SVG.
#include <string>
#include <string_view>
#include <vector>

#include "tools/renderer/vec.h"

struct IconImage {
    int size = 0;
    std::vector<Color> colour;  // not premultiplied
    std::vector<float> alpha;
};

struct IconName {
    std::string_view desktopName;  // file name without ".png"
    std::string_view look;         // a world type of MakeWorldLook; "giant" is ringed
};
inline constexpr IconName kIcons[] = {
    {"org.quillon.vandor", "giant"},      {"org.quillon.browser", "garden"}, {"org.quillon.chartout", "ice"},
    {"org.quillon.polisium", "jungle"},   {"org.quillon.locatrix", "ocean"}, {"org.quillon.sysforge", "hot"},
    {"org.quillon.marchant", "desert"},
};
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

IconImage RenderIcon(std::string_view look, int size);
// Throws std::runtime_error when the file cannot be written.
void WritePng(const IconImage& icon, const std::string& path);
// The same world as a vector drawing: the disc shaded from its lit colour to its night side,
// the ring for a ringed look; the colours come from the painted icon. std::runtime_error.
void WriteSvg(const IconImage& painted, std::string_view look, const std::string& path);
