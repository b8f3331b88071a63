/*
 * Words file failures for the user and keeps their errno beside the text.
 */
#include "common/errors.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

IoError::IoError(const std::string& operation, const std::string& path, int errnoValue)
    : IoError(operation, path, std::string(std::strerror(errnoValue))) {
    // The delegated constructor leaves the code at 0, and missing() depends on it.
    code_ = errnoValue;
}

std::string MessageOf(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "There is not enough memory for this work";
    // Tested before system_error, its base class, which would otherwise catch it and lose the
    // path.
    if (const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        const std::string path = fs->path1().empty() ? std::string() : " \"" + fs->path1().string() + "\"";
        return "Cannot use" + path + ": " + fs->code().message();
    }
    if (const auto* sys = dynamic_cast<const std::system_error*>(&e)) {
        return "The system refused a resource this work needs (" + sys->code().message() + ")";
    }
    return e.what();
}

IoError WithPath(const IoError& e, const std::string& path) {
    // Built anew because the what() text, path included, is fixed at construction; the code is
    // then copied separately.
    IoError out(e.operation(), path, e.reason());
    out.code_ = e.code();
    return out;
}

IoError::IoError(const std::string& operation, const std::string& path, const std::string& reason)
    : std::runtime_error("Cannot " + operation + " \"" + path + "\": " + reason),
      operation_(operation), path_(path), reason_(reason) {}
