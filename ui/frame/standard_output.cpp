/*
 * Flushes both the C++ and the C buffer of standard output, then settles the exit status.
 */
#include "ui/frame/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace frame {

int FinishStandardOutput(const Identity& program, int status) {
    // Cleared so that a stale error is not reported as the reason.
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout) && !std::cout.bad()) return status;
    const std::string why = error != 0 ? std::strerror(error) : "the write was cut short";
    std::cerr << program.name << ": standard output could not be written (" << why << ")\n";
    std::clearerr(stdout);
    // An earlier failure keeps its own status.
    return status == kDone ? kFailed : status;
}

}  // namespace frame
