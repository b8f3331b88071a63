/*
 * Gives exact-length reads and writes at a given offset on one open descriptor, and builds on them
 * a pass that changes a record file in place. EditRecords loads a block of whole records, hands it
 * to the caller's edit and writes it back to the same offset when edit returns true. Blocks are
 * written as the pass goes, so an exception midway leaves the earlier blocks changed.
 */
#include "sector/block_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "common/errors.h"
#include "common/regular_file.h"
#include "sector/block_reader.h"

namespace {
}

BlockFile::BlockFile(const std::string& path, bool writable) : path_(path) {
    fd_ = OpenRegularFile(path, writable ? O_RDWR : O_RDONLY);
}

BlockFile::~BlockFile() {
    if (fd_ >= 0) ::close(fd_);
}

int64_t BlockFile::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw IoError("stat", path_, errno);
    return st.st_size;
}

void BlockFile::readAt(uint8_t* out, size_t n, int64_t offset) const {
    while (n > 0) {
        const ssize_t got = ::pread(fd_, out, n, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw IoError("read", path_, errno);
        // pread returns 0 at the end of the file, so without this throw the loop would never
        // finish.
        if (got == 0) throw IoError("read", path_, "the file ended early");
        out += got;
        n -= static_cast<size_t>(got);
        offset += got;
    }
}

void BlockFile::writeAt(const uint8_t* in, size_t n, int64_t offset) const {
    while (n > 0) {
        const ssize_t put = ::pwrite(fd_, in, n, offset);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throw IoError("write", path_, errno);
        in += put;
        n -= static_cast<size_t>(put);
        offset += put;
    }
}

void BlockFile::truncate(int64_t size) const {
    if (::ftruncate(fd_, size) != 0) throw IoError("truncate", path_, errno);
}

int64_t EditRecords(const std::string& path, size_t recordSize,
                    const std::function<bool(uint8_t*, int64_t, size_t)>& edit) {
    BlockFile file(path, true);
    // The division drops a partial record at the end, which edit never sees. recordSize must not
    // be zero.
    const int64_t records = file.size() / static_cast<int64_t>(recordSize);
    // Records of 28 bytes go 37449 to a block; one larger than kReadBlockBytes still gets a block
    // of its own.
    const size_t perBlock = std::max<size_t>(1, kReadBlockBytes / recordSize);
    std::vector<uint8_t> block(perBlock * recordSize);
    for (int64_t first = 0; first < records; first += static_cast<int64_t>(perBlock)) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(perBlock), records - first));
        const int64_t offset = first * static_cast<int64_t>(recordSize);
        file.readAt(block.data(), n * recordSize, offset);
        if (edit(block.data(), first, n)) file.writeAt(block.data(), n * recordSize, offset);
    }
    return records;
}

