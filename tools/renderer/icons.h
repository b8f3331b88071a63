#pragma once
// The programs' icons: a ringed giant for the generator, a garden world for the browser, on
// a transparent background.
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
    std::string_view look;         // "giant" (ringed) or "garden"
};
inline constexpr IconName kIcons[] = {{"org.quillon.vandor", "giant"}, {"org.quillon.browser", "garden"}};
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

IconImage RenderIcon(std::string_view look, int size);
// Throws std::runtime_error when the file cannot be written.
void WritePng(const IconImage& icon, const std::string& path);
