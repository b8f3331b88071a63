// Paints every picture the browser and the launcher show into one directory.
// Usage: picture-renderer OUTPUT_DIR [FILE_NAME...]   (no names: all of them)
#include "pictures/picture_names.h"
#include "tools/renderer/scenes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [FILE_NAME...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<std::string> only(argv + 2, argv + argc);
    try {
        std::filesystem::create_directories(dir);
        for (const PictureFile& file : AllPictureFiles) {
            const std::string name(file.name);
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
            const auto start = std::chrono::steady_clock::now();
            const Image image = RenderPicture(file.name);
            if (image.width != file.width || image.height != file.height) {
                std::fprintf(stderr, "%s: painted %dx%d, expected %dx%d\n", name.c_str(), image.width,
                             image.height, file.width, file.height);
                return 1;
            }
            WriteJpeg(image, (dir / name).string(), 92);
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
