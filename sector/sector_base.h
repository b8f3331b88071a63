#pragma once
// A sector is named by its base name; its .sun file (the one a file chooser shows) names it too.
#include <algorithm>
#include <cctype>
#include <string>

// The base name of a sector given as BASE or BASE.sun (any case of the extension).
inline std::string SectorBaseOf(std::string path) {
    constexpr std::string_view kSun = ".sun";
    if (path.size() > kSun.size() &&
        std::equal(kSun.begin(), kSun.end(), path.end() - static_cast<std::ptrdiff_t>(kSun.size()),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
        path.resize(path.size() - kSun.size());
    }
    return path;
}
