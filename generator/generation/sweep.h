#pragma once
// The sweep over the cells of a sector: one density test per cell, one system per occupied
// cell, progress and a cancel check after every cell. GUI-free; the dialog and the command
// line drive it through a SweepMonitor.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/diagnostics.h"
#include "common/dice.h"

constexpr int kMaxSectorSize = 200;        // cells along an edge
constexpr int kMaxOriginCoordinate = 9989;  // parsecs, either sign
constexpr size_t kSectorNameLength = 50;

struct SweepParams {
    bool new_file = true;          // start the sector afresh at the first system
    bool replace = true;           // a new sector may replace one that is there (else SectorAlreadyExists)
    bool gaia = false;
    int32_t origin_x = 0;          // parsecs; clamped to -9989..9989
    int32_t origin_y = 0;
    int32_t origin_z = 0;
    int density = 8;               // 0..100; above 100 counts as 100, below 0 as 0
    std::string base_name = "starlog";  // path of the sector files without extension
    int32_t last_cell = 24;        // size - 1, 0..199
    bool tot_al_disable = false;
    std::string sector_name = "starlog";  // Windows-1252, cut to 50 characters
    uint8_t max_spatial_age = 50;

    bool sector_2d = false;        // one Z layer instead of a cube
    std::optional<uint64_t> seed;  // fixed seed; the clock otherwise
    int threads = 0;               // systems generated side by side; 0: one per processor
    bool names = false;            // name every system, planet, moon and race
    std::filesystem::path settings_path;  // vandor.ini; empty: beside the program
};

struct SweepResult {
    int64_t systems = 0;
    int64_t planets = 0;  // planets and belts
    int64_t moons = 0;    // moons and rings
    int64_t races = 0;
    int64_t cells = 0;    // cells visited
    bool cancelled = false;
};

// What the sweep tells its caller and asks it. begin() and end() bracket the sweep (end() also
// after an error); cellDone() and cancelRequested() come after every cell.
class SweepMonitor {
public:
    virtual ~SweepMonitor() = default;
    virtual void begin(int64_t /*totalCells*/) {}
    virtual void cellDone(int64_t /*cellsDone*/, const SweepResult& /*soFar*/) {}
    virtual bool cancelRequested() { return false; }
    virtual void end() {}
};

// Runs the sweep with dice seeded from params.seed or the clock: one stream decides which cells
// are occupied, and every occupied cell's system has dice of its own, seeded from the sweep's
// seed and the cell. Systems are generated on params.threads threads and written in cell
// order, so the files depend on the seed alone. Monitor and diagnostics are called on the
// caller's thread only, messages in cell order.
// With params.names every record is named from the seed and the cell, never from the dice, so
// only the name fields differ from the same sweep without names; system and race names are
// unique in the sector (names already in a sector appended to included).
// Loads both probability tables from the settings file first: a weight that breaks their range
// throws RangeError before any file is touched. IoError and RangeError from generation
// propagate once every system before the failing cell is written; every system on disk is
// whole. std::invalid_argument for a last_cell outside 0..199.
SweepResult SweepSector(const SweepParams& params, Diagnostics& diagnostics, SweepMonitor& monitor);

// The same on one thread with the caller's dice for everything (params.threads is ignored,
// params.seed only seeds the names): for scripted tests.
SweepResult SweepSector(const SweepParams& params, Dice& dice, Diagnostics& diagnostics, SweepMonitor& monitor);

// Seed of the dice of the system in cell number cell (0-based, in visiting order).
uint64_t CellSeed(uint64_t sweepSeed, int64_t cell);

// value clamped to low..high.
int32_t ClampCoordinate(int32_t value, int32_t low, int32_t high);
