#include "generator/generation/sweep.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "common/checked.h"
#include "common/errors.h"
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

// Occupied cells gathered before their systems are generated side by side: large enough to
// keep the threads busy, small enough to keep memory flat, cancel prompt and a system's
// records still in the cache when the workers encode them.
constexpr size_t kBatchSystems = 128;
constexpr int kMaxThreads = 16;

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

// A system waiting for, or done with, generation on a worker.
struct PendingSystem {
    int64_t cell = 0;
    int16_t x = 0, y = 0, z = 0;
    SystemUnit unit;             // with names only: the writer encodes it once the names are claimed
    std::vector<uint8_t> bytes;  // the records as the worker encoded them, kept between batches
    EncodedUnit encoded;         // those bytes, links moved to place once it is known
    LinkShift place;             // the files' ends when the system is appended
    RecordingDiagnostics messages;
    std::exception_ptr error;
};

// Generates the systems of batches of occupied cells on worker threads while the caller's
// thread gathers the next batches and writes the finished ones, always in cell order. The
// workers are started once; a few batches wait in line for them, so they go from one batch to
// the next without waiting for the caller's thread to wake.
class BatchGenerator {
public:
    BatchGenerator(const Tables& tables, const SweepParams& params, uint64_t seed, int threads)
        : tables_(tables), params_(params), seed_(seed), threads_(threads) {
        if (params.names && !params.new_file) names::AddSectorNames(params.base_name, used_);
    }
    ~BatchGenerator() {
        {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [&] { return finished_ == submitted_; });
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }
    BatchGenerator(const BatchGenerator&) = delete;
    BatchGenerator& operator=(const BatchGenerator&) = delete;

    void add(int64_t cell, int16_t x, int16_t y, int16_t z) {
        Batch& b = gathering();
        if (b.used == b.systems.size()) b.systems.emplace_back();
        PendingSystem& p = b.systems[b.used++];
        p.cell = cell;
        p.x = x;
        p.y = y;
        p.z = z;
    }
    bool full() const { return batches_[submitted_ % kLine].used >= kBatchSystems; }

    // Hands the gathered batch to the workers and writes the batches they have finished; waits
    // only when every batch of the line is in use.
    void pass(LazySector& sector, Diagnostics& diagnostics, SweepResult& result) {
        submit(sector);
        while (written_ < submitted_ && (submitted_ - written_ >= kLine || isFinished(written_)))
            writeOldest(sector, diagnostics, result);
    }

    // Writes everything still in hand.
    void finish(LazySector& sector, Diagnostics& diagnostics, SweepResult& result) {
        submit(sector);
        while (written_ < submitted_) writeOldest(sector, diagnostics, result);
    }

private:
    // Batches in line: one being gathered or written while the workers have the next in hand.
    static constexpr uint64_t kLine = 3;

    struct Batch {
        std::vector<PendingSystem> systems;
        size_t used = 0;    // systems gathered (the caller's thread only)
        size_t count = 0;   // systems handed out: used, copied when the batch is handed over
        size_t placed = 0;  // systems with a place in the files: up to the first failure
        std::atomic<size_t> next{0};       // the next system to take
        std::atomic<size_t> generated{0};  // systems generated so far
        // Guarded by mutex_:
        int inside = 0;       // workers still taking systems from it
        bool ready = false;   // all generated, not yet placed
        bool moved = false;   // placed and its links moved: ready to write
    };

    Batch& gathering() { return batches_[submitted_ % kLine]; }

    // With names the writer claims them in cell order, which can change the records, so it
    // encodes them itself.
    bool workersEncode() const { return !params_.names; }

    // Without names a system is generated into the worker's own unit and encoded at once, while
    // its records are still in the cache, with links counted from the start of the files; they
    // move to the system's place once the systems before it are known.
    void generateOne(PendingSystem& p, SystemUnit& scratch) {
        try {
            RandomDice dice(CellSeed(seed_, p.cell));
            const GenerationContext ctx{dice, p.messages, tables_.stellar, tables_.aliens, params_.gaia,
                                        params_.tot_al_disable, params_.max_spatial_age};
            SystemUnit& unit = workersEncode() ? scratch : p.unit;
            GenerateSystem(unit, ctx, p.x, p.y, p.z);
            if (params_.names) NameUnit(unit, NamingKeyOf(seed_, p.cell));
            if (workersEncode()) {
                const SystemCounts counts = CountsOf(unit);
                const size_t size = EncodedSize(counts);
                if (p.bytes.size() < size) p.bytes.resize(size);
                p.encoded = LayOut(counts, LinkShift{}, p.bytes.data());
                EncodeUnit(unit, p.encoded);
            }
        } catch (...) {
            p.error = std::current_exception();
        }
    }

    SystemCounts CountsOfPending(const PendingSystem& p) const {
        return workersEncode() ? p.encoded.counts : CountsOf(p.unit);
    }

    // Each system's place in the files, up to the first failure.
    void place(Batch& b) {
        size_t i = 0;
        for (; i < b.count && !b.systems[i].error; ++i) {
            PendingSystem& p = b.systems[i];
            const SystemCounts counts = CountsOfPending(p);
            p.place = ends_;
            ends_.systems += 1;
            ends_.planets += counts.planets;
            ends_.moons += counts.moons;
            ends_.aliens += counts.races;
        }
        b.placed = i;
    }

    void moveOne(PendingSystem& p) {
        try {
            MoveEncoded(p.encoded, p.place);
        } catch (...) {
            p.error = std::current_exception();
        }
    }

    void submit(LazySector& sector) {
        Batch& b = gathering();
        if (b.used == 0) return;
        // The files open before the first system is generated, so its place in them is known.
        if (!opened_) {
            ends_ = EndsOf(sector.files());
            opened_ = true;
        }
        if (workers_.empty()) {
            for (int w = 0; w < threads_; ++w) workers_.emplace_back([this] { work(); });
        }
        {
            std::unique_lock lock(mutex_);
            // A worker may still be on its way out of the batch this one last held.
            done_.wait(lock, [&] { return b.inside == 0; });
            b.count = b.used;
            b.next = 0;
            b.generated = 0;
            b.inside = threads_;
            submitted_.fetch_add(1, std::memory_order_release);
        }
        wake_.notify_all();
    }

    bool isFinished(uint64_t k) {
        const std::lock_guard lock(mutex_);
        return finished_ > k;
    }

    // Places the batches whose systems are all generated, in turn (with mutex_ held; cheap),
    // and returns them: their links are then moved by the worker that placed them, outside the
    // lock, while the other goes on to the next batch.
    std::vector<Batch*> placeReady() {
        std::vector<Batch*> placed;
        while (placed_ < submitted_ && batches_[placed_ % kLine].ready) {
            Batch& b = batches_[placed_++ % kLine];
            place(b);
            b.ready = false;
            placed.push_back(&b);
        }
        return placed;
    }

    // Each batch handed out, in turn, until the generator goes; every worker takes a share of each.
    void work() {
        SystemUnit scratch;
        for (uint64_t k = 0;; ++k) {
            if (submitted_.load(std::memory_order_acquire) <= k) {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || submitted_ > k; });
                if (submitted_ <= k) return;
            }
            Batch& b = batches_[k % kLine];
            size_t mine = 0;
            for (size_t i = b.next++; i < b.count; i = b.next++) {
                generateOne(b.systems[i], scratch);
                ++mine;
            }
            const bool last = mine > 0 && b.generated.fetch_add(mine) + mine == b.count;
            std::vector<Batch*> placed;
            {
                const std::lock_guard lock(mutex_);
                --b.inside;
                if (last) {
                    b.ready = true;
                    placed = placeReady();
                }
            }
            if (!placed.empty()) {
                for (Batch* p : placed) {
                    if (!workersEncode()) continue;
                    for (size_t i = 0; i < p->placed; ++i) moveOne(p->systems[i]);
                }
                const std::lock_guard lock(mutex_);
                for (Batch* p : placed) p->moved = true;
                while (finished_ < placed_ && batches_[finished_ % kLine].moved) {
                    batches_[finished_ % kLine].moved = false;
                    ++finished_;
                }
            }
            done_.notify_all();
        }
    }

    // Waits for the oldest batch not yet written and writes it. The first failure is rethrown
    // once every system before it is written.
    void writeOldest(LazySector& sector, Diagnostics& diagnostics, SweepResult& result) {
        {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [&] { return finished_ > written_; });
        }
        Batch& b = batches_[written_ % kLine];
        ++written_;
        const size_t n = std::exchange(b.used, 0);
        for (size_t i = 0; i < n; ++i) {
            PendingSystem& p = b.systems[i];
            for (const auto& [caption, text] : p.messages.messages) diagnostics.message(caption, text);
            p.messages.messages.clear();
            if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
            // In cell order, so which of two equal names is drawn again does not depend on threads.
            if (params_.names) ClaimUnitNames(p.unit, NamingKeyOf(seed_, p.cell), used_);
            if (workersEncode()) {
                Count(result, AppendEncoded(sector.files(), p.encoded));
            } else {
                Count(result, AppendSystem(sector.files(), p.unit));
            }
            sector.committed();
        }
    }

    const Tables& tables_;
    const SweepParams& params_;
    uint64_t seed_;
    int threads_;
    names::UsedNames used_;
    Batch batches_[kLine];
    // Batches handed to the workers (the next one gathers in batches_[submitted_ % kLine]), placed
    // and done with (placed_ and finished_ guarded by mutex_).
    std::atomic<uint64_t> submitted_{0};
    uint64_t placed_ = 0;
    uint64_t finished_ = 0;
    uint64_t written_ = 0;    // batches written (the caller's thread only)
    bool opened_ = false;
    LinkShift ends_;  // where the next system generated will land in the files
    std::mutex mutex_;
    std::condition_variable wake_;  // a batch for the workers, or the end
    std::condition_variable done_;  // the workers finished one
    bool stop_ = false;
    std::vector<std::thread> workers_;
};

int ThreadsFor(const SweepParams& params) {
    int n = params.threads;
    if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(n, 1, kMaxThreads);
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
