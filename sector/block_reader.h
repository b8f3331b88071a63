#pragma once
// Random access to a record file through a window of whole records, for passes that walk
// several files side by side (a system with its planets and moons). A miss loads the window
// starting at the asked record, so a forward walk costs one read per window and a small
// window costs one small read per scattered record. A missing file reads as empty; nothing
// outside the file is ever read. (RecordReader reads single records, RecordStream one file
// front to back: see sector/record_access.h.)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/regular_file.h"

// What one read of a pass over a file takes at most: large enough that a forward walk costs
// few calls, small enough that memory stays flat.
inline constexpr size_t kReadBlockBytes = size_t{1} << 20;

template <typename R>
class BlockReader {
public:
    BlockReader(const std::string& path, size_t windowRecords) : path_(path), window_(windowRecords) {
        if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return;  // a missing file reads as empty
        fd_ = OpenRegularFile(path, O_RDONLY);
        struct stat st {};
        if (::fstat(fd_, &st) != 0) throw IoError("stat", path, errno);
        count_ = static_cast<int64_t>(st.st_size) / static_cast<int64_t>(R::kSize);
        if (window_ > 1) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~BlockReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    int64_t count() const { return count_; }

    // Record n, or nothing outside the file.
    std::optional<R> at(int64_t n) {
        const uint8_t* bytes = bytesAt(n);
        if (!bytes) return std::nullopt;
        R r;
        Decode(bytes, r);
        return r;
    }

    // Record n's bytes for a pass that reads a few fields (at offsets of record_layout.h),
    // valid until the next call; nullptr outside the file.
    const uint8_t* bytesAt(int64_t n) {
        if (n < 0 || n >= count_) return nullptr;
        if (n < first_ || n >= first_ + loaded_) load(n);
        return buf_.data() + static_cast<size_t>(n - first_) * R::kSize;
    }

private:
    void load(int64_t n) {
        const int64_t want = std::min<int64_t>(static_cast<int64_t>(window_), count_ - n);
        buf_.resize(static_cast<size_t>(want) * R::kSize);
        size_t done = 0;
        const off_t offset = static_cast<off_t>(n) * static_cast<off_t>(R::kSize);
        while (done < buf_.size()) {
            const ssize_t got = ::pread(fd_, buf_.data() + done, buf_.size() - done, offset + static_cast<off_t>(done));
            if (got < 0) {
                if (errno == EINTR) continue;
                throw IoError("read", path_, errno);
            }
            if (got == 0) break;  // the file shrank under us: keep the whole records we got
            done += static_cast<size_t>(got);
        }
        first_ = n;
        loaded_ = static_cast<int64_t>(done / R::kSize);
        if (loaded_ == 0) throw IoError("read", path_, "file shorter than its record count");
    }

    std::string path_;
    size_t window_;
    int fd_ = -1;
    int64_t count_ = 0;
    int64_t first_ = 0;
    int64_t loaded_ = 0;
    std::vector<uint8_t> buf_;
};
