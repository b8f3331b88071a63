#include "generator/utilities/sector_merger.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

#include "common/errors.h"
#include "sector/notes.h"
#include "sector/record_access.h"
#include "sector/record_file.h"
#include "sector/codes.h"
#include "sector/records.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "sector/system_unit.h"

namespace fs = std::filesystem;

namespace {

// Reads every record of the added file and applies the shift; with `target` the shifted
// records are appended to it, without it the pass only proves that every shift fits. The
// count is taken once, before the loop.
// Worlds arrive without their colony marks (counted); systems and races as they are.
template <typename R>
int64_t DropMarks(R& r) {
    if constexpr (std::is_same_v<R, PlanetRecord> || std::is_same_v<R, MoonRecord>) {
        return DropColonyMarks(r) ? 1 : 0;
    } else {
        (void)r;
        return 0;
    }
}

template <typename R>
int64_t CopyShifted(const std::string& addPath, const LinkShift& by, RecordFile<R>* target) {
    RecordStream<R> source(addPath, true);
    R r;
    int64_t dropped = 0;
    while (source.next(r)) {
        dropped += DropMarks(r);
        ShiftLinks(r, by, LinkScope::InUse);
        if (target) target->append(r);
    }
    return dropped;
}

uint64_t CellKey(const SystemRecord& s) {
    auto u = [](int16_t v) { return uint64_t{static_cast<uint16_t>(v)}; };
    return u(s.x) << 32 | u(s.y) << 16 | u(s.z);
}

// Added systems that land on a cell the main sector already holds.
void FindSharedCells(const std::string& mainSun, int64_t mainCount, const std::string& addSun, MergeSummary& out) {
    std::vector<uint64_t> taken;
    taken.reserve(static_cast<size_t>(mainCount));
    RecordStream<SystemRecord> main(mainSun, true);
    SystemRecord s;
    while (main.index() + 1 < mainCount && main.next(s)) taken.push_back(CellKey(s));
    std::sort(taken.begin(), taken.end());
    RecordStream<SystemRecord> added(addSun, true);
    while (added.next(s)) {
        if (!std::binary_search(taken.begin(), taken.end(), CellKey(s))) continue;
        if (out.sharedCells++ == 0) out.firstSharedCell = {s.x, s.y, s.z};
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
    const fs::file_status st = fs::status(path, ec);
    if (fs::is_regular_file(st)) return;
    if (!fs::exists(st)) throw IoError("open", path, ENOENT);
    if (fs::is_directory(st)) throw IoError("open", path, EISDIR);
    throw IoError("open", path, "not a regular file");
}

}  // namespace

std::vector<std::string> MergeNotes(const MergeSummary& s) {
    std::vector<std::string> notes;
    if (s.clearedColonies > 0) {
        notes.push_back(fmt::format("The added sector's colonies, contacts and empires are not merged: {} of its "
                                    "worlds lost {} colony mark. Polisium builds the civilisations of the merged sector.",
                                    s.clearedColonies, s.clearedColonies == 1 ? "its" : "their"));
    }
    if (s.sharedCells == 1) {
        const auto& c = s.firstSharedCell;
        notes.push_back(fmt::format("1 system of the added sector lies on a cell the main sector already holds, "
                                    "at ({},{},{}): that cell now holds two systems.", c[0], c[1], c[2]));
    } else if (s.sharedCells > 1) {
        const auto& c = s.firstSharedCell;
        notes.push_back(fmt::format("{} systems of the added sector lie on cells the main sector already holds "
                                    "(the first at ({},{},{})): those cells now hold two systems.",
                                    s.sharedCells, c[0], c[1], c[2]));
    }
    return notes;
}

MergeSummary MergeSectors(const std::string& mainBase, const std::string& addBase, const MergeHooks& hooks) {
    if (SameFile(SectorPath(mainBase, ext::Sun), SectorPath(addBase, ext::Sun))) {
        throw SameSectorError("A sector cannot be merged into itself");
    }
    using Mode = RawRecordFile::Mode;
    auto before = [&](std::string_view e) {
        if (hooks.beforeWrite) hooks.beforeWrite(e);
    };

    // One writer at a time; a nested lock of our own caller is shared.
    RequireFile(SectorPath(mainBase, ext::Sun));
    const SectorLock lock(mainBase);

    // Everything that can be known before writing: both sectors open, the notes to add
    // present, and every shifted link in range. Records past the main sector's last committed
    // system belong to no system: the added records take their numbers.
    RecordFile<SystemRecord> sun(SectorPath(mainBase, ext::Sun), Mode::ReadWrite);
    RecordFile<PlanetRecord> pln(SectorPath(mainBase, ext::Pln), Mode::ReadWrite);
    RecordFile<MoonRecord> mon(SectorPath(mainBase, ext::Mon), Mode::ReadWrite);
    RecordFile<AlienRecord> aln(SectorPath(mainBase, ext::Aln), Mode::ReadWrite);
    const RecordCounts committed = CommittedCounts(sun, pln, mon, aln);
    const LinkShift offsets{committed.systems, committed.planets, committed.moons, committed.aliens};
    const std::string addCmt = SectorPath(addBase, ext::Cmt);
    RequireFile(addCmt);
    MergeSummary summary;
    CopyShifted<SystemRecord>(SectorPath(addBase, ext::Sun), offsets, nullptr);
    CopyShifted<PlanetRecord>(SectorPath(addBase, ext::Pln), offsets, nullptr);
    CopyShifted<MoonRecord>(SectorPath(addBase, ext::Mon), offsets, nullptr);
    CopyShifted<AlienRecord>(SectorPath(addBase, ext::Aln), offsets, nullptr);
    FindSharedCells(SectorPath(mainBase, ext::Sun), committed.systems, SectorPath(addBase, ext::Sun), summary);
    std::vector<std::string> notes = ReadNotes(addCmt);
    // Every line of the added notes is copied, and an empty file still gives one line.
    if (notes.empty()) notes.emplace_back();

    // Loose records go before the snapshot: a failed merge must not grow them back as zeros.
    TrimUncommitted(sun, pln, mon, aln);
    MainSnapshot snapshot(mainBase);
    try {
        // .sun last: it commits the systems whose planets, moons and races are already there.
        before(ext::Pln);
        summary.clearedColonies += CopyShifted<PlanetRecord>(SectorPath(addBase, ext::Pln), offsets, &pln);
        pln.close();
        before(ext::Mon);
        summary.clearedColonies += CopyShifted<MoonRecord>(SectorPath(addBase, ext::Mon), offsets, &mon);
        mon.close();
        before(ext::Aln);
        CopyShifted<AlienRecord>(SectorPath(addBase, ext::Aln), offsets, &aln);
        aln.close();
        before(ext::Sun);
        CopyShifted<SystemRecord>(SectorPath(addBase, ext::Sun), offsets, &sun);
        sun.close();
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
    return summary;
}
