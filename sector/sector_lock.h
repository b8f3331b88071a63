#pragma once
// One writer at a time per sector: every program that writes a sector's files holds this
// advisory lock (flock on the sector's .sun) while it writes. A second writer waits briefly and
// is then refused with SectorBusy, before it has changed anything.
#include <chrono>
#include <string>

#include "common/errors.h"

inline constexpr const char* kSectorBusyText = "The sector is being written by another program";
inline constexpr std::chrono::milliseconds kSectorLockWait{2000};

// Another program holds the sector's lock. An IoError, so every place that reports a failed
// write reports this too; its text is kSectorBusyText alone.
class SectorBusy : public IoError {
public:
    explicit SectorBusy(const std::string& path);
    const char* what() const noexcept override { return kSectorBusyText; }
};

// libtharnex carries its own copy of this code and so its own table of held locks: a program
// must not hold a SectorLock across a call into the library that writes (the library's
// writers take the lock themselves), or the two would refuse each other.
//
// Holds the writer's lock on the sector BASE (base name without extension) for its lifetime.
// Taking it again inside the same process (a library call under a program's own lock) shares
// the one lock, so nested writers never refuse each other. Throws SectorBusy when another
// process keeps the lock longer than `wait`, IoError when .sun cannot be opened: a missing .sun
// is an error unless the writer is creating the sector (SunMissing::Create makes an empty one,
// so a new sector is locked before its first file is written).
enum class SunMissing { Fail, Create };

class SectorLock {
public:
    explicit SectorLock(const std::string& base, std::chrono::milliseconds wait = kSectorLockWait,
                        SunMissing missing = SunMissing::Fail);
    SectorLock(const std::string& base, SunMissing missing) : SectorLock(base, kSectorLockWait, missing) {}
    ~SectorLock();
    SectorLock(SectorLock&& other) noexcept;
    SectorLock& operator=(SectorLock&&) = delete;
    SectorLock(const SectorLock&) = delete;
    SectorLock& operator=(const SectorLock&) = delete;

private:
    std::string key_;  // empty once moved from
};

