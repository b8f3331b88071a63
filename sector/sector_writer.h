#pragma once
// Where a writer's systems go. An existing sector is appended to under its lock. A new sector is
// built under temporary names beside it and takes its name, every file at once, when its header
// and first system are on disk: a first write that fails leaves no sector, so the same command
// can simply be run again, and no program ever sees a sector without its header.
//
// Whether the sector is there is looked at under the lock the write holds (the folder's lock for
// a sector not yet there), so of two writers started together exactly one creates it.
#include <memory>
#include <optional>
#include <string>

#include "common/output_file.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"

enum class SectorStart {
    Append,   // add to the sector; it is created when it does not exist
    New,      // a new sector; SectorAlreadyExists when one is there
    Replace,  // a new sector, replacing any that is there
};

// Refused: a new sector was asked for and one is there. An IoError, so every place that
// reports a failed write reports it too.
class SectorAlreadyExists : public IoError {
public:
    explicit SectorAlreadyExists(const std::string& base);
};

class SectorWriter {
public:
    // Looks and locks; nothing is written yet (SectorBusy, SectorAlreadyExists, IoError).
    SectorWriter(const std::string& base, const std::string& sectorName, SectorStart start);
    ~SectorWriter();  // a new sector never born leaves nothing behind
    SectorWriter(const SectorWriter&) = delete;
    SectorWriter& operator=(const SectorWriter&) = delete;

    SectorAppender& files() { return *files_; }
    // After each committed system: the first one of a new sector is flushed and the sector
    // takes its name (the old one's files, when replaced, go at the same moment).
    void committed();
    void close();
    bool isNew() const { return !build_.empty(); }
    // An error about a file of the sector being built, told of the file it becomes.
    IoError named(const IoError& e) const;

private:
    std::string base_, build_;  // build_: the temporary base name of a sector not yet born
    std::optional<FolderLock> folder_;
    std::optional<SectorLock> old_;  // the sector being replaced
    std::optional<SectorAppender> files_;
};
