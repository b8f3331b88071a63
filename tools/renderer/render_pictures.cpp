// Paints every picture the browser and the launcher show into one directory.
// Usage: picture-renderer OUTPUT_DIR [FILE_NAME...]   (no names: all of them)
//        picture-renderer --icons OUTPUT_DIR          (OUTPUT_DIR/hicolor/NxN/apps/NAME.png, scalable/apps/NAME.svg)
#include "pictures/picture_names.h"
#include "tools/renderer/icons.h"
#include "tools/renderer/scenes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Catches every standard exception itself, so main can return its result directly. The first
// failure ends the run with status 1, and icons already written stay on disk.
int PaintIcons(const std::filesystem::path& dir) {
    try {
        for (const IconName& icon : kIcons) {
            for (const int size : kIconSizes) {
                const auto folder = dir / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
                std::filesystem::create_directories(folder);
                // Each size is painted afresh instead of being scaled down: at 16 pixels
                // RenderIcon averages 6x6 samples per pixel, at 512 only 2x2.
                WritePng(RenderIcon(icon.look, size), (folder / (std::string(icon.desktopName) + ".png")).string());
            }
            const auto scalable = dir / "hicolor" / "scalable" / "apps";
            std::filesystem::create_directories(scalable);
            // The drawing's geometry is fixed on a 128 grid; the painted icon supplies only its
            // mean day and night colours.
            WriteSvg(RenderIcon(icon.look, 128), icon.look, (scalable / (std::string(icon.desktopName) + ".svg")).string());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picture-renderer: %s\n", e.what());
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    // Tested first, because the code below would take --icons for the output directory.
    if (argc == 3 && std::string(argv[1]) == "--icons") return PaintIcons(argv[2]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [FILE_NAME...]\n       %s --icons OUTPUT_DIR\n", argv[0], argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // With only the directory given the range is empty, which the loop reads as a request for all
    // pictures.
    std::vector<std::string> only(argv + 2, argv + argc);
    try {
        std::filesystem::create_directories(dir);
        for (const PictureFile& file : AllPictureFiles) {
            const std::string name(file.name);
            // Walking the table instead of the arguments means a name given twice is painted once,
            // and in table order.
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
            const auto start = std::chrono::steady_clock::now();
            const Image image = RenderPicture(file.name);
            // Compared before writing, so a picture of the wrong size never reaches the disk; it
            // also ends the run, leaving the remaining pictures unpainted.
            if (image.width != file.width || image.height != file.height) {
                std::fprintf(stderr, "%s: painted %dx%d, expected %dx%d\n", name.c_str(), image.width,
                             image.height, file.width, file.height);
                return 1;
            }
            WriteJpeg(image, (dir / name).string(), 92);
            // Timings cover painting and JPEG writing together, and appear only when names were
            // given.
            if (!only.empty()) {
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start);
                std::printf("%s %lld ms\n", name.c_str(), static_cast<long long>(ms.count()));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picture-renderer: %s\n", e.what());
        return 1;
    }
    return 0;
}
