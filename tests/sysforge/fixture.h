#pragma once
// A swept sector to keep systems into: every cell of a flat square filled, from a fixed seed and
// the default probabilities.
#include <string>

#include "generator/generation/sweep.h"
#include "tests/generator/generation/sector_check.h"

// The systems lie at (x, y, 0) for x, y in 0..size-1, in X-major order.
inline std::string SweptSector(const testing_support::TempDir& dir, int size) {
    SweepParams p;
    p.base_name = dir.base("campaign");
    p.sector_name = "campaign";
    p.density = 100;
    p.last_cell = size - 1;
    p.sector_2d = true;
    p.seed = 11;
    p.threads = 1;
    p.settings_path = dir.path() / "none.ini";
    SilentDiagnostics quiet;
    SweepMonitor monitor;
    SweepSector(p, quiet, monitor);
    return p.base_name;
}
