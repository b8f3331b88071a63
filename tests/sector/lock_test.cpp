#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "sector/sector_lock.h"
#include "temp_dir.h"

namespace {

// Another process holding the sector's lock until the returned pid is killed.
pid_t HoldLockInChild(const std::string& base) {
    int ready[2];
    if (pipe(ready) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        SectorLock lock(base, std::chrono::milliseconds(0));
        const char ok = 1;
        (void)!write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    char ok = 0;
    (void)!read(ready[0], &ok, 1);
    close(ready[0]);
    close(ready[1]);
    return child;
}

void Stop(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

TEST(SectorLock, AnotherProcessHoldingTheLockRefusesWithTheMessageUntilItEnds) {
    TempDir dir;
    const std::string base = dir.file("s");
    const pid_t holder = HoldLockInChild(base);
    try {
        SectorLock refused(base, std::chrono::milliseconds(100));
        ADD_FAILURE() << "a second writer got the lock";
    } catch (const SectorBusy& e) {
        EXPECT_STREQ("The sector is being written by another program", e.what());
    }
    Stop(holder);
    EXPECT_NO_THROW(SectorLock(base, std::chrono::milliseconds(100)));
}

TEST(SectorLock, NestedHoldersInOneProcessShareTheLockAndTheLastReleasesIt) {
    TempDir dir;
    const std::string base = dir.file("s");
    {
        SectorLock outer(base);
        SectorLock inner(dir.path.string() + "/./s", std::chrono::milliseconds(0));  // other spelling
        SectorLock moved(std::move(inner));
    }
    // Released: a child process can take it at once.
    const pid_t child = fork();
    if (child == 0) {
        try {
            SectorLock lock(base, std::chrono::milliseconds(0));
            _exit(0);
        } catch (...) {
            _exit(1);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
