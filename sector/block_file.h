#pragma once
// In-place passes over big record files: read a block of whole records, let the caller change
// it, write it back only when something changed.
#include <cstdint>
#include <functional>
#include <string>

class BlockFile {
public:
    BlockFile(const std::string& path, bool writable);  // IoError when it cannot be opened
    ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    int64_t size() const;
    void readAt(uint8_t* out, size_t n, int64_t offset) const;
    void writeAt(const uint8_t* in, size_t n, int64_t offset) const;
    void truncate(int64_t size) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// Calls edit(records, first record number, count) for each block of whole records of the
// file; a block for which edit returns true is written back. Returns the record count.
int64_t EditRecords(const std::string& path, size_t recordSize,
                    const std::function<bool(uint8_t* records, int64_t first, size_t count)>& edit);

