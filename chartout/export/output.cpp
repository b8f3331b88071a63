/*
 * Writes export files through one background thread per file, holds finished files until they can
 * be put in place together, and supplies the sky positions, names and magnitudes that writers
 * share. A block goes from write or put through a bounded queue to drain, which hands it to the
 * descriptor. OutFile::commit ends the thread and passes the file to ExportOutputs::hold. The
 * order is therefore: construct ExportOutputs, write and commit the OutFiles, then commit the
 * ExportOutputs.
 */
#include "chartout/export/output.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <utility>

#include "common/errors.h"
#include "sector/tables.h"

namespace chartout {

namespace {
// Bounds the memory a slow disk can tie up: put blocks while this many blocks wait.
constexpr size_t kMaxQueued = 8;
}

namespace {
std::mutex gExportMutex;
struct Pending {
    Existing existing = Existing::Replace;
    std::vector<OutputFile> files;
};
// Null while no export is open; hold then puts a file in place at once. Guarded by gExportMutex.
Pending* gPending = nullptr;
}  // namespace

ExportOutputs::ExportOutputs(Existing existing) {
    const std::lock_guard lock(gExportMutex);
    gPending = new Pending{existing, {}};
}

ExportOutputs::~ExportOutputs() {
    const std::lock_guard lock(gExportMutex);
    delete std::exchange(gPending, nullptr);  // files not put in place are removed
}

Existing ExportOutputs::existing() {
    const std::lock_guard lock(gExportMutex);
    return gPending ? gPending->existing : Existing::Replace;
}

void ExportOutputs::hold(OutputFile&& finished) {
    const std::lock_guard lock(gExportMutex);
    if (!gPending) {
        finished.commit();
        return;
    }
    gPending->files.push_back(std::move(finished));
}

void ExportOutputs::commit() {
    const std::lock_guard lock(gExportMutex);
    // The pointers lead into the vector, so it must not grow meanwhile; hold needs the same mutex
    // and has to wait. If CommitOutputs throws, the files stay listed until the destructor drops
    // them.
    std::vector<OutputFile*> files;
    for (OutputFile& f : gPending->files) files.push_back(&f);
    CommitOutputs(files);
    gPending->files.clear();
}

OutFile::OutFile(std::string path) : path_(std::move(path)) {
    out_.emplace(path_, ExportOutputs::existing());
    fd_ = out_->fd();
    // Started last, because drain uses fd_ from its first block.
    thread_ = std::thread([this] { drain(); });
}

OutFile::~OutFile() { stop(); }

void OutFile::drain() {
    std::unique_lock lock(m_);
    while (true) {
        // Closing alone does not end the loop: blocks still queued are written first.
        cv_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::string block = std::move(queue_.front());
        queue_.pop_front();
        cv_.notify_all();
        // After a failure blocks are still taken and dropped, or a caller waiting in put for room
        // would never wake.
        if (error_) continue;
        lock.unlock();
        size_t done = 0;
        int err = 0;
        // The system may take part of a block: if 60 of 100 bytes go, the next call sends the
        // remaining 40.
        while (done < block.size()) {
            if (const int e = InjectedFault("write", path_)) {
                err = e;
                break;
            }
            const ssize_t n = ::write(fd_, block.data() + done, block.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            done += static_cast<size_t>(n);
        }
        lock.lock();
        if (err) error_ = err;
        block.clear();
        spare_.push_back(std::move(block));
    }
}

void OutFile::stop() {
    // Makes a second call harmless, as when the destructor follows commit.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(m_);
        closing_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void OutFile::write(std::string_view bytes) {
    if (bytes.empty()) return;
    // A written block's buffer is reused: no allocation and no fresh pages per block.
    std::string block;
    {
        std::lock_guard lock(m_);
        if (!spare_.empty()) {
            block = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    block.assign(bytes);
    put(block);
}

void OutFile::put(std::string& block) {
    if (block.empty()) return;
    std::unique_lock lock(m_);
    cv_.wait(lock, [&] { return queue_.size() < kMaxQueued; });
    // Writing runs behind the caller, so an error shows up at a later put or at commit, not at the
    // block that caused it.
    if (error_) throw IoError("write", path_, error_);
    queue_.push_back(std::move(block));
    block.clear();
    if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    cv_.notify_all();
}

void OutFile::commit() {
    // After the join no other thread touches error_, so it can be read without the lock.
    stop();
    if (error_) throw IoError("write", path_, error_);
    out_->finish();
    ExportOutputs::hold(std::move(*out_));
    out_.reset();
}

SkyPosition SkyOf(int x, int y, int z) { return SkyAt(x + kSkyOffsetPc[0], y + kSkyOffsetPc[1], z + kSkyOffsetPc[2]); }

SkyPosition SkyAt(double xPc, double yPc, double zPc) {
    const double X = xPc * kLyPerPc;
    const double Y = yPc * kLyPerPc;
    const double Z = zPc * kLyPerPc;
    constexpr double kDeg = 180.0 / 3.14159265358979323846;
    double ra = std::atan2(Y, X) * kDeg;
    // atan2 gives -180 to 180 degrees; right ascension runs from 0 to 360, so -90 becomes 270.
    if (ra < 0) ra += 360.0;
    return {ra, std::atan2(Z, std::hypot(X, Y)) * kDeg, std::sqrt(X * X + Y * Y + Z * Z)};
}

// Sign and at least three digits per axis: 5, -12, 0 gives "S+005-012+000".
std::string CellName(const SystemRecord& s) { return fmt::format("S{:+04d}{:+04d}{:+04d}", s.x, s.y, s.z); }

std::string DisplayName(const WalkedSystem& s) { return s.rec.name.empty() ? CellName(s.rec) : Text(s.rec.name); }

std::string MemberSuffix(const WalkedSystem& s, int star) {
    // star counts from 1, so the second of several gives " B".
    if (s.stars() < 2) return {};
    return std::string(" ") + static_cast<char>('A' + star - 1);
}

std::string CompactSpectrum(int type, int subclass) {
    std::string out;
    for (char c : StarText(type, subclass))
        if (c != ' ') out += c;
    return out;
}

// The floor keeps log10 finite for zero or negative luminosity, which comes out at 27.33; a
// luminosity of 100 gives -0.17.
double AbsMag(double luminosity) { return 4.83 - 2.5 * std::log10(std::max(luminosity, 1e-9)); }

std::string StemOf(const std::string& base) { return std::filesystem::path(base).filename().string(); }

}  // namespace chartout
