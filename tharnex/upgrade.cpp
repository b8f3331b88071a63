// update_data: sectors of format versions 3 to 7 share the record layouts of version 8; what
// they may leave undefined (unused string bytes, padding, the colony link of planets without
// a colony) is brought into its defined form, in place.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/bits.h"
#include "common/errors.h"
#include "sector/records.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "sector/block_file.h"
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

constexpr uint8_t kOldestVersion = 3;

template <typename R>
void Normalise(R&) {}

void Normalise(PlanetRecord& p) {
    if (!HasColony(p.flags)) p.colony_alien_id = -1;
}

// A trailing piece shorter than a record is kept beside the file (base.ext.partial), so the
// file holds whole records only and no byte is lost.
void SetAsidePartialTail(const BlockFile& fd, const std::string& path, size_t recordSize) {
    const int64_t size = fd.size();
    const int64_t tail = size % static_cast<int64_t>(recordSize);
    if (tail == 0) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(tail));
    fd.readAt(bytes.data(), bytes.size(), size - tail);
    // A free name, so an earlier piece set aside is never replaced.
    std::string aside = path + ".partial";
    for (int n = 2; std::filesystem::exists(aside); ++n) aside = path + ".partial." + std::to_string(n);
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    if (!out) throw IoError("create", aside, errno);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        const int cause = errno != 0 ? errno : EIO;
        std::error_code ignored;
        std::filesystem::remove(aside, ignored);  // no empty or cut side file is left behind
        throw IoError("write", aside, cause);
    }
    fd.truncate(size - tail);
}

template <typename R>
void UpgradeFile(const std::string& base, bool required) {
    const std::string path = base + R::kExtension;
    if (!std::filesystem::exists(path)) {
        if (required) throw IoError("open", path, ENOENT);
        RecordFile<R> created(path, RecordFile<R>::Mode::Create);  // an empty file of the set
        created.close();
        return;
    }
    {
        BlockFile fd(path, true);
        SetAsidePartialTail(fd, path, R::kSize);
    }
    std::vector<uint8_t> fixed(R::kSize);
    EditRecords(path, R::kSize, [&](uint8_t* records, int64_t, size_t n) {
        bool changed = false;
        for (size_t i = 0; i < n; ++i) {
            uint8_t* bytes = records + i * R::kSize;
            R record;
            Decode(bytes, record);
            Normalise(record);
            Encode(record, fixed.data());
            if (std::memcmp(fixed.data(), bytes, R::kSize) != 0) {
                std::memcpy(bytes, fixed.data(), R::kSize);
                changed = true;
            }
        }
        return changed;
    });
}

}  // namespace

void update_data(const std::string& base, uint8_t version) {
    if (version >= NameRecord::kCurrentVersion) return;
    if (version < kOldestVersion) {
        throw Error("Format version " + std::to_string(version) + " is older than the oldest this library upgrades (3)");
    }
    // A sweep appending meanwhile would have its unfinished tail taken for damage.
    const SectorLock lock(base);
    UpgradeFile<SystemRecord>(base, true);
    UpgradeFile<PlanetRecord>(base, true);
    UpgradeFile<MoonRecord>(base, false);
    UpgradeFile<AlienRecord>(base, false);
    UpgradeFile<ColonyRecord>(base, false);
    UpgradeFile<ContactRecord>(base, false);
    UpgradeFile<EmpireRecord>(base, false);
    UpgradeFile<NameRecord>(base, true);
    const std::string notes = base + ext::Cmt;
    if (!std::filesystem::exists(notes)) {
        std::ofstream created(notes, std::ios::binary);
        if (!created) throw IoError("create", notes, errno);
    }
}

}  // namespace tharnex
