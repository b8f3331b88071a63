#include "generator/generation/sweep.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "common/checked.h"
#include "common/errors.h"
#include "common/ordered_map.h"
#include "generator/generation/pipeline.h"
#include "generator/life/race.h"
#include "generator/physics/stars.h"
#include "names/name_unnamed.h"
#include "names/system_names.h"
#include "sector/sector_writer.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "sector/settings.h"

namespace {

// Occupied cells one worker takes at a time: large enough that handing batches over costs
// little and the files get large blocks, small enough to keep memory flat and cancel prompt.
constexpr size_t kBatchSystems = 256;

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

// Every file of the set must be creatable or writable before the first one is re-created, so a
// sector is never left half emptied by a file that cannot be replaced. An append says so in its
// message: the user asked to add to a sector, not to create one.
void CheckSectorWritable(const std::string& base, bool append) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(base).parent_path();
    if (dir.empty()) dir = ".";
    const char* inDir = append ? "append to the sector in" : "create the sector in";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw IoError(inDir, dir.string(), ENOENT);
    if (::access(dir.c_str(), W_OK | X_OK) != 0) throw IoError(inDir, dir.string(), errno);
    const char* onFile = append ? "append to the sector" : "write";
    for (const char* e : {ext::Sun, ext::Pln, ext::Mon, ext::Aln, ext::Nam, ext::Col, ext::Con, ext::Emp, ext::Cmt}) {
        const std::string path = SectorPath(base, e);
        const fs::file_status st = fs::status(path, ec);
        if (!fs::exists(st)) continue;
        if (!fs::is_regular_file(st)) throw IoError(onFile, path, "not a regular file");
        if (::access(path.c_str(), R_OK | W_OK) != 0) throw IoError(onFile, path, errno);
    }
}

// The sector files open lazily at the first occupied cell, so a "New file" sweep that finds
// no system leaves an existing sector untouched.
class LazySector {
public:
    LazySector(const SweepParams& params, const std::string& sectorName)
        : params_(params), sectorName_(sectorName) {}

    SectorAppender& files() {
        if (!writer_) {
            CheckSectorWritable(params_.base_name, !params_.new_file);
            const SectorStart start = !params_.new_file     ? SectorStart::Append
                                      : params_.replace ? SectorStart::Replace
                                                        : SectorStart::New;
            writer_.emplace(params_.base_name, sectorName_, start);
        }
        return writer_->files();
    }

    // After each system written: a new sector takes its name with its first one.
    void committed() { writer_->committed(); }

    void close() {
        if (writer_) writer_->close();
    }

private:
    const SweepParams& params_;
    const std::string& sectorName_;
    std::optional<SectorWriter> writer_;
};

// What every sweep works out from its parameters before the first cell.
struct Block {
    int32_t x0, y0, z0;
    int density;
    int32_t size, layers;
    int64_t total;
    std::string sectorName;
};

Block BlockOf(const SweepParams& params) {
    if (params.last_cell < 0 || params.last_cell >= kMaxSectorSize) {
        throw std::invalid_argument("sector size must be 1.." + std::to_string(kMaxSectorSize));
    }
    Block b;
    b.sectorName = params.sector_name.substr(0, kSectorNameLength);
    b.x0 = ClampCoordinate(params.origin_x, -kMaxOriginCoordinate, kMaxOriginCoordinate);
    b.y0 = ClampCoordinate(params.origin_y, -kMaxOriginCoordinate, kMaxOriginCoordinate);
    b.z0 = ClampCoordinate(params.origin_z, -kMaxOriginCoordinate, kMaxOriginCoordinate);
    b.density = ClampCoordinate(params.density, 0, 100);
    b.size = params.last_cell + 1;
    b.layers = params.sector_2d ? 1 : b.size;
    b.total = int64_t{b.size} * b.size * b.layers;
    return b;
}

struct Tables {
    StellarThresholds stellar;
    AlienProbabilities aliens;
};

// Read once per sweep, so edits to the settings take effect at the next one.
Tables LoadTables(const SweepParams& params) {
    const SettingsFile settings(params.settings_path.empty() ? DefaultSettingsPath() : params.settings_path);
    Tables t;
    t.stellar = LoadStellarProbabilities(settings);
    t.aliens = LoadAlienProbabilities(settings);
    return t;
}

// Visits every cell in X-major order, drawing its occupancy from dice; calls occupied(cell
// number, x, y, z) for the occupied ones and the monitor after every cell.
template <typename Occupied>
void VisitCells(const Block& b, Dice& dice, SweepMonitor& monitor, SweepResult& result, Occupied&& occupied) {
    for (int32_t i = 0; i < b.size; ++i) {
        for (int32_t j = 0; j < b.size; ++j) {
            for (int32_t k = 0; k < b.layers; ++k) {
                const int64_t cell = result.cells++;
                const uint32_t r = dice.uniform(100);
                if (static_cast<int>(r) <= b.density) {
                    occupied(cell, checked_cast<int16_t>(b.x0 + i), checked_cast<int16_t>(b.y0 + j),
                             checked_cast<int16_t>(b.z0 + k));
                }
                monitor.cellDone(result.cells, result);
                if (monitor.cancelRequested()) {
                    result.cancelled = true;
                    return;
                }
            }
        }
    }
}

void Count(SweepResult& result, const SystemCounts& counts) {
    ++result.systems;
    result.planets += counts.planets;
    result.moons += counts.moons;
    result.races += counts.races;
}

// Naming draws from its own stream of the sweep's seed, never from the generation dice: a
// sector named or not has the same systems.
names::NamingKey NamingKeyOf(uint64_t seed, int64_t cell) { return {seed, static_cast<uint64_t>(cell)}; }

names::SystemRecords RecordsOf(SystemUnit& unit) { return {unit.system, unit.planets, unit.moons, unit.aliens}; }

void NameUnit(SystemUnit& unit, const names::NamingKey& key) {
    names::SystemRecords records = RecordsOf(unit);
    names::NameSystem(records, key);
}

void ClaimUnitNames(SystemUnit& unit, const names::NamingKey& key, names::UsedNames& used) {
    names::SystemRecords records = RecordsOf(unit);
    names::ClaimNames(records, key, used);
}

// A run of occupied cells whose systems one worker generates and encodes, into one block of
// bytes per file, so the caller's thread only hands finished blocks to the files.
struct Batch {
    struct Cell {
        int64_t cell = 0;
        int16_t x = 0, y = 0, z = 0;
    };
    std::vector<Cell> cells;
    // What the worker made of them, up to the first failure:
    std::vector<SystemCounts> counts;  // one per system generated
    std::vector<SystemUnit> units;     // with names only: kept until their names are claimed
    std::vector<uint8_t> sun, pln, mon, aln;
    SystemCounts total;  // records in the blocks
    LinkShift place;     // the files' ends before the batch's first system
    RecordingDiagnostics messages;
    std::exception_ptr error;  // of the system after the last generated one

    void clear() {
        counts.clear();
        total = {};
        messages.messages.clear();
        error = nullptr;
    }
};

// Where system i of a batch lies in its blocks, and the file ends its links count from.
EncodedUnit UnitAt(Batch& b, const SystemCounts& before, size_t i, const LinkShift& at) {
    EncodedUnit e;
    e.at = at;
    e.counts = b.counts[i];
    e.sun = b.sun.data() + i * SystemRecord::kSize;
    e.pln = b.pln.data() + static_cast<size_t>(before.planets) * PlanetRecord::kSize;
    e.mon = b.mon.data() + static_cast<size_t>(before.moons) * MoonRecord::kSize;
    e.aln = b.aln.data() + static_cast<size_t>(before.races) * AlienRecord::kSize;
    return e;
}

void Grow(std::vector<uint8_t>& block, int64_t records, size_t size) {
    const size_t need = static_cast<size_t>(records) * size;
    if (block.size() < need) block.resize(std::max(need, block.size() * 2));
}

void Add(SystemCounts& to, const SystemCounts& c) {
    to.planets += c.planets;
    to.moons += c.moons;
    to.races += c.races;
}

LinkShift After(LinkShift at, const SystemCounts& c) {
    at.systems += 1;
    at.planets += c.planets;
    at.moons += c.moons;
    at.aliens += c.races;
    return at;
}

// Generates the systems of batches of occupied cells on worker threads, each worker a whole
// batch at a time, while the caller's thread gathers the next batches and writes the finished
// ones, always in cell order. A worker encodes each system while its records are still in the
// cache, with links counted from the start of the files; the in-order step, which knows where
// the batch lands, moves them there. With names it claims them first, in cell order, and
// encodes again the few systems a claim may have renamed.
class BatchGenerator {
public:
    BatchGenerator(const Tables& tables, const SweepParams& params, uint64_t seed, int threads)
        : tables_(tables), params_(params), seed_(seed),
          map_(threads, static_cast<size_t>(2 * threads + 2), [this](Batch& b) { generate(b); },
               [this](Batch& b) { place(b); }) {
        if (params.names && !params.new_file) names::AddSectorNames(params.base_name, used_);
    }

    void add(int64_t cell, int16_t x, int16_t y, int16_t z) {
        Batch& b = map_.next();
        b.cells.push_back({cell, x, y, z});
    }
    bool full() { return map_.next().cells.size() >= kBatchSystems; }

    // Hands the gathered batch to the workers and writes those they have finished.
    void pass(LazySector& sector, Diagnostics& diagnostics, SweepResult& result) {
        if (map_.next().cells.empty()) return;
        // The files open before the first system is placed, so its place in them is known.
        if (!opened_) {
            ends_ = EndsOf(sector.files());
            opened_ = true;
        }
        map_.push([&](Batch& b) { write(b, sector, diagnostics, result); });
    }

    // Writes everything still in hand. The first failure is rethrown once every system before
    // it is written.
    void finish(LazySector& sector, Diagnostics& diagnostics, SweepResult& result) {
        pass(sector, diagnostics, result);
        map_.finish([&](Batch& b) { write(b, sector, diagnostics, result); });
    }

private:
    void generate(Batch& b) {
        b.clear();
        if (params_.names && b.units.size() < b.cells.size()) b.units.resize(b.cells.size());
        for (size_t i = 0; i < b.cells.size(); ++i) {
            const Batch::Cell& c = b.cells[i];
            try {
                RandomDice dice(CellSeed(seed_, c.cell));
                const GenerationContext ctx{dice, b.messages, tables_.stellar, tables_.aliens, params_.gaia,
                                            params_.tot_al_disable, params_.max_spatial_age};
                SystemUnit& unit = params_.names ? b.units[i] : scratch();
                GenerateSystem(unit, ctx, c.x, c.y, c.z);
                const SystemCounts counts = CountsOf(unit);
                b.counts.push_back(counts);
                if (params_.names) NameUnit(unit, NamingKeyOf(seed_, c.cell));
                encode(b, i, unit, LinkShift{});
                Add(b.total, counts);
            } catch (...) {
                b.counts.resize(i);
                b.error = std::current_exception();
                return;
            }
        }
    }

    // Encodes system i of the batch into its blocks, the blocks so far holding the systems before it.
    void encode(Batch& b, size_t i, const SystemUnit& unit, const LinkShift& at) {
        const SystemCounts& c = b.counts[i];
        Grow(b.sun, static_cast<int64_t>(i + 1), SystemRecord::kSize);
        Grow(b.pln, b.total.planets + c.planets, PlanetRecord::kSize);
        Grow(b.mon, b.total.moons + c.moons, MoonRecord::kSize);
        Grow(b.aln, b.total.races + c.races, AlienRecord::kSize);
        EncodeUnit(unit, UnitAt(b, b.total, i, at));
    }

    // The in-order step: the batch's place in the files, and the links moved there (or, with
    // names, the names claimed and the records encoded there), up to the first failure.
    void place(Batch& b) {
        b.place = ends_;
        LinkShift at = ends_;
        SystemCounts before;
        const size_t n = b.counts.size();
        for (size_t i = 0; i < n; ++i) {
            try {
                EncodedUnit e = UnitAt(b, before, i, LinkShift{});
                if (params_.names && Claim(b.units[i], b.cells[i].cell)) {
                    e.at = at;
                    EncodeUnit(b.units[i], e);
                } else {
                    MoveEncoded(e, at);
                }
            } catch (...) {
                b.counts.resize(i);
                b.total = before;
                b.error = std::current_exception();
                break;
            }
            Add(before, b.counts[i]);
            at = After(at, b.counts[i]);
        }
        ends_ = at;
    }

    // Claims a system's names in cell order, so which of two equal names is drawn again does not
    // depend on threads. True when that may have renamed it: a system without races whose name
    // is free keeps its names (most systems; their records are encoded already).
    bool Claim(SystemUnit& unit, int64_t cell) {
        const bool kept = unit.aliens.empty() && !used_.contains(unit.system.name);
        ClaimUnitNames(unit, NamingKeyOf(seed_, cell), used_);
        return !kept;
    }

    // Hands a finished batch to the files as one whole run of systems.
    void write(Batch& b, LazySector& sector, Diagnostics& diagnostics, SweepResult& result) {
        for (const auto& [caption, text] : b.messages.messages) diagnostics.message(caption, text);
        b.cells.clear();
        const int64_t systems = static_cast<int64_t>(b.counts.size());
        if (systems > 0) {
            SectorAppender& files = sector.files();
            const LinkShift ends = EndsOf(files);
            if (b.place.systems != ends.systems || b.place.planets != ends.planets || b.place.moons != ends.moons ||
                b.place.aliens != ends.aliens)
                throw std::logic_error("a batch was placed for other file ends");
            files.begin();
            try {
                files.pln.appendEncoded(b.pln.data(), static_cast<size_t>(b.total.planets));
                files.mon.appendEncoded(b.mon.data(), static_cast<size_t>(b.total.moons));
                files.aln.appendEncoded(b.aln.data(), static_cast<size_t>(b.total.races));
                files.sun.appendEncoded(b.sun.data(), static_cast<size_t>(systems));
                files.commit();
            } catch (...) {
                files.rollback();
                throw;
            }
            result.systems += systems;
            result.planets += b.total.planets;
            result.moons += b.total.moons;
            result.races += b.total.races;
            sector.committed();
        }
        if (b.error) std::rethrow_exception(std::exchange(b.error, nullptr));
    }

    // Each worker's own unit to generate into when the records need not be kept.
    static SystemUnit& scratch() {
        thread_local SystemUnit unit;
        return unit;
    }

    const Tables& tables_;
    const SweepParams& params_;
    uint64_t seed_;
    names::UsedNames used_;  // the in-order step's only
    LinkShift ends_;         // where the next batch placed lands in the files (the in-order step's)
    bool opened_ = false;
    OrderedMap<Batch> map_;  // last: its workers go before anything they use
};

int ThreadsFor(const SweepParams& params) {
    // More threads than processors only take turns.
    const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int n = params.threads > 0 ? params.threads : processors;
    return std::clamp(n, 1, processors);
}

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

int32_t ClampCoordinate(int32_t value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

uint64_t CellSeed(uint64_t sweepSeed, int64_t cell) {
    return Mix(sweepSeed ^ Mix(static_cast<uint64_t>(cell) + 0x9e3779b97f4a7c15ull));
}

SweepResult SweepSector(const SweepParams& params, Diagnostics& diagnostics, SweepMonitor& monitor) {
    const Block block = BlockOf(params);
    MonitorScope scope(monitor, block.total);
    const Tables tables = LoadTables(params);

    const uint64_t seed = params.seed ? *params.seed : RandomDice::ClockSeed();
    RandomDice cells(seed);
    LazySector sector(params, block.sectorName);
    BatchGenerator batch(tables, params, seed, ThreadsFor(params));
    SweepResult result;

    VisitCells(block, cells, monitor, result, [&](int64_t cell, int16_t x, int16_t y, int16_t z) {
        batch.add(cell, x, y, z);
        if (batch.full()) batch.pass(sector, diagnostics, result);
    });
    // Also after a cancel: every occupied cell visited gets its system.
    batch.finish(sector, diagnostics, result);
    sector.close();
    return result;
}

SweepResult SweepSector(const SweepParams& params, Dice& dice, Diagnostics& diagnostics, SweepMonitor& monitor) {
    const Block block = BlockOf(params);
    MonitorScope scope(monitor, block.total);
    const Tables tables = LoadTables(params);

    const GenerationContext ctx{dice, diagnostics, tables.stellar, tables.aliens, params.gaia, params.tot_al_disable,
                                params.max_spatial_age};
    LazySector sector(params, block.sectorName);
    SweepResult result;
    SystemUnit unit;
    names::UsedNames used;
    if (params.names && !params.new_file) names::AddSectorNames(params.base_name, used);
    const uint64_t namingSeed = params.seed.value_or(0);
    VisitCells(block, dice, monitor, result, [&](int64_t cell, int16_t x, int16_t y, int16_t z) {
        GenerateSystem(unit, ctx, x, y, z);
        if (params.names) {
            NameUnit(unit, NamingKeyOf(namingSeed, cell));
            ClaimUnitNames(unit, NamingKeyOf(namingSeed, cell), used);
        }
        Count(result, AppendSystem(sector.files(), unit));
        sector.committed();
    });
    sector.close();
    return result;
}
