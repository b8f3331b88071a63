#pragma once
// A change to several files of one sector that lands whole or not at all, across a failed
// write, a failed rename and a kill at any moment.
//
// The new contents are written to temporary files beside their targets and flushed; then a
// small journal (BASE.commit) lists every step, and only then is anything visible changed:
// in-place patches first, renames last. The journal is removed once every step is done. A
// program that is stopped part-way leaves the journal, and the next one that takes the
// sector's lock (SectorLock does this) rolls the change forward; when that cannot be done it
// rolls it back from the old bytes the journal keeps. Either way every program then sees the
// whole old state or the whole new one.
//
// A commit needs the sector's writer lock; the constructor takes it (or shares the caller's).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/output_file.h"
#include "sector/sector_lock.h"

class SectorCommit {
public:
    explicit SectorCommit(const std::string& base);
    // For the birth of a sector, which has no lock of its own yet: the caller holds the
    // folder's lock (FolderLock).
    struct FolderHeld {};
    SectorCommit(const std::string& base, FolderHeld);
    ~SectorCommit();  // a commit never done leaves nothing behind
    SectorCommit(const SectorCommit&) = delete;
    SectorCommit& operator=(const SectorCommit&) = delete;

    // Replaces (or creates) path, a file in the sector's folder, with content. The temporary
    // file is written and flushed here (IoError naming path); the target changes at commit().
    // May be called from several threads at once.
    void replace(const std::string& path, std::string_view content);
    // Replaces path with a file the caller has already written and flushed beside it (a
    // temporary of TemporaryFor); the commit owns it from now on.
    void replaceWith(const std::string& path, const std::string& temporary);
    // Removes path at commit() when it exists.
    void remove(const std::string& path);
    // Changes bytes in place: `after` is written at offset, `before` is what is there now.
    void patch(const std::string& path, int64_t offset, std::vector<uint8_t> before, std::vector<uint8_t> after);

    // All or nothing: IoError naming the file and the cause, with every file as it was.
    void commit();

private:
    struct Replacement;
    struct Patch;
    void discard() noexcept;

    std::optional<SectorLock> lock_;
    std::string base_;
    std::mutex mutex_;
    std::vector<Replacement> replacements_;
    std::vector<Patch> patches_;
    bool done_ = false;
};

// Temporaries come from CreateTemporaryBeside (common/output_file.h): names of that form next to
// a sector's files are the sector's own, and the next writer under the lock removes any left.

// Completes or undoes an interrupted commit of BASE, then removes our stale temporaries of
// its files. The caller holds the sector's lock (SectorLock calls this when it takes it).
// IoError when the sector cannot be brought to one state.
void SettleSector(const std::string& base);

// For a reader opening a sector: when a commit of it was interrupted, takes the lock (which
// settles it) and lets it go. Cheap when there is none.
void SettleBeforeReading(const std::string& base);

// True when BASE has an unfinished commit on disk.
bool HasPendingCommit(const std::string& base);

// For fault-injection tests: the hook of common/output_file.h sees every system call of a
// commit, its recovery and its temporaries ("write", "fsync", "link", "rename", "unlink", ...).
inline void SetCommitFaultHook(FaultHook hook) { SetFaultHook(hook); }
