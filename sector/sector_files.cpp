/*
 * Creates, checks, counts and appends to the set of files that share one base name. Free functions
 * start a set or fill its gaps, and CommittedCounts compares parent ids with record counts to find
 * how much of the four system files can be kept. SectorAppender takes the sector lock, trims the
 * loose tail, then gathers units in memory. It keeps two sets of counts: mark_, where the current
 * unit starts, and durable_, what is known to be on disk. rollback() returns to the first, a
 * failed flush() to the second.
 */
#include "sector/sector_files.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "sector/chronicle.h"

namespace fs = std::filesystem;

namespace {
// The record files of a set, in the order they are created.
constexpr const char* kRecordFiles[] = {ext::Pln, ext::Mon, ext::Sun, ext::Aln, ext::Nam,
                                        ext::Con, ext::Col, ext::Emp};
constexpr const char* kCompanionSuffixes[] = {".aln1", ".csv", "_RP.csv", ext::Trd};

void (*g_beforeSystemsWritten)() = nullptr;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void CreateEmpty(const std::string& path) {
    RawRecordFile f(1, path, RawRecordFile::Mode::Create);
    f.close();
}

void CreateHeaderFile(const std::string& base, const std::string& sectorName) {
    RecordFile<NameRecord> nam(SectorPath(base, ext::Nam), RecordFile<NameRecord>::Mode::Create);
    nam.append(SectorHeader(sectorName));
    nam.close();
}
}  // namespace

NameRecord SectorHeader(const std::string& sectorName) {
    NameRecord header;
    header.record_kind = 0;
    header.format_version = NameRecord::kCurrentVersion;
    // A name from a file name or a command line may carry control characters; a header holds
    // a line of text.
    std::string name = sectorName.substr(0, 50);
    for (char& c : name) {
        // The cast matters where char is signed: a byte such as 0xC3 would be negative there,
        // count as below 0x20 and be blanked, spoiling accented letters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    header.sector_name = name;
    return header;
}

void StartSector(const std::string& base, const std::string& sectorName) {
    for (const char* e : kRecordFiles) {
        // This compares addresses, not text. It works because the table holds the very pointer
        // ext::Nam; a literal ".nam" in the table might not match.
        if (e == ext::Nam) continue;
        CreateEmpty(SectorPath(base, e));
    }
    CreateEmpty(SectorPath(base, ext::Cmt));
    CreateHeaderFile(base, sectorName);
    // A new sector has no history yet: a chronicle left from an old one would tell another's.
    {
        std::error_code ec;
        fs::remove(base + ext::Chr, ec);
        if (ec) throw IoError("delete", base + ext::Chr, ec.message());
    }
    for (const char* suffix : kCompanionSuffixes) {
        std::error_code ec;
        fs::remove(base + suffix, ec);
        if (ec) throw IoError("delete", base + suffix, ec.message());
    }
}

bool HasCivilisations(const std::string& base) {
    return RecordCount(SectorPath(base, ext::Col), ColonyRecord::kSize) > 0 ||
           RecordCount(SectorPath(base, ext::Con), ContactRecord::kSize) > 0 ||
           RecordCount(SectorPath(base, ext::Emp), EmpireRecord::kSize) > 0;
}

std::vector<std::string> CompanionFiles(const std::string& base) {
    std::vector<std::string> out;
    for (const char* suffix : kCompanionSuffixes) out.push_back(base + suffix);
    return out;
}

bool SectorExists(const std::string& base) {
    for (const char* e : kRecordFiles) {
        if (Exists(SectorPath(base, e))) return true;
    }
    return Exists(SectorPath(base, ext::Cmt));
}

void EnsureSectorForAppend(const std::string& base, const std::string& sectorName) {
    for (const char* e : kRecordFiles) {
        const std::string path = SectorPath(base, e);
        if (Exists(path)) continue;
        if (e == ext::Nam) {
            CreateHeaderFile(base, sectorName);
        } else {
            CreateEmpty(path);
        }
    }
    if (!Exists(SectorPath(base, ext::Cmt))) CreateEmpty(SectorPath(base, ext::Cmt));
}

RecordCounts CountRecords(const std::string& base) {
    RecordCounts c;
    c.systems = RecordCount(SectorPath(base, ext::Sun), SystemRecord::kSize);
    c.planets = RecordCount(SectorPath(base, ext::Pln), PlanetRecord::kSize);
    c.moons = RecordCount(SectorPath(base, ext::Mon), MoonRecord::kSize);
    c.aliens = RecordCount(SectorPath(base, ext::Aln), AlienRecord::kSize);
    c.colonies = RecordCount(SectorPath(base, ext::Col), ColonyRecord::kSize);
    c.contacts = RecordCount(SectorPath(base, ext::Con), ContactRecord::kSize);
    c.empires = RecordCount(SectorPath(base, ext::Emp), EmpireRecord::kSize);
    c.names = RecordCount(SectorPath(base, ext::Nam), NameRecord::kSize);
    return c;
}

std::optional<NameRecord> ReadSectorHeader(const std::string& base) {
    try {
        RecordFile<NameRecord> nam(SectorPath(base, ext::Nam), RecordFile<NameRecord>::Mode::Read);
        return nam.read(0);
    } catch (const IoError& e) {
        if (!e.missing()) throw;
        return std::nullopt;
    }
}

RecordCounts CommittedCounts(RecordFile<SystemRecord>& sun, RecordFile<PlanetRecord>& pln,
                             RecordFile<MoonRecord>& mon, RecordFile<AlienRecord>& aln) {
    // From each file's end, records whose parent is not committed go: planets of no system,
    // moons of no planet, races of no planet. Damage further in is left to the readers.
    // A record that cannot be read is kept: trimming only ever drops what is known to be loose.
    auto orphan = [](const auto& r, auto parentOf, int64_t parents) { return r && parentOf(*r) >= parents; };
    RecordCounts c;
    c.systems = sun.count();
    c.planets = pln.count();
    // Ids count from 0, so an id equal to the number of parents already points past the end. With
    // 10 systems and 45 planets whose last three have system_id 10, the loop drops records 44, 43
    // and 42, stops at 41, which belongs to system 9, and leaves 42.
    while (c.planets > 0 && orphan(pln.read(c.planets - 1), [](const PlanetRecord& p) { return int64_t{p.system_id}; },
                                   c.systems)) {
        --c.planets;
    }
    c.moons = mon.count();
    // The limit is the trimmed planet count, not pln.count(). In the same example a last moon with
    // planet_id 43 goes too, though that planet record is still in the file, so planets must be
    // settled before moons and races.
    while (c.moons > 0 && orphan(mon.read(c.moons - 1), [](const MoonRecord& m) { return int64_t{m.planet_id}; },
                                 c.planets)) {
        --c.moons;
    }
    c.aliens = aln.count();
    while (c.aliens > 0 && orphan(aln.read(c.aliens - 1), [](const AlienRecord& a) { return HomePlanet(a); },
                                  c.planets)) {
        --c.aliens;
    }
    return c;
}

RecordCounts CommittedCounts(const std::string& base) {
    using Mode = RawRecordFile::Mode;
    auto open = [&]<typename R>(RecordFile<R>& f, const char* e) {
        const std::string path = SectorPath(base, e);
        if (Exists(path)) f.open(path, Mode::Read);
    };
    RecordFile<SystemRecord> sun;
    RecordFile<PlanetRecord> pln;
    RecordFile<MoonRecord> mon;
    RecordFile<AlienRecord> aln;
    open(sun, ext::Sun);
    open(pln, ext::Pln);
    open(mon, ext::Mon);
    open(aln, ext::Aln);
    return CommittedCounts(sun, pln, mon, aln);
}

void TrimUncommitted(RecordFile<SystemRecord>& sun, RecordFile<PlanetRecord>& pln, RecordFile<MoonRecord>& mon,
                     RecordFile<AlienRecord>& aln) {
    const RecordCounts c = CommittedCounts(sun, pln, mon, aln);
    // No whole system is dropped, since c.systems is sun.count() itself; the call cuts off a
    // partial record at the end.
    sun.truncate(c.systems);
    pln.truncate(c.planets);
    mon.truncate(c.moons);
    aln.truncate(c.aliens);
}

void SetBeforeSystemsWrittenHook(void (*hook)()) { g_beforeSystemsWritten = hook; }

SectorAppender::SectorAppender(const std::string& base) : lock_(base, SunMissing::Create) {
    using Mode = RawRecordFile::Mode;
    sun.open(SectorPath(base, ext::Sun), Mode::OpenOrCreate);
    pln.open(SectorPath(base, ext::Pln), Mode::OpenOrCreate);
    mon.open(SectorPath(base, ext::Mon), Mode::OpenOrCreate);
    aln.open(SectorPath(base, ext::Aln), Mode::OpenOrCreate);
    // With automatic flushing on, a .sun record could reach the disk ahead of its planets. With it
    // off, flush() sets the order.
    sun.setAutoFlush(false);
    pln.setAutoFlush(false);
    mon.setAutoFlush(false);
    aln.setAutoFlush(false);
    open_ = true;
    TrimUncommitted(sun, pln, mon, aln);
    begin();
    for (int i = 0; i < 4; ++i) durable_[i] = mark_[i];
    lastFlushMs_ = NowMs();
}

// A destructor must not throw, so a failed last flush is swallowed here. A caller who needs to
// know whether the data was written has to call close() itself.
SectorAppender::~SectorAppender() {
    if (!open_) return;
    try {
        close();
    } catch (...) {
    }
}

// Index order is sun, pln, mon, aln, shared with durable_. The counts have to include pending
// records, or rollback() would also drop units that were committed but not yet flushed.
void SectorAppender::begin() {
    mark_[0] = sun.count();
    mark_[1] = pln.count();
    mark_[2] = mon.count();
    mark_[3] = aln.count();
}

void SectorAppender::commit() {
    const size_t pending = sun.pendingBytes() + pln.pendingBytes() + mon.pendingBytes() + aln.pendingBytes();
    // 1 << 18 is 262144 bytes, summed over the four files. Time is checked only when a unit is
    // committed: a small one committed 40 ms after the last flush waits in memory, and a commit at
    // 120 ms writes both.
    if (pending >= (1u << 18) || NowMs() - lastFlushMs_ >= 100) flush();
    begin();
}

// Writes everything pending without looking at mark_, so a half-built unit must be finished or
// rolled back before this or close() is called.
void SectorAppender::flush() {
    try {
        // Planets, moons and races first, the system last: a reader never sees a system whose
        // planets are not yet on disk.
        pln.flush();
        mon.flush();
        aln.flush();
        if (g_beforeSystemsWritten) g_beforeSystemsWritten();
        sun.flush();
    } catch (...) {
        // .sun is cut first so that no system outlasts its children, and each cut has its own
        // handler so that one failure does not stop the rest. Units committed since the last good
        // flush are lost: with durable_[0] at 10 and three systems added since, the count returns
        // to 10 and the three must be appended again.
        try { sun.truncate(durable_[0]); } catch (...) {}
        try { pln.truncate(durable_[1]); } catch (...) {}
        try { mon.truncate(durable_[2]); } catch (...) {}
        try { aln.truncate(durable_[3]); } catch (...) {}
        begin();
        throw;
    }
    durable_[0] = sun.count();
    durable_[1] = pln.count();
    durable_[2] = mon.count();
    durable_[3] = aln.count();
    lastFlushMs_ = NowMs();
}

// Drops just the unit in progress; committed units still waiting in memory lie before mark_ and
// stay. The marks are unchanged, so the next unit can start at once.
void SectorAppender::rollback() noexcept {
    try { sun.truncate(mark_[0]); } catch (...) {}
    try { pln.truncate(mark_[1]); } catch (...) {}
    try { mon.truncate(mark_[2]); } catch (...) {}
    try { aln.truncate(mark_[3]); } catch (...) {}
}

void SectorAppender::close() {
    if (!open_) return;
    // Cleared before the flush, so that if it throws, the destructor does not try again. The lock
    // stays held until the object is destroyed.
    open_ = false;
    flush();
    sun.close();
    pln.close();
    mon.close();
    aln.close();
}

std::string ReplaceSectorQuestion(const std::string& base) {
    return "Sector " + std::filesystem::path(base).filename().string() +
           " already exists. Replace it? Its names, notes and colonies will be lost.";
}
