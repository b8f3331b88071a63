#pragma once
// Reading records without trusting the file. RecordReader answers random reads by record
// number: a missing file or a number outside the file gives nothing, never a read outside the
// file; a file that is there but cannot be read is an IoError naming it and the cause. RecordStream reads a whole file front to back in large blocks for
// the sector-wide passes.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "sector/record_file.h"
#include "sector/records.h"

template <typename R>
class RecordReader {
public:
    // A missing file has no records, unless it is required (then IoError); a file that is
    // there but cannot be read (no permission, a folder, a pipe) is always an IoError.
    explicit RecordReader(const std::string& path, bool required = false) : path_(path) {
        try {
            file_.open(path, RecordFile<R>::Mode::Read);
        } catch (const IoError& e) {
            if (required || !e.missing()) throw;
        }
    }
    int64_t count() const { return file_.isOpen() ? file_.count() : 0; }
    // Nothing outside the file; a failed read is an IoError.
    std::optional<R> read(int64_t n) {
        if (n < 0 || !file_.isOpen()) return std::nullopt;
        return file_.read(n);
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
    RecordFile<R> file_;
};

// For operations that cannot go on without the record: nothing there is an IoError.
template <typename R>
R ReadRequired(RecordReader<R>& file, int64_t n) {
    auto r = file.read(n);
    if (!r) throw IoError("read", file.path(), "record " + std::to_string(n) + " is past the end of the file");
    return *r;
}

// One record of a sector's file, opened for this read alone.
template <typename R>
std::optional<R> ReadRecordAt(const std::string& base, int64_t n) {
    return RecordReader<R>(base + R::kExtension).read(n);
}

// Whole records of a file in order. A missing file has no records unless it is required
// (then IoError); a file that cannot be opened or read is an IoError; a trailing partial record is not returned.
class RawRecordStream {
public:
    RawRecordStream(const std::string& path, size_t recordSize, bool required = false);
    ~RawRecordStream();
    RawRecordStream(const RawRecordStream&) = delete;
    RawRecordStream& operator=(const RawRecordStream&) = delete;

    // The next record's bytes, or nullptr at the end. Valid until the next call.
    const uint8_t* next();
    int64_t index() const { return index_; }  // number of the record next() returned last
    int64_t count() const { return count_; }  // whole records when the file was opened

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    size_t recordSize_;
    int64_t count_ = 0;
    int64_t index_ = -1;
    std::vector<uint8_t> buffer_;
    size_t held_ = 0;  // whole records in the buffer
    size_t pos_ = 0;   // next record in the buffer
};

template <typename R>
class RecordStream {
public:
    explicit RecordStream(const std::string& path, bool required = false) : raw_(path, R::kSize, required) {}
    bool next(R& out) {
        const uint8_t* bytes = raw_.next();
        if (!bytes) return false;
        Decode(bytes, out);
        return true;
    }
    int64_t index() const { return raw_.index(); }
    int64_t count() const { return raw_.count(); }

private:
    RawRecordStream raw_;
};
