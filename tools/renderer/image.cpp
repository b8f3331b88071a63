/*
 * Samples a scene function into a float picture and encodes such a picture as a JPEG. Render keeps
 * unclamped colours, so light brighter than 1 survives until WriteJpeg sends each channel through
 * ToByte. Render calls the scene from several threads at once, so a scene must not change shared
 * state without its own locking.
 */
#include "tools/renderer/image.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>

Image Render(int width, int height, int samplesPerAxis, const Scene& scene) {
    Image image{width, height, std::vector<Color>(static_cast<size_t>(width) * height)};
    const float step = 1.0f / static_cast<float>(samplesPerAxis);
    // The weight turns the sum into a mean: with 3 samples per axis they sit at 1/6, 1/2 and 5/6
    // of the pixel and each of the 9 counts 1/9.
    const float weight = step * step;
    // Rows are independent, so threads interleaving them give the same picture.
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    // The stride equals the thread count: with 4 threads, worker 1 paints rows 1, 5, 9 and so on,
    // and no pixel has two writers.
    auto paintRows = [&](int first) {
        for (int y = first; y < height; y += threads) {
            for (int x = 0; x < width; ++x) {
                Color sum{};
                for (int sy = 0; sy < samplesPerAxis; ++sy)
                    for (int sx = 0; sx < samplesPerAxis; ++sx)
                        sum += scene(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * step,
                                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * step);
                image.pixels[static_cast<size_t>(y) * width + x] = sum * weight;
            }
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(paintRows, t);
    // The calling thread takes the first set of rows; the joins must finish before the return,
    // because the workers write into image by reference.
    paintRows(0);
    for (std::thread& worker : workers) worker.join();
    return image;
}

// Linear below the knee, then an exponential shoulder that approaches white.
unsigned char ToByte(float v) {
    constexpr float Knee = 0.8f;
    // Value and slope both match at the knee, so no band shows there. An input of 1 gives 0.8 +
    // 0.2 * 0.632 = 0.926, which becomes byte 236.
    if (v > Knee) v = Knee + (1 - Knee) * (1 - std::exp(-(v - Knee) / (1 - Knee)));
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f;
    return static_cast<unsigned char>(scaled);
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void WriteJpeg(const Image& image, const std::string& path, int quality) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot create " + path);

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);  // our own pictures: a libjpeg failure may end the tool
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality and sampling factors
    // come after, or they would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Full-resolution colour keeps thin coloured rings and star colours crisp.
    for (int c = 0; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color c = image.pixels[static_cast<size_t>(y) * image.width + x];
            row[x * 3 + 0] = ToByte(c.x);
            row[x * 3 + 1] = ToByte(c.y);
            row[x * 3 + 2] = ToByte(c.z);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (std::ferror(file.get())) throw std::runtime_error("cannot write " + path);
}
