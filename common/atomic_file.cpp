/*
 * Writes new content to a synced temporary file, then renames it over the target. WriteTemporary
 * does the first half under a TempFile guard and passes the finished name to StagedFile. There a
 * non-empty temp_ means the file is still uncommitted and the destructor must remove it.
 */
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "common/errors.h"

namespace {

// Removes the temporary file unless the rename took it.
struct TempFile {
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!keep) ::unlink(path.c_str());
    }
};

// Writes content to a new temporary file beside path, synced and closed; returns its name.
std::string WriteTemporary(const std::string& path, std::string_view content) {
    TempFile temp;
    // mkstemp overwrites the X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> pattern(path.begin(), path.end());
    for (const char c : std::string_view(".saving-XXXXXX")) pattern.push_back(c);
    pattern.push_back('\0');
    temp.fd = ::mkstemp(pattern.data());
    if (temp.fd < 0) throw IoError("write", path, errno);
    temp.path = pattern.data();

    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old {};
    // umask can only be read by setting it, so the old value is put back at once. With a mask of
    // 022 a new file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
    ::fchmod(temp.fd, mode);

    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(temp.fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 is reported as EIO, since retrying it could loop forever.
        if (n <= 0) throw IoError("write", path, n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
    if (::fsync(temp.fd) != 0) throw IoError("write", path, errno);
    const int fd = temp.fd;
    // Cleared before close so that the guard does not close the descriptor again if close fails.
    temp.fd = -1;
    if (::close(fd) != 0) throw IoError("write", path, errno);
    temp.keep = true;
    return temp.path;
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view content) {
    StagedFile staged(path, content);
    staged.commit();
}

StagedFile::StagedFile(const std::string& path, std::string_view content)
    : path_(path), temp_(WriteTemporary(path, content)) {}

StagedFile::~StagedFile() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

// Emptying the source's temp_ leaves one owner, so the moved-from object removes nothing.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), temp_(std::exchange(other.temp_, std::string())) {}

void StagedFile::commit() {
    if (::rename(temp_.c_str(), path_.c_str()) != 0) throw IoError("replace", path_, errno);
    temp_.clear();
}
