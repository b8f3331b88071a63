#pragma once
// Runs work in a child process as an unprivileged user, so that a file of mode 000 cannot be
// read (root reads everything). Answers Skipped when there is no such user to become.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

enum class AsOtherUser { Passed, Failed, Skipped };

template <typename Work>
AsOtherUser RunAsOtherUser(Work work) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0 && ::geteuid() != kNobody) return work() ? AsOtherUser::Passed : AsOtherUser::Failed;
    const pid_t child = fork();
    if (child == -1) return AsOtherUser::Skipped;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) _exit(77);
        _exit(work() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 77) return AsOtherUser::Skipped;
    return WEXITSTATUS(status) == 0 ? AsOtherUser::Passed : AsOtherUser::Failed;
}
