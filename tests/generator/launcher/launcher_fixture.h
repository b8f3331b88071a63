/*
 * Gives the launcher tests an isolated place to run and a user interface that can be scripted.
 * SetUp() makes the directories and moves into them, Start() then builds a launcher on the shared
 * ui object, and programs it would launch are recorded in started instead of being run. Tests
 * queue answers in ui before clicking and read its recorded messages and chooser calls afterwards.
 */
#pragma once
// Each test runs in a fresh temporary working directory, with the program directory (and so
// vandor.ini) in a folder of its own inside it.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "common/diagnostics.h"
#include "generator/generation/sweep.h"
#include "generator/launcher/launcher_window.h"
#include "sector/record_file.h"
#include "sector/records.h"
#include "ui/ui_services.h"

namespace fs = std::filesystem;

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vandor-gui-XXXXXX").string();
        // mkdtemp() writes the unique name over the X characters in place, so it needs the
        // string's own buffer, and root may be taken from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        programDir = root / "prog";
        fs::create_directory(programDir);
        previous = fs::current_path();
        fs::current_path(root);
    }
    void TearDown() override {
        // Leaves the directory before deleting it. The error code overload keeps a failed clean-up
        // from throwing.
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::unique_ptr<LauncherWindow> Start() {
        // The callback captures this, so a launcher must not be used after its fixture is gone.
        LauncherEnvironment env{programDir, [this](const QString& program, const QString& dir) {
                                    started.push_back({program, dir});
                                }};
        return std::make_unique<LauncherWindow>(ui, env);
    }

    fs::path settingsPath() const { return programDir / "vandor.ini"; }
    QString Path(const std::string& name) const { return QString::fromStdString((root / name).string()); }

    // A small generated sector at root/name, density 100.
    std::string MakeSector(const std::string& name, int size) {
        SweepParams p;
        p.base_name = (root / name).string();
        p.sector_name = name;
        p.density = 100;
        // Cells count from 0, so a size of 3 ends at cell 2. As the sector is flat and full, it
        // holds size * size systems: 9 for 3 and 4 for 2.
        p.last_cell = size - 1;
        p.sector_2d = true;
        p.seed = 7;
        p.settings_path = settingsPath();
        SilentDiagnostics quiet;
        SweepMonitor monitor;
        SweepSector(p, quiet, monitor);
        return p.base_name;
    }

    struct Started {
        QString program, directory;
    };
    fs::path root, programDir, previous;
    ScriptedUiServices ui;
    std::vector<Started> started;
};

// Searches nested children too. A missing widget is recorded as a failure and null is returned,
// because an ASSERT cannot be used in a function that returns a value.
template <typename W>
W* Find(QObject* parent, const char* name) {
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}
