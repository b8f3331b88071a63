/*
 * Checks that a sector has one writing process at a time, while holders inside that process share
 * the lock. A second process is needed to see a refusal or a release, so one test uses a helper
 * that holds the lock and the other forks a child.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "sector/sector_lock.h"
#include "tests/support/temp_dir.h"
#include "tests/support/lock_holder.h"

TEST(SectorLock, AnotherProcessHoldingTheLockRefusesWithTheMessageUntilItEnds) {
    TempDir dir;
    const std::string base = dir.file("s");
    {
        const LockHeldElsewhere holder(base);
        try {
            SectorLock refused(base, std::chrono::milliseconds(100));
            ADD_FAILURE() << "a second writer got the lock";
        } catch (const SectorBusy& e) {
            EXPECT_STREQ("The sector is being written by another program", e.what());
        }
    }
    EXPECT_NO_THROW(SectorLock(base, std::chrono::milliseconds(100)));
}

TEST(SectorLock, NestedHoldersInOneProcessShareTheLockAndTheLastReleasesIt) {
    TempDir dir;
    const std::string base = dir.file("s");
    {
        EXPECT_THROW(SectorLock{base}, IoError) << "an editor of a missing sector";
        EXPECT_FALSE(std::filesystem::exists(base + ".sun"));
        SectorLock outer(base, SunMissing::Create);
        // With no waiting time this succeeds only if both spelling variants lead to the lock
        // already held.
        SectorLock inner(dir.path().string() + "/./s", std::chrono::milliseconds(0));  // other spelling
        SectorLock moved(std::move(inner));
    }
    // Released: a child process can take it at once.
    const pid_t child = fork();
    if (child == 0) {
        try {
            SectorLock lock(base, std::chrono::milliseconds(0));
            // Leaves without running destructors or the test framework's exit code in the child.
            _exit(0);
        } catch (...) {
            _exit(1);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
