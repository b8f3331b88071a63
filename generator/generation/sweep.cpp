#include "generator/generation/sweep.h"

#include <optional>
#include <stdexcept>

#include "common/checked.h"
#include "generator/generation/pipeline.h"
#include "generator/life/race.h"
#include "generator/physics/stars.h"
#include "sector/sector_files.h"
#include "sector/settings.h"

namespace {

// Brackets the monitor so end() runs on every way out.
class MonitorScope {
public:
    MonitorScope(SweepMonitor& monitor, int64_t total) : monitor_(monitor) { monitor_.begin(total); }
    ~MonitorScope() { monitor_.end(); }
    MonitorScope(const MonitorScope&) = delete;
    MonitorScope& operator=(const MonitorScope&) = delete;

private:
    SweepMonitor& monitor_;
};

// The sector files open lazily at the first occupied cell, so a "New file" sweep that finds
// no system leaves an existing sector untouched.
class LazySector {
public:
    LazySector(const SweepParams& params, const std::string& sectorName)
        : params_(params), sectorName_(sectorName) {}

    SectorAppender& files() {
        if (!files_) {
            if (params_.new_file) {
                StartSector(params_.base_name, sectorName_);
            } else {
                EnsureSectorForAppend(params_.base_name, sectorName_);
            }
            files_.emplace(params_.base_name);
        }
        return *files_;
    }

    void close() {
        if (files_) files_->close();
    }

private:
    const SweepParams& params_;
    const std::string& sectorName_;
    std::optional<SectorAppender> files_;
};

std::filesystem::path SettingsPathOf(const SweepParams& params) {
    return params.settings_path.empty() ? DefaultSettingsPath() : params.settings_path;
}

}  // namespace

int32_t ClampCoordinate(int32_t value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

SweepResult SweepSector(const SweepParams& params, Diagnostics& diagnostics, SweepMonitor& monitor) {
    RandomDice dice(params.seed ? *params.seed : RandomDice::ClockSeed());
    return SweepSector(params, dice, diagnostics, monitor);
}

SweepResult SweepSector(const SweepParams& params, Dice& dice, Diagnostics& diagnostics, SweepMonitor& monitor) {
    if (params.last_cell < 0 || params.last_cell >= kMaxSectorSize) {
        throw std::invalid_argument("sector size must be 1.." + std::to_string(kMaxSectorSize));
    }
    const std::string sectorName = params.sector_name.substr(0, kSectorNameLength);
    const int32_t x0 = ClampCoordinate(params.origin_x, -kMaxOriginCoordinate, kMaxOriginCoordinate);
    const int32_t y0 = ClampCoordinate(params.origin_y, -kMaxOriginCoordinate, kMaxOriginCoordinate);
    const int32_t z0 = ClampCoordinate(params.origin_z, -kMaxOriginCoordinate, kMaxOriginCoordinate);
    const int density = ClampCoordinate(params.density, 0, 100);

    const int32_t size = params.last_cell + 1;
    const int32_t layers = params.sector_2d ? 1 : size;
    const int64_t total = int64_t{size} * size * layers;

    MonitorScope scope(monitor, total);

    // Read once per sweep, so edits to the settings take effect at the next one.
    const SettingsFile settings(SettingsPathOf(params));
    const StellarThresholds stellar = LoadStellarProbabilities(settings);
    const AlienProbabilities aliens = LoadAlienProbabilities(settings);

    const GenerationContext ctx{dice, diagnostics, stellar, aliens, params.gaia, params.tot_al_disable,
                                params.max_spatial_age};
    LazySector sector(params, sectorName);
    SweepResult result;

    for (int32_t i = 0; i < size && !result.cancelled; ++i) {
        for (int32_t j = 0; j < size && !result.cancelled; ++j) {
            for (int32_t k = 0; k < layers; ++k) {
                ++result.cells;
                const uint32_t r = dice.uniform(100);
                if (static_cast<int>(r) <= density) {
                    const SystemCounts counts =
                        GenerateSystem(sector.files(), ctx, checked_cast<int16_t>(x0 + i),
                                       checked_cast<int16_t>(y0 + j), checked_cast<int16_t>(z0 + k));
                    ++result.systems;
                    result.planets += counts.planets;
                    result.moons += counts.moons;
                    result.races += counts.races;
                }
                monitor.cellDone(result.cells, result);
                if (monitor.cancelRequested()) {
                    result.cancelled = true;
                    break;
                }
            }
        }
    }
    sector.close();
    return result;
}
