#include "generator/utilities/sector_merger.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "common/bits.h"
#include "common/checked.h"
#include "common/errors.h"
#include "sector/notes.h"
#include "sector/record_file.h"
#include "sector/codes.h"
#include "sector/records.h"
#include "sector/sector_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kIntelligentLife = characteristic::kIntelligentLife;  // makes a planet's alien_id meaningful
constexpr int kColonyBit = planet::kColonyBit;
constexpr uint16_t kNoRace = 65535;

// How far each kind of record number moves: the main sector's counts before the merge.
struct Offsets {
    int64_t systems = 0, planets = 0, moons = 0, aliens = 0;
};

int32_t Shift32(int32_t value, int64_t by) { return checked_cast<int32_t>(int64_t{value} + by); }

// Race numbers are 16-bit with 65535 (-1) for none; a shifted number must stay a valid race,
// never wrap into the negative range that readers take as "none".
int16_t ShiftRace(int16_t value, int64_t by) {
    return checked_cast<int16_t>(int64_t{static_cast<uint16_t>(value)} + by);
}

void Shift(SystemRecord& s, const Offsets& o) {
    for (auto& first : s.first_planet) first = Shift32(first, o.planets);
    if (static_cast<uint16_t>(s.alien_id) != kNoRace) s.alien_id = ShiftRace(s.alien_id, o.aliens);
}

void Shift(PlanetRecord& p, const Offsets& o) {
    p.system_id = Shift32(p.system_id, o.systems);
    if (TestFlag(p.characteristics, kIntelligentLife)) p.alien_id = Shift32(p.alien_id, o.aliens);
    if (p.moon_count > 0) p.first_moon = Shift32(p.first_moon, o.moons);
    if (static_cast<uint16_t>(p.colony_alien_id) != kNoRace && TestBit(p.flags, kColonyBit)) {
        p.colony_alien_id = ShiftRace(p.colony_alien_id, o.aliens);
    }
}

void Shift(MoonRecord& m, const Offsets& o) { m.planet_id = Shift32(m.planet_id, o.planets); }

// A negative home planet stays negative; its magnitude grows like a positive one.
void Shift(AlienRecord& a, const Offsets& o) {
    a.planet_id = a.planet_id >= 0 ? Shift32(a.planet_id, o.planets) : Shift32(a.planet_id, -o.planets);
}

// Reads a record file front to back in large blocks (one system call per block, not per
// record); a trailing partial record is ignored like everywhere else.
template <typename R>
class SequentialReader {
public:
    explicit SequentialReader(const std::string& path) : path_(path), in_(path, std::ios::binary) {
        if (!in_) throw IoError("open", path, errno);
        in_.seekg(0, std::ios::end);
        const auto bytes = static_cast<int64_t>(in_.tellg());
        in_.seekg(0, std::ios::beg);
        if (!in_ || bytes < 0) throw IoError("read the size of", path, errno ? errno : EIO);
        remaining_ = bytes / static_cast<int64_t>(R::kSize);
    }
    // The next record, or false at the end.
    bool next(R& r) {
        if (at_ == filled_) {
            if (remaining_ == 0) return false;
            const int64_t n = std::min<int64_t>(remaining_, kBlockRecords);
            buffer_.resize(static_cast<size_t>(n) * R::kSize);
            in_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size()));
            if (!in_) throw IoError("read", path_, errno ? errno : EIO);
            remaining_ -= n;
            filled_ = static_cast<size_t>(n);
            at_ = 0;
        }
        Decode(buffer_.data() + at_ * R::kSize, r);
        ++at_;
        return true;
    }

private:
    static constexpr int64_t kBlockRecords = 4096;
    std::string path_;
    std::ifstream in_;
    int64_t remaining_ = 0;  // records not yet read into the buffer
    std::vector<uint8_t> buffer_;
    size_t filled_ = 0, at_ = 0;
};

// Reads every record of the added file and applies the shift; with `target` the shifted
// records are appended to it, without it the pass only proves that every shift fits. The
// count is taken once, before the loop.
template <typename R>
void CopyShifted(const std::string& addPath, const Offsets& o, RecordFile<R>* target) {
    SequentialReader<R> source(addPath);
    R r;
    while (source.next(r)) {
        Shift(r, o);
        if (target) target->append(r);
    }
}

std::optional<uintmax_t> FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    const auto ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    const auto cb = fs::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

// The main sector's files as they were before the merge, to put back after a failure.
class MainSnapshot {
public:
    explicit MainSnapshot(const std::string& base) {
        for (const char* e : {ext::Sun, ext::Pln, ext::Mon, ext::Aln, ext::Cmt}) {
            const std::string path = SectorPath(base, e);
            files_.push_back({path, FileSize(path)});
        }
    }
    // Cuts every file back to its old size; a file that did not exist is removed.
    void restore() noexcept {
        for (const auto& f : files_) {
            std::error_code ec;
            if (f.size) {
                fs::resize_file(f.path, *f.size, ec);
            } else {
                fs::remove(f.path, ec);
            }
        }
    }

private:
    struct Entry {
        std::string path;
        std::optional<uintmax_t> size;
    };
    std::vector<Entry> files_;
};

// Discards what this merge appended to a still open file, buffered or written.
template <typename R>
void DropAppends(RecordFile<R>& file, int64_t oldCount) noexcept {
    try {
        file.truncate(oldCount);
        file.close();
    } catch (...) {
        // The snapshot puts the file back by size anyway.
    }
}

void RequireFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw IoError("open", path, ENOENT);
}

}  // namespace

void MergeSectors(const std::string& mainBase, const std::string& addBase, const MergeHooks& hooks) {
    if (SameFile(SectorPath(mainBase, ext::Sun), SectorPath(addBase, ext::Sun))) {
        throw SameSectorError("A sector cannot be merged into itself");
    }
    using Mode = RawRecordFile::Mode;
    auto before = [&](std::string_view e) {
        if (hooks.beforeWrite) hooks.beforeWrite(e);
    };

    // Everything that can be known before writing: both sectors open, the notes to add
    // present, and every shifted link in range.
    RecordFile<SystemRecord> sun(SectorPath(mainBase, ext::Sun), Mode::ReadWrite);
    RecordFile<PlanetRecord> pln(SectorPath(mainBase, ext::Pln), Mode::ReadWrite);
    RecordFile<MoonRecord> mon(SectorPath(mainBase, ext::Mon), Mode::ReadWrite);
    RecordFile<AlienRecord> aln(SectorPath(mainBase, ext::Aln), Mode::ReadWrite);
    const Offsets offsets{sun.count(), pln.count(), mon.count(), aln.count()};
    const std::string addCmt = SectorPath(addBase, ext::Cmt);
    RequireFile(addCmt);
    CopyShifted<SystemRecord>(SectorPath(addBase, ext::Sun), offsets, nullptr);
    CopyShifted<PlanetRecord>(SectorPath(addBase, ext::Pln), offsets, nullptr);
    CopyShifted<MoonRecord>(SectorPath(addBase, ext::Mon), offsets, nullptr);
    CopyShifted<AlienRecord>(SectorPath(addBase, ext::Aln), offsets, nullptr);
    std::vector<std::string> notes = ReadNotes(addCmt);
    // Every line of the added notes is copied, and an empty file still gives one line.
    if (notes.empty()) notes.emplace_back();

    MainSnapshot snapshot(mainBase);
    try {
        before(ext::Sun);
        CopyShifted<SystemRecord>(SectorPath(addBase, ext::Sun), offsets, &sun);
        sun.close();
        before(ext::Pln);
        CopyShifted<PlanetRecord>(SectorPath(addBase, ext::Pln), offsets, &pln);
        pln.close();
        before(ext::Mon);
        CopyShifted<MoonRecord>(SectorPath(addBase, ext::Mon), offsets, &mon);
        mon.close();
        before(ext::Aln);
        CopyShifted<AlienRecord>(SectorPath(addBase, ext::Aln), offsets, &aln);
        aln.close();
        before(ext::Cmt);
        AppendNotes(SectorPath(mainBase, ext::Cmt), notes);
    } catch (...) {
        DropAppends(sun, offsets.systems);
        DropAppends(pln, offsets.planets);
        DropAppends(mon, offsets.moons);
        DropAppends(aln, offsets.aliens);
        snapshot.restore();
        throw;
    }
}
