#pragma once
// Error types shared by every program: input/output failures and values that do not fit.
#include <cerrno>
#include <stdexcept>
#include <string>

// A failed file operation: what was attempted, on which path, and the system's own words.
class IoError : public std::runtime_error {
public:
    IoError(const std::string& operation, const std::string& path, int errnoValue);
    IoError(const std::string& operation, const std::string& path, const std::string& reason);
    const std::string& operation() const { return operation_; }
    const std::string& path() const { return path_; }
    int code() const { return code_; }  // the errno, 0 when the reason is our own words
    // The file is not there (as opposed to there but unreadable).
    bool missing() const { return code_ == ENOENT; }

private:
    std::string operation_;
    std::string path_;
    int code_ = 0;
};

// A computed value that does not fit where it is stored, or an arithmetic overflow.
class RangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
