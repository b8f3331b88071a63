#pragma once
// Another program writing a sector: a child process that holds the sector's writer lock for
// the lifetime of this object.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "sector/sector_lock.h"

class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const std::string& base) {
        int ready[2];
        if (pipe(ready) != 0) std::abort();
        child_ = fork();
        if (child_ == -1) std::abort();
        if (child_ == 0) {
            const SectorLock lock(base, std::chrono::milliseconds(0), SunMissing::Create);
            (void)!write(ready[1], "x", 1);
            pause();
            _exit(0);
        }
        char x = 0;
        if (read(ready[0], &x, 1) != 1) std::abort();  // the child could not take the lock
        close(ready[0]);
        close(ready[1]);
    }
    ~LockHeldElsewhere() {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

private:
    pid_t child_ = -1;
};
