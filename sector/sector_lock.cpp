#include "sector/sector_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "common/regular_file.h"
#include "sector/commit.h"
#include "sector/sector_files.h"

namespace {

// flock belongs to an open file, not to a process: a second open() in this process would
// refuse us. So the process keeps one descriptor per locked sector and counts its holders.
struct Held {
    int fd = -1;
    int holders = 0;
};

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, Held>& Registry() {
    static std::map<std::string, Held> held;
    return held;
}

// The same .sun reached by two spellings of its path is one lock.
std::string KeyOf(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return path;
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The lock belongs to the file .sun names when it is taken: a new sector put in place of the old
// one while we waited has a .sun of its own, and its lock is the one to take.
bool StillNamed(int fd, const std::string& path) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

bool TakeLock(int fd, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

}  // namespace

SectorBusy::SectorBusy(const std::string& path) : IoError("lock", path, kSectorBusyText) {}

SectorLock::SectorLock(const std::string& base, std::chrono::milliseconds wait, SunMissing missing) {
    const std::string path = SectorPath(base, ext::Sun);
    // Read access is enough for flock, so a read-only sector can still be locked (its writes
    // then fail on their own, with their own message).
    int fd = -1;
    if (missing == SunMissing::Create) {
        try {
            fd = OpenRegularFile(path, O_RDONLY | O_CREAT);
        } catch (const IoError&) {
        }
    }
    if (fd < 0) fd = OpenRegularFile(path, O_RDONLY);
    std::lock_guard<std::mutex> guard(RegistryMutex());
    std::string key = KeyOf(fd, path);
    auto& held = Registry();
    if (auto it = held.find(key); it != held.end()) {
        ::close(fd);
        ++it->second.holders;
        key_ = key;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (!TakeLock(fd, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()))) {
            ::close(fd);
            throw SectorBusy(path);
        }
        if (StillNamed(fd, path)) break;
        ::close(fd);
        fd = OpenRegularFile(path, O_RDONLY);
        key = KeyOf(fd, path);
        if (auto it = held.find(key); it != held.end()) {
            ::close(fd);
            ++it->second.holders;
            key_ = key;
            return;
        }
    }
    // The first holder finds the sector as the last writer left it: an interrupted commit is
    // finished or undone, and stale temporaries are removed, before anything else is written.
    try {
        SettleSector(base);
    } catch (...) {
        ::close(fd);
        throw;
    }
    held[key] = Held{fd, 1};
    key_ = key;
}


SectorLock::SectorLock(SectorLock&& other) noexcept : key_(std::move(other.key_)) { other.key_.clear(); }

SectorLock::~SectorLock() {
    if (key_.empty()) return;
    std::lock_guard<std::mutex> guard(RegistryMutex());
    auto& held = Registry();
    const auto it = held.find(key_);
    if (it == held.end()) return;
    if (--it->second.holders > 0) return;
    ::close(it->second.fd);  // closing the last descriptor releases the lock
    held.erase(it);
}
