/*
 * Streams a file's whole records in order: the constructor fixes the count and sizes the buffer,
 * then next() hands out pointers into that buffer, refilling it once all held records are used.
 */
#include "sector/record_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/regular_file.h"
#include "sector/block_reader.h"

RawRecordStream::RawRecordStream(const std::string& path, size_t recordSize, bool required)
    : path_(path), recordSize_(recordSize) {
    int fd = -1;
    try {
        fd = OpenRegularFile(path, O_RDONLY);
    } catch (const IoError& e) {
        if (required || !e.missing()) throw;
        return;  // missing: no records
    }
    file_ = ::fdopen(fd, "rb");
    if (!file_) {
        // Saved first, as close() may overwrite errno.
        const int e = errno;
        ::close(fd);
        throw IoError("open", path, e);
    }
    if (std::fseek(file_, 0, SEEK_END) == 0) {
        const long bytes = std::ftell(file_);
        // Division drops a trailing partial record: 400 bytes of 196-byte records count as 2.
        if (bytes > 0) count_ = bytes / static_cast<long>(recordSize_);
        std::fseek(file_, 0, SEEK_SET);
    }
    // A whole number of records, at least one, so a full read never splits a record.
    buffer_.resize(std::max<size_t>(1, kReadBlockBytes / recordSize_) * recordSize_);
}

RawRecordStream::~RawRecordStream() {
    if (file_) std::fclose(file_);
}

const uint8_t* RawRecordStream::next() {
    if (!file_ || index_ + 1 >= count_) return nullptr;
    if (pos_ == held_) {
        const size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        if (got < buffer_.size() && std::ferror(file_)) throw IoError("read", path_, errno);
        held_ = got / recordSize_;
        pos_ = 0;
        // The file shrank after it was counted; the stream ends early.
        if (held_ == 0) return nullptr;
    }
    ++index_;
    return buffer_.data() + (pos_++) * recordSize_;
}
