#pragma once
// A fresh directory per test, removed afterwards. A test process that died before its
// destructor ran (a crash, a timeout) leaves its folder behind; the next one removes the folders
// of processes that no longer exist.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

class TempDir {
public:
    TempDir() {
        namespace fs = std::filesystem;
        static const bool swept = (RemoveFoldersOfEndedRuns(), true);
        (void)swept;
        std::string pattern = (fs::temp_directory_path() / (kPrefix + std::to_string(getpid()) + "_XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // A sector base name inside the directory.
    std::string base(const std::string& name = "sector") const { return file(name); }
    const std::filesystem::path& path() const { return path_; }

private:
    static constexpr const char* kPrefix = "quillon_test_";

    static void RemoveFoldersOfEndedRuns() {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(kPrefix, 0) != 0) continue;
            const std::string rest = name.substr(std::string(kPrefix).size());
            const size_t cut = rest.find('_');
            if (cut == std::string::npos || cut == 0) continue;
            if (rest.find_first_not_of("0123456789") != cut) continue;
            const pid_t owner = static_cast<pid_t>(std::stol(rest.substr(0, cut)));
            if (owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
            fs::remove_all(entry.path(), ec);
        }
    }

    std::filesystem::path path_;
};
