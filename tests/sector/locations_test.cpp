/*
 * Checks where the program keeps its settings and data, and how a settings file is saved.
 * ChooseLocations turns a set of facts into paths, so the first test runs it over a table of
 * cases; PrepareLocations then acts on such paths, and the second test calls it twice to tell a
 * first start from a later one. The remaining tests save settings normally, under a file size
 * limit and in a folder that takes no new files. Working directory, signal handling and size limit
 * belong to the whole process, so the tests put them back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "common/errors.h"
#include "sector/locations.h"
#include "sector/settings.h"
#include "tests/support/temp_dir.h"

namespace {
// Gives an empty string for a file that cannot be opened as well as for an empty one.
std::string Contents(const std::filesystem::path& path) {
    std::stringstream all;
    all << std::ifstream(path).rdbuf();
    return all.str();
}
}  // namespace

TEST(Locations, PortableOnlyInAWritableFolderOutsideAnInstalledTree) {
    struct Case {
        const char* what;
        bool writable;
        bool sharedData;
        std::string xdgConfig, xdgData;
        LocationMode mode;
        std::filesystem::path settings, working, pictures;
    };
    // Portable needs both a writable program folder and no shared data folder; the third case is
    // writable and still counts as installed. Pictures are expected just where the shared folder
    // exists.
    const Case cases[] = {
        {"own writable folder", true, false, "", "", LocationMode::Portable, "/opt/q/bin/vandor.ini", "", ""},
        {"read-only folder, no XDG variables", false, false, "", "", LocationMode::Installed,
         "/home/gm/.config/quillon/vandor.ini", "/home/gm/.local/share/quillon", ""},
        {"installed tree the user may write (root, home prefix)", true, true, "/x/cfg", "/x/data",
         LocationMode::Installed, "/x/cfg/quillon/vandor.ini", "/x/data/quillon", "/opt/q/share/quillon/pictures"},
        {"relative XDG values are ignored", false, true, "cfg", "data", LocationMode::Installed,
         "/home/gm/.config/quillon/vandor.ini", "/home/gm/.local/share/quillon", "/opt/q/share/quillon/pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocationFacts f;
        f.programDir = "/opt/q/bin";
        f.programDirWritable = c.writable;
        f.sharedDataDir = "/opt/q/share/quillon";
        f.sharedDataDirExists = c.sharedData;
        f.home = "/home/gm";
        f.xdgConfigHome = c.xdgConfig;
        f.xdgDataHome = c.xdgData;
        const Locations l = ChooseLocations(f);
        EXPECT_EQ(l.mode, c.mode);
        EXPECT_EQ(l.settingsFile, c.settings);
        EXPECT_EQ(l.workingDir, c.working);
        EXPECT_EQ(l.picturesDir, c.pictures);
        // In the portable case the working folder is empty, so this is the relative path "data",
        // resolved against the current directory.
        EXPECT_EQ(l.dataDir(), c.working / "data");
        EXPECT_EQ(l.logDir(), c.working / "log");
    }
}

TEST(Locations, InstalledStartSeedsTheSettingsOnceAndEntersTheDataFolder) {
    TempDir dir;
    // PrepareLocations changes the current directory, which would otherwise stay changed for later
    // tests.
    const auto before = std::filesystem::current_path();
    Locations l;
    l.mode = LocationMode::Installed;
    // Neither "config" nor "share" exists yet, so the folders have to be created on the way.
    l.settingsFile = dir.path() / "config" / "quillon" / "vandor.ini";
    l.settingsSeed = dir.path() / "seed.ini";
    l.workingDir = dir.path() / "share" / "quillon";
    std::ofstream(l.settingsSeed) << "[Stellar Probabilities]\nG_V=400\n";

    PrepareLocations(l);
    EXPECT_EQ(std::filesystem::current_path(), l.workingDir);
    EXPECT_EQ(SettingsFile(l.settingsFile).readInt("Stellar Probabilities", "G_V", 0), 400);
    // The user's own settings are never replaced by the seed.
    SettingsFile(l.settingsFile).writeInt("Stellar Probabilities", "G_V", 250);
    // The seed still says 400, so reading 250 afterwards proves that it was not copied again.
    PrepareLocations(l);
    EXPECT_EQ(SettingsFile(l.settingsFile).readInt("Stellar Probabilities", "G_V", 0), 250);
    std::filesystem::current_path(before);
}

TEST(Settings, OneSaveRewritesTheFileWholeAndKeepsItsPermissions) {
    TempDir dir;
    const auto path = dir.path() / "vandor.ini";
    std::ofstream(path) << "[Other]\nKeep=me\n";
    // A mode a newly created file would hardly get by itself, so a replacement file that lost the
    // old permissions shows up.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    SettingsFile ini(path);
    ini.write({{"Settings", "Height", 324}, {"Settings", "Width", 513}, {"Settings", "Left", 349}});
    EXPECT_EQ(ini.readInt("Settings", "Width", 0), 513);
    EXPECT_NE(Contents(path).find("Keep=me"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Settings, AFailedSaveLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const auto path = dir.path() / "vandor.ini";
    // These 20 bytes fit under the limit of 32 set below; with two more sections and three keys
    // the new text does not.
    const std::string old = "[Settings]\nHeight=1\n";
    std::ofstream(path) << old;
    SettingsFile ini(path);

    // A file size limit makes the write itself fail, for root too.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. When it is ignored, the write returns an error that
    // can become an IoError.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers just the soft limit, since an unprivileged process could not raise the hard one
    // again.
    small.rlim_cur = 32;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(ini.write({{"Stellar Probabilities", "Pheno", 1}, {"Stellar Probabilities", "Misc", 5},
                            {"Alien Probabilities", "Human", 20}}),
                 IoError);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(Contents(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // A folder that cannot take the temporary file.
    if (geteuid() != 0) {
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0500));
        EXPECT_THROW(ini.writeInt("Settings", "Height", 2), IoError);
        // Write permission must return before entries in the folder can be removed.
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0700));
        EXPECT_EQ(Contents(path), old);
    }
}
