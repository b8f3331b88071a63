#pragma once
// A file of fixed-size records, addressed by 0-based record number. Appends are buffered
// until flush() (or any read, write or close); a trailing partial record is ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"

class RawRecordFile {
public:
    enum class Mode {
        Read,        // existing file, read only
        ReadWrite,   // existing file, read and write
        Create,      // created or emptied, read and write
        OpenOrCreate // read and write, created when missing, never emptied
    };
    RawRecordFile(size_t recordSize) : recordSize_(recordSize) {}
    RawRecordFile(size_t recordSize, const std::string& path, Mode mode) : recordSize_(recordSize) { open(path, mode); }
    ~RawRecordFile();
    RawRecordFile(const RawRecordFile&) = delete;
    RawRecordFile& operator=(const RawRecordFile&) = delete;
    RawRecordFile(RawRecordFile&& other) noexcept;
    RawRecordFile& operator=(RawRecordFile&& other) noexcept;

    void open(const std::string& path, Mode mode);
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    int64_t count() const;                                 // whole records, including buffered appends
    bool read(int64_t n, uint8_t* out);                    // false past the end
    // Up to `records` records from `first` on, in one pass; returns how many whole ones came.
    size_t readRun(int64_t first, size_t records, uint8_t* out);
    void write(int64_t n, const uint8_t* in);             // n may be count() to append
    int64_t append(const uint8_t* in, size_t records = 1); // returns the first new record's number
    void flush();                                          // hand buffered appends to the system
    // Off: appends stay buffered until flush(), so the disk only ever sees what the caller
    // flushes (whole systems). On (the default): flushed every 256 KiB.
    void setAutoFlush(bool on) { autoFlush_ = on; }
    size_t pendingBytes() const { return pending_.size(); }
    void truncate(int64_t records);                        // drop records from number `records` on
    void close();

private:
    size_t recordSize_;
    int fd_ = -1;
    std::string path_;
    int64_t fileRecords_ = 0;   // whole records on disk
    int64_t fileBytes_ = 0;     // size on disk (may hold a partial record)
    std::vector<uint8_t> pending_;
    bool autoFlush_ = true;
};

template <typename R>
class RecordFile {
public:
    using Mode = RawRecordFile::Mode;
    RecordFile() : raw_(R::kSize) {}
    RecordFile(const std::string& path, Mode mode) : raw_(R::kSize, path, mode) {}
    void open(const std::string& path, Mode mode) { raw_.open(path, mode); }
    bool isOpen() const { return raw_.isOpen(); }
    int64_t count() const { return raw_.count(); }
    std::optional<R> read(int64_t n) {
        uint8_t buf[R::kSize];
        if (!raw_.read(n, buf)) return std::nullopt;
        R r;
        Decode(buf, r);
        return r;
    }
    void write(int64_t n, const R& r) {
        uint8_t buf[R::kSize];
        Encode(r, buf);
        raw_.write(n, buf);
    }
    int64_t append(const R& r) {
        uint8_t buf[R::kSize];
        Encode(r, buf);
        return raw_.append(buf);
    }
    // Records already encoded, back to back.
    int64_t appendEncoded(const uint8_t* in, size_t records) { return raw_.append(in, records); }
    void flush() { raw_.flush(); }
    void setAutoFlush(bool on) { raw_.setAutoFlush(on); }
    size_t pendingBytes() const { return raw_.pendingBytes(); }
    void truncate(int64_t records) { raw_.truncate(records); }
    void close() { raw_.close(); }
    const std::string& path() const { return raw_.path(); }

private:
    RawRecordFile raw_;
};

// Whole records in a file, 0 when it does not exist.
int64_t RecordCount(const std::string& path, size_t recordSize);

// Every record of a small file (a missing file gives none; one that cannot be read is an
// IoError).
template <typename R>
std::vector<R> ReadAll(const std::string& path) {
    std::vector<R> out;
    try {
        // One read for the whole file: a read per record costs a system call each.
        RawRecordFile f(R::kSize, path, RawRecordFile::Mode::Read);
        std::vector<uint8_t> bytes(static_cast<size_t>(f.count()) * R::kSize);
        const size_t n = f.readRun(0, static_cast<size_t>(f.count()), bytes.data());
        out.resize(n);
        for (size_t i = 0; i < n; ++i) Decode(bytes.data() + i * R::kSize, out[i]);
    } catch (const IoError& e) {
        if (!e.missing()) throw;
    }
    return out;
}
