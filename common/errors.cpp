#include "common/errors.h"

#include <cstring>

IoError::IoError(const std::string& operation, const std::string& path, int errnoValue)
    : IoError(operation, path, std::string(std::strerror(errnoValue))) {
    code_ = errnoValue;
}

IoError WithPath(const IoError& e, const std::string& path) {
    IoError out(e.operation(), path, e.reason());
    out.code_ = e.code();
    return out;
}

IoError::IoError(const std::string& operation, const std::string& path, const std::string& reason)
    : std::runtime_error("Cannot " + operation + " \"" + path + "\": " + reason),
      operation_(operation), path_(path), reason_(reason) {}
