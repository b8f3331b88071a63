/*
 * Collects facts about the surroundings of the process, turns them into a set of paths and sets
 * those paths up on disk. ChooseLocations works from the facts alone and touches neither the
 * environment nor the disk; CurrentLocationFacts does the looking. ProgramLocations keeps the
 * first result, so later changes to the environment do not alter it. PrepareLocations may change
 * the current directory, so a relative path can mean something else after it.
 */
#include "sector/locations.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "common/version.h"
#include "sector/settings.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kProduct = "quillon";

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// XDG: a relative value is invalid and is ignored.
fs::path XdgDir(const std::string& value, const std::string& home, const char* fallback) {
    // With XDG_CONFIG_HOME unset and HOME at /home/u, ".config" gives /home/u/.config; with HOME
    // empty as well it gives /.config.
    if (!value.empty() && fs::path(value).is_absolute()) return value;
    return fs::path(home.empty() ? "/" : home) / fallback;
}
}  // namespace

LocationFacts CurrentLocationFacts() {
    LocationFacts f;
    f.programDir = ProgramDirectory();
    // Creating a file in a folder takes search permission as well as write permission, so both are
    // asked for.
    f.programDirWritable = ::access(f.programDir.c_str(), W_OK | X_OK) == 0;
    f.sharedDataDir = (f.programDir / std::string(kProgramToDataDir)).lexically_normal();
    std::error_code ec;
    f.sharedDataDirExists = fs::is_directory(f.sharedDataDir, ec);
    f.home = Env("HOME");
    f.xdgConfigHome = Env("XDG_CONFIG_HOME");
    f.xdgDataHome = Env("XDG_DATA_HOME");
    return f;
}

Locations ChooseLocations(const LocationFacts& f) {
    Locations l;
    // An installed tree is installed even for a user who may write into it (root, a home prefix).
    if (f.programDirWritable && !f.sharedDataDirExists) {
        l.mode = LocationMode::Portable;
        l.settingsFile = f.programDir / "vandor.ini";
        return l;
    }
    l.mode = LocationMode::Installed;
    l.settingsFile = XdgDir(f.xdgConfigHome, f.home, ".config") / kProduct / "vandor.ini";
    l.settingsSeed = f.sharedDataDir / "vandor.ini";
    l.workingDir = XdgDir(f.xdgDataHome, f.home, ".local/share") / kProduct;
    if (f.sharedDataDirExists) l.picturesDir = f.sharedDataDir / "pictures";
    return l;
}

const Locations& ProgramLocations() {
    static const Locations locations = ChooseLocations(CurrentLocationFacts());
    return locations;
}

void PrepareLocations(const Locations& l) {
    if (l.mode != LocationMode::Installed) return;
    std::error_code ec;
    fs::create_directories(l.settingsFile.parent_path(), ec);
    // The seed is copied only while no settings file exists, so the user's own edits survive later
    // starts.
    if (!fs::exists(l.settingsFile, ec) && fs::is_regular_file(l.settingsSeed, ec)) {
        fs::copy_file(l.settingsSeed, l.settingsFile, ec);
    }
    fs::create_directories(l.workingDir, ec);
    fs::current_path(l.workingDir, ec);
}
