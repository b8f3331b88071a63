#pragma once
// A generated sector with a few dozen races, made once per test program and copied into each
// test's own folder (tests write into it).
#include <filesystem>
#include <string>

#include "common/diagnostics.h"
#include "generator/generation/sweep.h"
#include "tests/support/temp_dir.h"
#include "tests/tharnex/fixture.h"

inline const std::filesystem::path& GeneratedSectorFolder() {
    static TempDir dir;
    static const bool made = [] {
        SweepParams p;
        p.base_name = dir.file("s");
        p.last_cell = 17;
        p.density = 40;
        p.seed = 1515;
        p.threads = 1;
        p.settings_path = dir.path() / "vandor.ini";  // absent: every weight at its default
        SilentDiagnostics diagnostics;
        SweepMonitor monitor;
        SweepSector(p, diagnostics, monitor);
        return true;
    }();
    (void)made;
    return dir.path();
}

// A copy of the generated sector in dir; returns its base name.
inline std::string CopyGeneratedSector(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(GeneratedSectorFolder())) {
        std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
    }
    return dir.file("s");
}

// Every file of a sector, for byte-for-byte comparisons.
inline std::string SectorBytes(const std::string& base) {
    std::string all;
    for (const char* e : {".sun", ".pln", ".mon", ".aln", ".col", ".con", ".emp", ".chr", ".nam", ".cmt"}) {
        all += std::string(e) + ":" + ReadText(base + e);
    }
    return all;
}
