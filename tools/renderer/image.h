#pragma once
// The renderer's picture buffer, its JPEG writer and the pixel loop.
#include "tools/renderer/vec.h"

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

// Writes the image through a soft shoulder so glows saturate instead of clipping.
// Throws std::runtime_error when the file cannot be written.
void WriteJpeg(const Image& image, const std::string& path, int quality);
