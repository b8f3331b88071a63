#pragma once
// Reading single records on demand. Every read opens the file, reads one record and closes
// it; a missing file, a record past the end or a failed read gives nothing.
#include <cstdint>
#include <optional>
#include <string>

#include "sector/record_file.h"
#include "sector/records.h"

template <typename R>
std::optional<R> ReadRecordAt(const std::string& base, int64_t n) {
    if (n < 0) return std::nullopt;
    try {
        RecordFile<R> f(base + R::kExtension, RecordFile<R>::Mode::Read);
        return f.read(n);
    } catch (const IoError&) {
        return std::nullopt;
    }
}

// One file kept open for a run of reads (a page's list of planets or moons).
template <typename R>
class RecordReader {
public:
    explicit RecordReader(const std::string& base) {
        try {
            file_.open(base + R::kExtension, RecordFile<R>::Mode::Read);
        } catch (const IoError&) {
        }
    }
    std::optional<R> read(int64_t n) {
        if (n < 0 || !file_.isOpen()) return std::nullopt;
        try {
            return file_.read(n);
        } catch (const IoError&) {
            return std::nullopt;
        }
    }
    int64_t count() const { return file_.isOpen() ? file_.count() : 0; }

private:
    RecordFile<R> file_;
};
