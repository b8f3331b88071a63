/*
 * Keeps a file of fixed-size records in which a record's number times the record size is its
 * offset. Appended records gather in pending_, numbered straight after the fileRecords_ whole
 * records on disk, until flush() moves them there. count() and read() cover both parts, while
 * readRun() sees only the part on disk. Overwriting and closing flush first, so buffered records
 * reach the file before either goes on.
 */
#include "sector/record_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "common/regular_file.h"

namespace {
// Appends are handed to the system in chunks of about this size.
constexpr size_t kFlushBytes = 1 << 18;

// pwrite may take fewer bytes than asked, so the loop advances by what was written and goes on
// until nothing is left.
void WriteAll(int fd, const uint8_t* data, size_t size, off_t offset, const std::string& path) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoError("write", path, errno);
        }
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
}
}  // namespace

RawRecordFile::~RawRecordFile() {
    try {
        close();
    } catch (...) {
        // A destructor cannot report; callers that care call close() themselves.
    }
}

// The source is left with fd_ at -1, so its destructor closes nothing and the descriptor keeps a
// single owner.
RawRecordFile::RawRecordFile(RawRecordFile&& other) noexcept
    : recordSize_(other.recordSize_), fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)),
      fileRecords_(other.fileRecords_), fileBytes_(other.fileBytes_), pending_(std::move(other.pending_)),
      autoFlush_(other.autoFlush_) {}

RawRecordFile& RawRecordFile::operator=(RawRecordFile&& other) noexcept {
    // Without this test a self-assignment would close the very descriptor it is about to take
    // over.
    if (this != &other) {
        try {
            // Writes out what this object still buffers before its fields are replaced. A failure
            // is dropped here because an exception leaving a noexcept function ends the program.
            close();
        } catch (...) {
        }
        recordSize_ = other.recordSize_;
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        fileRecords_ = other.fileRecords_;
        fileBytes_ = other.fileBytes_;
        pending_ = std::move(other.pending_);
        autoFlush_ = other.autoFlush_;
    }
    return *this;
}

void RawRecordFile::open(const std::string& path, Mode mode) {
    close();
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::Read: flags |= O_RDONLY; break;
        case Mode::ReadWrite: flags |= O_RDWR; break;
        case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        case Mode::OpenOrCreate: flags |= O_RDWR | O_CREAT; break;
    }
    const int fd = OpenRegularFile(path, flags);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        throw IoError("read the size of", path, e);
    }
    // The fields are set only once the open and the size query have succeeded, so a failed open()
    // leaves the object closed.
    fd_ = fd;
    path_ = path;
    fileBytes_ = st.st_size;
    // Rounds down: 1050 bytes of 100-byte records count as 10 records, and the odd 50 bytes show
    // only in fileBytes_.
    fileRecords_ = st.st_size / static_cast<off_t>(recordSize_);
    pending_.clear();
}

int64_t RawRecordFile::count() const {
    return fileRecords_ + static_cast<int64_t>(pending_.size() / recordSize_);
}

bool RawRecordFile::read(int64_t n, uint8_t* out) {
    if (fd_ < 0 || n < 0 || n >= count()) return false;
    if (n >= fileRecords_) {
        // With 10 records on disk, record 12 is the third buffered one and starts at 2 *
        // recordSize_.
        const size_t at = static_cast<size_t>(n - fileRecords_) * recordSize_;
        std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(at),
                  pending_.begin() + static_cast<std::ptrdiff_t>(at + recordSize_), out);
        return true;
    }
    return readRun(n, 1, out) == 1;  // false when the file shrank under us
}

size_t RawRecordFile::readRun(int64_t first, size_t records, uint8_t* out) {
    if (fd_ < 0 || first < 0 || first >= fileRecords_) return 0;
    // Clamped to the records on disk: asking for 8 from record 6 of 10 reads 4. Buffered records
    // are not returned, even when the run reaches them.
    const size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(records), fileRecords_ - first)) * recordSize_;
    size_t got = 0;
    const off_t offset = static_cast<off_t>(first) * static_cast<off_t>(recordSize_);
    while (got < want) {
        const ssize_t r = ::pread(fd_, out + got, want - got, offset + static_cast<off_t>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            throw IoError("read", path_, errno);
        }
        if (r == 0) break;  // the file shrank under us: the whole records read so far
        got += static_cast<size_t>(r);
    }
    return got / recordSize_;
}

void RawRecordFile::write(int64_t n, const uint8_t* in) {
    if (fd_ < 0) throw IoError("write", path_, EBADF);
    if (n < 0 || n > count()) throw IoError("write", path_, "record " + std::to_string(n) + " is past the end");
    // Writing at count() adds one record; anything beyond was refused above, so no gap of
    // unwritten records can arise.
    if (n == count()) {
        append(in);
        return;
    }
    // Record n may still be in the buffer. Written straight to disk, it would be overwritten with
    // the old bytes by the next flush.
    flush();
    WriteAll(fd_, in, recordSize_, static_cast<off_t>(n) * static_cast<off_t>(recordSize_), path_);
}

int64_t RawRecordFile::append(const uint8_t* in, size_t records) {
    if (fd_ < 0) throw IoError("write", path_, EBADF);
    // Taken before the insert, so it is the number of the first record of the batch.
    const int64_t number = count();
    pending_.insert(pending_.end(), in, in + records * recordSize_);
    if (autoFlush_ && pending_.size() >= kFlushBytes) flush();
    return number;
}

void RawRecordFile::flush() {
    if (fd_ < 0 || pending_.empty()) return;
    // A partial record left by a damaged file is overwritten: appends start at a record boundary.
    const off_t at = static_cast<off_t>(fileRecords_) * static_cast<off_t>(recordSize_);
    try {
        WriteAll(fd_, pending_.data(), pending_.size(), at, path_);
    } catch (...) {
        // A write cut short (a full disk) leaves part of the buffer on disk, behind the last
        // whole record where no rollback would look for it.
        if (::ftruncate(fd_, at) == 0) fileBytes_ = at;
        // pending_ and fileRecords_ are unchanged at this point, so count() still includes the
        // buffered records and a later flush() starts again at the same offset.
        throw;
    }
    fileRecords_ += static_cast<int64_t>(pending_.size() / recordSize_);
    fileBytes_ = std::max<int64_t>(fileBytes_, fileRecords_ * static_cast<int64_t>(recordSize_));
    pending_.clear();
}

void RawRecordFile::truncate(int64_t records) {
    if (fd_ < 0) return;
    if (records < 0) records = 0;
    if (records > fileRecords_) {
        // Only buffered records go.
        const size_t keep = static_cast<size_t>(records - fileRecords_) * recordSize_;
        // With 10 records on disk and 5 buffered, a cut to 12 keeps 2 of the buffered ones; a cut
        // to 20 changes nothing.
        if (keep < pending_.size()) pending_.resize(keep);
        return;
    }
    // Cutting at the last whole record on disk still cuts: a failed write or a damaged file
    // may have left a partial record there.
    pending_.clear();
    const off_t size = static_cast<off_t>(records) * static_cast<off_t>(recordSize_);
    if (::ftruncate(fd_, size) != 0) throw IoError("truncate", path_, errno);
    fileRecords_ = records;
    fileBytes_ = size;
}

void RawRecordFile::close() {
    if (fd_ < 0) return;
    try {
        flush();
    } catch (...) {
        ::close(fd_);
        // Marked closed before the error goes on, so the destructor does not try the flush again.
        // The records still buffered are given up.
        fd_ = -1;
        pending_.clear();
        throw;
    }
    // fd_ is cleared before the result is known, so a failed close is not repeated on a number the
    // system may already have given to another file.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw IoError("close", path_, errno);
}

int64_t RecordCount(const std::string& path, size_t recordSize) {
    struct stat st {};
    // Looks at the disk alone, so records still buffered in an open RawRecordFile are not counted.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return st.st_size / static_cast<off_t>(recordSize);
}
