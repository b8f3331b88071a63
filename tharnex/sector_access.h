#pragma once
// Reading a sector without trusting it: random reads that answer "missing" for any record
// number outside the file, and block-wise streaming of whole files for the sector-wide
// operations.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "sector/record_file.h"
#include "sector/records.h"
#include "sector/sector_files.h"

namespace tharnex {

// Random reads by record number; a missing file has no records.
template <typename R>
class Reader {
public:
    explicit Reader(const std::string& path) {
        try {
            file_.open(path, RecordFile<R>::Mode::Read);
            count_ = file_.count();
        } catch (const IoError&) {
            count_ = 0;
        }
    }
    int64_t count() const { return count_; }
    std::optional<R> get(int64_t n) {
        if (n < 0 || n >= count_) return std::nullopt;
        return file_.read(n);
    }

private:
    RecordFile<R> file_;
    int64_t count_ = 0;
};

// Whole records of a file in order, read in large blocks. A missing file has no records
// unless it is required (then IoError). A trailing partial record is not returned.
class RawStream {
public:
    RawStream(const std::string& path, size_t recordSize, bool required = false);
    ~RawStream();
    RawStream(const RawStream&) = delete;
    RawStream& operator=(const RawStream&) = delete;

    // The next record's bytes, or nullptr at the end. Valid until the next call.
    const uint8_t* next();
    int64_t index() const { return index_; }  // number of the record next() returned last
    int64_t count() const { return count_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    size_t recordSize_;
    int64_t count_ = 0;
    int64_t index_ = -1;
    std::vector<uint8_t> buffer_;
    size_t held_ = 0;   // whole records in the buffer
    size_t pos_ = 0;    // next record in the buffer
};

template <typename R>
class Stream {
public:
    explicit Stream(const std::string& path, bool required = false) : raw_(path, R::kSize, required) {}
    bool next(R& out) {
        const uint8_t* bytes = raw_.next();
        if (!bytes) return false;
        Decode(bytes, out);
        return true;
    }
    int64_t index() const { return raw_.index(); }
    int64_t count() const { return raw_.count(); }

private:
    RawStream raw_;
};

// Sector name from the header; "" when the header is missing.
std::string SectorName(const std::string& base);

// The planet's star number 1..3 within its system: the last star whose first planet is at or
// before it (1 when none is).
int StarOfPlanet(const SystemRecord& system, int64_t planet);

// Record strings are Windows-1252; everything the library writes is UTF-8.
std::string Utf8(const std::string& cp1252);
// A table name without the blanks that pad it.
std::string Trimmed(std::string text);

}  // namespace tharnex
