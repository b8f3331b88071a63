#pragma once
// Where the programs keep their settings, sectors, logs and pictures.
//
// Portable: the program's folder is writable and holds no installed layout. vandor.ini lies
// beside the program and "data" and "log" are relative to the current directory.
// Installed: the program's folder is read-only or sits in an installed tree (its shared data
// folder exists). vandor.ini lies in the user's XDG config folder and "data" and "log" in the
// user's XDG data folder, which becomes the current directory; pictures come from the shared
// data folder.
#include <filesystem>
#include <string>

enum class LocationMode { Portable, Installed };

// What the choice depends on, gathered once so the choice itself can be tested.
struct LocationFacts {
    std::filesystem::path programDir;
    bool programDirWritable = false;
    std::filesystem::path sharedDataDir;  // e.g. PREFIX/share/quillon; may not exist
    bool sharedDataDirExists = false;
    std::string home;           // $HOME
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME, empty when unset
    std::string xdgDataHome;    // $XDG_DATA_HOME, empty when unset
};

struct Locations {
    LocationMode mode = LocationMode::Portable;
    std::filesystem::path settingsFile;   // vandor.ini
    std::filesystem::path settingsSeed;   // copied to settingsFile on first start when it exists
    // The folder holding "data" and "log"; empty in portable mode (the current directory).
    std::filesystem::path workingDir;
    std::filesystem::path picturesDir;    // empty: the program's own search (current dir first)

    std::filesystem::path dataDir() const { return workingDir / "data"; }
    std::filesystem::path logDir() const { return workingDir / "log"; }
};

LocationFacts CurrentLocationFacts();
Locations ChooseLocations(const LocationFacts& facts);
// The choice for this process (computed once).
const Locations& ProgramLocations();

// Installed mode only: makes the settings and working folders, seeds the settings file and
// enters the working folder. Failures are left for the first use to report.
void PrepareLocations(const Locations& locations);
