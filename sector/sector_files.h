#pragma once
// The file set of one sector: base name + extension. Starting a sector, opening it for
// append, counting its records, and appending whole systems that either land complete or
// are rolled back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sector/record_file.h"
#include "sector/records.h"
#include "sector/sector_lock.h"

namespace ext {
inline constexpr const char* Sun = ".sun";
inline constexpr const char* Pln = ".pln";
inline constexpr const char* Mon = ".mon";
inline constexpr const char* Aln = ".aln";
inline constexpr const char* Nam = ".nam";
inline constexpr const char* Col = ".col";
inline constexpr const char* Con = ".con";
inline constexpr const char* Emp = ".emp";
inline constexpr const char* Cmt = ".cmt";
inline constexpr const char* Trd = ".trd";  // the trade computed from the others (polisium)
}  // namespace ext

inline std::string SectorPath(const std::string& base, const char* extension) { return base + extension; }

// The header written into a new sector's .nam.
NameRecord SectorHeader(const std::string& sectorName);

// Creates every file of the set afresh (emptied), writes the header and removes the companion
// files base.aln1, base.csv, base_RP.csv and base.trd.
void StartSector(const std::string& base, const std::string& sectorName);

// Makes sure the whole set exists: when none of it does it is created with the header; when
// some files exist only the missing ones are created (a new .nam gets the header) and the
// existing ones are left untouched.
void EnsureSectorForAppend(const std::string& base, const std::string& sectorName);

// True when the sector has colonies, contacts or empires.
bool HasCivilisations(const std::string& base);

// The companion files of the base name (base.aln1, base.csv, ...), which a new sector does
// without.
std::vector<std::string> CompanionFiles(const std::string& base);

// True when at least one file of the set exists.
bool SectorExists(const std::string& base);
// What a program asks (or refuses with) before a new sector would replace an existing one.
std::string ReplaceSectorQuestion(const std::string& base);

struct RecordCounts {
    int64_t systems = 0, planets = 0, moons = 0, aliens = 0;
    int64_t colonies = 0, contacts = 0, empires = 0, names = 0;
};
// Record counts of every record file (a missing file counts 0).
RecordCounts CountRecords(const std::string& base);

// The committed part of the system files (other counts 0): every whole system, and the
// planets, moons and races up to the last one whose parent is committed. Records past these
// were left by a cut write or a kill and belong to no system.
RecordCounts CommittedCounts(RecordFile<SystemRecord>& sun, RecordFile<PlanetRecord>& pln,
                             RecordFile<MoonRecord>& mon, RecordFile<AlienRecord>& aln);
// The same for a sector on disk (missing files count 0).
RecordCounts CommittedCounts(const std::string& base);
// Cuts the four files back to their committed part, partial records included.
void TrimUncommitted(RecordFile<SystemRecord>& sun, RecordFile<PlanetRecord>& pln, RecordFile<MoonRecord>& mon,
                     RecordFile<AlienRecord>& aln);

// The header record, when .nam holds one (IoError when .nam is there but cannot be read).
std::optional<NameRecord> ReadSectorHeader(const std::string& base);

// Appends whole units (a system with its planets, moons and races) to .sun/.pln/.mon/.aln.
// Files stay open; begin() marks where a unit starts, commit() closes it out, rollback() drops
// the unit. The disk only ever receives whole units: committed units are handed to the system
// together, at the latest 100 ms or 256 KiB after they were committed, and at flush()/close().
// A write that fails truncates every file back to the last whole unit on disk.
//
// .sun is the commit record: a system is written after its planets, moons and races, so what
// lies past the last committed system's children (orphans and partial records left by a kill
// or a full disk) belongs to no system. Opening trims it, so new records never number after
// it. The appender holds the sector's writer lock (SectorBusy when another program has it).
// For fault-injection tests: called by every appender flush once planets, moons and races
// are written and before .sun is (nullptr: nothing).
void SetBeforeSystemsWrittenHook(void (*hook)());

class SectorAppender {
public:
    explicit SectorAppender(const std::string& base);  // created when missing
    ~SectorAppender();

    void begin();
    void commit();
    void rollback() noexcept;
    void flush();
    void close();

    RecordFile<SystemRecord> sun;
    RecordFile<PlanetRecord> pln;
    RecordFile<MoonRecord> mon;
    RecordFile<AlienRecord> aln;

private:
    SectorLock lock_;  // taken before the constructor opens a file; the destructor closes them first
    int64_t mark_[4] = {0, 0, 0, 0};
    int64_t durable_[4] = {0, 0, 0, 0};
    int64_t lastFlushMs_ = 0;
    bool open_ = false;
};
