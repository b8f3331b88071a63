#pragma once
// What the library's passes share on top of the sector's readers and streams.
#include <cstdint>
#include <string>
#include <vector>

#include "common/errors.h"
#include "sector/block_file.h"
#include "sector/record_access.h"
#include "sector/record_file.h"
#include "sector/records.h"
#include "sector/sector_files.h"

namespace tharnex {

// Sector name from the header; "" when the header is missing.
std::string SectorName(const std::string& base);

// The planet's star number 1..3 within its system: the last star whose first planet is at or
// before it (1 when none is).
int StarOfPlanet(const SystemRecord& system, int64_t planet);

// Scattered records of a big file, read without a system call each: record numbers that lie
// close together share one read (a read costs about as much as copying a few kilobytes).
// Numbers must come ascending; those that are no whole record of the file are skipped.
class SortedRecordReads {
public:
    SortedRecordReads(const BlockFile& file, size_t recordSize) : file_(file), recordSize_(recordSize) {}

    // Calls visit(n, bytes) for every number; the bytes are valid during the call.
    template <typename Visit>
    void visit(const std::vector<int64_t>& sorted, Visit&& visit) {
        runs(sorted, [&](const int64_t* numbers, size_t count, int64_t first, uint8_t* bytes) {
            for (size_t i = 0; i < count; ++i) {
                visit(numbers[i], bytes + static_cast<size_t>(numbers[i] - first) * recordSize_);
            }
        });
    }

    // Calls visitRun(numbers, count, first, bytes) for each read: `count` numbers, and the
    // records from `first` (the first number) to the last number, back to back.
    template <typename VisitRun>
    void runs(const std::vector<int64_t>& sorted, VisitRun&& visitRun) {
        const int64_t records = file_.size() / static_cast<int64_t>(recordSize_);
        size_t i = 0;
        while (i < sorted.size()) {
            if (sorted[i] < 0 || sorted[i] >= records) {
                ++i;
                continue;
            }
            const size_t end = runEnd(sorted, i, records);
            read(sorted[i], sorted[end - 1] - sorted[i] + 1);
            visitRun(sorted.data() + i, end - i, sorted[i], buffer_.data());
            i = end;
        }
    }

private:
    size_t runEnd(const std::vector<int64_t>& sorted, size_t i, int64_t records) const;
    void read(int64_t first, int64_t count);

    const BlockFile& file_;
    size_t recordSize_;
    std::vector<uint8_t> buffer_;
};

// Record strings are Windows-1252; everything the library writes is UTF-8.
std::string Utf8(const std::string& cp1252);
// A table name without the blanks that pad it.
std::string Trimmed(std::string text);

}  // namespace tharnex
