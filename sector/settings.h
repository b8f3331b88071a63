#pragma once
// vandor.ini: Windows profile format, section and key names case-insensitive. Reads never
// fail (a missing file, key or a value that is not a number gives the default); a write
// keeps every other section and key of the file as it was, and replaces the file whole (a
// temporary file renamed over it), so a failed write leaves the old file.
#include <filesystem>
#include <string>
#include <vector>

struct SettingsValue {
    std::string section;
    std::string key;
    int value = 0;
};

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
    // A missing file or key gives the fallback; a file that cannot be read (a folder, a pipe,
    // no permission) is an IoError naming it.
    int readInt(const std::string& section, const std::string& key, int fallback) const;
    void writeInt(const std::string& section, const std::string& key, int value);  // IoError
    // Every value in one rewrite of the file. IoError.
    void write(const std::vector<SettingsValue>& values);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Directory of the running executable.
std::filesystem::path ProgramDirectory();
// The settings file both programs share: beside the program when it runs portable, in the
// user's config folder when installed (sector/locations.h).
std::filesystem::path DefaultSettingsPath();

