/*
 * Renders a world as a square icon with transparency and writes it as a PNG. Each pixel is painted
 * over black and over white, and the two averages give its coverage and its own colour. WritePng
 * then turns these floats into bytes.
 */
#include "tools/renderer/icons.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/renderer/image.h"
#include "tools/renderer/planet.h"
#include "tools/renderer/worlds.h"

IconImage RenderIcon(std::string_view look, int size) {
    WorldLook world = MakeWorldLook(look);
    const bool ringed = look == "giant";
    const float s = static_cast<float>(size);
    View view;
    view.cx = s * 0.5f;
    view.cy = s * 0.5f;
    // The ring reaches 2.25 radii; tilted, it fits the square at this radius.
    view.radius = ringed ? s * 0.235f : s * 0.44f;
    view.light = Normalize(V3{-0.55f, 0.45f, 0.70f});
    world.body.atmosphere.halo = 0;  // a glow would read as a grey fringe on a light desktop
    Ring ring = world.ring;
    ring.normal = Normalize(V3{-0.35f, 0.90f, 0.28f});

    // Painted over black and over white: the difference is the coverage.
    const int samples = size <= 64 ? 6 : (size <= 256 ? 3 : 2);
    const float step = 1.0f / static_cast<float>(samples);
    IconImage icon{size, std::vector<Color>(static_cast<size_t>(size) * size), std::vector<float>(static_cast<size_t>(size) * size)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color overBlack{}, overWhite{};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of their subcells: with 2 per side, at 0.25 and
                    // 0.75 of the pixel.
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step;
                    overBlack += PaintPlanet(px, py, world.body, view, ringed ? &ring : nullptr, Color{0, 0, 0});
                    overWhite += PaintPlanet(px, py, world.body, view, ringed ? &ring : nullptr, Color{1, 1, 1});
                }
            }
            const float weight = step * step;
            overBlack = overBlack * weight;
            overWhite = overWhite * weight;
            // Where the world covers the pixel both paintings agree, the difference is 0 and alpha
            // is 1. Where nothing is painted the difference is 1 and alpha is 0.
            const Color seen = overWhite - overBlack;
            // The colour over black is already weighted by alpha, so it is divided by it below;
            // PNG stores colour unweighted. An alpha of 0 skips the division.
            const float alpha = Clamp01(1 - (seen.x + seen.y + seen.z) / 3);
            const size_t i = static_cast<size_t>(y) * size + x;
            icon.alpha[i] = alpha;
            // The night side is black on a black sky; lift it so the disc reads on dark panels.
            icon.colour[i] = alpha > 0 ? overBlack * (1 / alpha) + Color{0.05f, 0.06f, 0.09f} : Color{};
        }
    }
    return icon;
}

void WritePng(const IconImage& icon, const std::string& path) {
    std::vector<unsigned char> rgba(static_cast<size_t>(icon.size) * icon.size * 4);
    for (size_t i = 0; i < icon.alpha.size(); ++i) {
        rgba[4 * i + 0] = ToByte(icon.colour[i].x);
        rgba[4 * i + 1] = ToByte(icon.colour[i].y);
        rgba[4 * i + 2] = ToByte(icon.colour[i].z);
        // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128.
        rgba[4 * i + 3] = static_cast<unsigned char>(Clamp01(icon.alpha[i]) * 255.0f + 0.5f);
    }
    // libpng expects this struct zeroed, with the version set, before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(icon.size);
    image.height = static_cast<png_uint_32>(icon.size);
    image.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that the rows are packed without gaps.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        // The message lives inside the image struct, so it is copied before the struct is
        // released.
        const std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot write " + path + ": " + why);
    }
}
