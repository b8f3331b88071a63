/*
 * Creates a randomly named directory under the system's temporary path and deletes it with its
 * contents on destruction.
 */
#pragma once
#include <filesystem>
#include <random>
#include <string>

// A fresh directory per test, removed afterwards.
struct TempDir {
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("sector-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};
