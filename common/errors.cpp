#include "common/errors.h"

#include <cstring>

IoError::IoError(const std::string& operation, const std::string& path, int errnoValue)
    : IoError(operation, path, std::string(std::strerror(errnoValue))) {
    code_ = errnoValue;
}

IoError::IoError(const std::string& operation, const std::string& path, const std::string& reason)
    : std::runtime_error("Cannot " + operation + " \"" + path + "\": " + reason),
      operation_(operation), path_(path) {}
