#pragma once
// Runs work in a child process whose files cannot grow past `limit` bytes, the way a full disk
// stops a write part-way. True when work reported the failure with an IoError.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "common/errors.h"

template <typename Work>
bool FailsWithIoErrorUnderFileSizeLimit(rlim_t limit, Work work) {
    const pid_t child = fork();
    if (child == -1) std::abort();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const rlimit cap{limit, limit};
        setrlimit(RLIMIT_FSIZE, &cap);
        try {
            work();
        } catch (const IoError&) {
            _exit(0);
        } catch (...) {
            _exit(2);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
