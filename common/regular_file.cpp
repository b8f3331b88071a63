/*
 * Opens first and then inspects the descriptor with fstat rather than the path, so the file that
 * was checked is the very one returned, and closes it on each refusal.
 */
#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/errors.h"

int OpenRegularFile(const std::string& path, int flags, mode_t mode) {
    // O_NONBLOCK keeps the open itself from waiting for a pipe's writer.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) throw IoError("open", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may overwrite errno, so the cause is saved first.
        const int e = errno;
        ::close(fd);
        throw IoError("open", path, e);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) throw IoError("open", path, EISDIR);
        throw IoError("open", path, "not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
