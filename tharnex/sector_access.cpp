/*
 * Small helpers over a sector's records, plus the two private steps behind SortedRecordReads. For
 * each run, runs() asks runEnd how many of the ascending numbers one read can cover, then read()
 * fills buffer_ with that whole span, gaps included. The next read overwrites those bytes.
 */
#include "tharnex/sector_access.h"

#include <algorithm>

#include "sector/block_reader.h"
#include "sector/text.h"

namespace tharnex {
std::string SectorName(const std::string& base) {
    if (auto header = ReadSectorHeader(base)) return Utf8(header->sector_name);
    return {};
}

int StarOfPlanet(const SystemRecord& system, int64_t planet) {
    int star = 1;
    const int stars = std::clamp<int>(system.star_count, 1, kMaxStars);
    for (int k = 1; k <= stars; ++k) {
        if (system.first_planet[k - 1] <= planet) star = k;
    }
    return star;
}

namespace {
constexpr int64_t kJoinGapBytes = 4 << 10;  // a gap this small is cheaper to read than to skip
constexpr int64_t kRunBytes = kReadBlockBytes;  // the most one read holds
}  // namespace

size_t SortedRecordReads::runEnd(const std::vector<int64_t>& sorted, size_t i, int64_t records) const {
    const int64_t size = static_cast<int64_t>(recordSize_), first = sorted[i];
    size_t end = i + 1;
    // With 100-byte records, 10 and 50 share a read (4000 bytes apart), while 91 after 50 starts
    // another (4100 is over 4096). Duplicates join the run; a smaller number ends it.
    while (end < sorted.size() && sorted[end] < records && sorted[end] >= sorted[end - 1] &&
           (sorted[end] - sorted[end - 1]) * size <= kJoinGapBytes && (sorted[end] - first + 1) * size <= kRunBytes) {
        ++end;
    }
    return end;
}

void SortedRecordReads::read(int64_t first, int64_t count) {
    buffer_.resize(static_cast<size_t>(count) * recordSize_);
    file_.readAt(buffer_.data(), buffer_.size(), first * static_cast<int64_t>(recordSize_));
}

std::string Utf8(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace tharnex
