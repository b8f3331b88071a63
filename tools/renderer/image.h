#pragma once
// The renderer's picture buffer, its JPEG writer and the pixel loop.
#include "tools/renderer/vec.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;
};

// A scene paints the colour seen at a point given in pixel units (0,0 = top-left corner).
using Scene = std::function<Color(float x, float y)>;

// Samples the scene on an n×n grid inside every pixel and averages.
Image Render(int width, int height, int samplesPerAxis, const Scene& scene);

// A backdrop painted once per pixel, for scenes that sample the foreground more finely.
class Backdrop {
public:
    Backdrop(int width, int height, const Scene& scene) : image_(Render(width, height, 1, scene)) {}
    Color at(float x, float y) const {
        const int ix = std::clamp(static_cast<int>(x), 0, image_.width - 1);
        const int iy = std::clamp(static_cast<int>(y), 0, image_.height - 1);
        return image_.pixels[static_cast<size_t>(iy) * image_.width + ix];
    }

private:
    Image image_;
};

// One channel as a byte, through a soft shoulder so glows saturate instead of clipping.
unsigned char ToByte(float v);

// Writes the image through a soft shoulder so glows saturate instead of clipping.
// Throws std::runtime_error when the file cannot be written.
void WriteJpeg(const Image& image, const std::string& path, int quality);
