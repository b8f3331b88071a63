/*
 * Builds the lines a program prints about itself and judges from environment variables whether a
 * window can open. An empty reason stands for yes.
 */
#include "ui/frame/program.h"

#include <cstdlib>

#include "common/version.h"

namespace frame {

std::string VersionLine(const Identity& program) {
    return std::string(program.name) + " " + std::string(kVersion);
}

std::string MissingDisplay(std::string (*get)(const char* name)) {
    std::string platform = get("QT_QPA_PLATFORM");
    // Only the first platform's name counts, without its options: "xcb:a;wayland" gives "xcb".
    // With neither sign in it, npos keeps the whole value.
    platform = platform.substr(0, platform.find_first_of(":;"));
    const bool x11 = !get("DISPLAY").empty(), wayland = !get("WAYLAND_DISPLAY").empty();
    if (platform.empty()) return x11 || wayland ? std::string() : "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (platform == "xcb") return x11 ? std::string() : "QT_QPA_PLATFORM is xcb and DISPLAY is not set";
    // A prefix test, so "wayland-egl" needs WAYLAND_DISPLAY just as "wayland" does.
    if (platform.rfind("wayland", 0) == 0) {
        return wayland ? std::string() : "QT_QPA_PLATFORM is " + platform + " and WAYLAND_DISPLAY is not set";
    }
    return {};  // offscreen, minimal, vnc, eglfs …: no display server needed
}

std::string MissingDisplay() {
    return MissingDisplay([](const char* name) {
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null.
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
}

std::string NoDisplayMessage(const Identity& program, std::string_view reason) {
    std::string text = std::string(program.name) + ": no display to open a window on (" + std::string(reason) + ")";
    if (!program.batchForm.empty()) text += "; without a window: " + std::string(program.batchForm);
    return text + "\n";
}

}  // namespace frame
