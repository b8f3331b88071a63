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
    const std::string& reason() const { return reason_; }
    int code() const { return code_; }  // the errno, 0 when the reason is our own words
    // The file is not there (as opposed to there but unreadable).
    bool missing() const { return code_ == ENOENT; }

private:
    friend IoError WithPath(const IoError& e, const std::string& path);
    std::string operation_;
    std::string path_;
    std::string reason_;
    int code_ = 0;
};

// The same failure told of another path: a temporary file's error is shown under the name of
// the file it stands for.
IoError WithPath(const IoError& e, const std::string& path);

// What a failure says to the user: our own errors as they are; the standard library's
// ("std::bad_alloc", "filesystem error: ...", "Resource temporarily unavailable") in words that
// say what failed.
std::string MessageOf(const std::exception& e);

// A computed value that does not fit where it is stored, or an arithmetic overflow.
class RangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
