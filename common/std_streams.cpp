#include "common/std_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

void EnsureStandardStreams() {
    std::signal(SIGXFSZ, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // open() returns the lowest free descriptor, which is fd itself; anything else means
        // /dev/null is unavailable, and there is nothing better to do than go on.
        if (opened > 2) close(opened);
    }
}
