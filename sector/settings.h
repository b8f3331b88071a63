#pragma once
// vandor.ini: Windows profile format, section and key names case-insensitive. Reads never
// fail (a missing file, key or a value that is not a number gives the default); a write
// keeps every other section and key of the file as it was.
#include <filesystem>
#include <string>

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
    int readInt(const std::string& section, const std::string& key, int fallback) const;
    void writeInt(const std::string& section, const std::string& key, int value);  // IoError
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Directory of the running executable.
std::filesystem::path ProgramDirectory();
// vandor.ini beside the running executable.
std::filesystem::path DefaultSettingsPath();
