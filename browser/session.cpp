/*
 * Keeps the open sector's state and turns a page and index into the record to show. LoadSector
 * tests a sector, upgrades an old one, then stamps and counts its files; navigation moves the
 * indexes within those counts, and ShowCurrentRecord reads the record afresh from disk. After a
 * write, filesChanged compares a new stamp with the stored one, and recount takes new counts and
 * pulls the indexes back into range. Until a sector is accepted the counts are zero, so no index
 * can leave 0.
 */
#include "browser/session.h"

#include <charconv>
#include <algorithm>
#include <filesystem>
#include <limits>

#include <sys/stat.h>

#include "browser/star_page.h"
#include "sector/codes.h"
#include "sector/commit.h"
#include "sector/record_access.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "sector/text.h"

namespace {

// Record counts are 64-bit but page indexes are 32-bit; a larger count is capped rather than
// wrapping to a negative number.
int32_t ToCount(int64_t n) {
    return n > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(n);
}

// A holder list may be shorter than the race count; races beyond its end get 0.
int32_t Entry(const std::vector<int32_t>& holder, size_t race) { return race < holder.size() ? holder[race] : 0; }

constexpr size_t kCaptionLength = 70;

}  // namespace

// The stamp is compared slot by slot, so the order of the extensions must stay fixed and their
// number must match the nine slots of FilesStamp.
BrowserSession::FilesStamp BrowserSession::StampOf(const std::string& base) {
    FilesStamp stamp{};
    size_t i = 0;
    for (const char* e : {ext::Sun, ext::Pln, ext::Mon, ext::Aln, ext::Col, ext::Con, ext::Emp, ext::Nam, ext::Cmt}) {
        struct stat st {};
        if (::stat((base + e).c_str(), &st) == 0) {
            // The time is joined into nanoseconds so that two writes within one second can differ,
            // where the file system keeps such fine times. The file number shows a file replaced
            // by another of the same size and time.
            stamp[i] = {static_cast<int64_t>(st.st_size),
                        static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                        static_cast<int64_t>(st.st_ino)};
        } else {
            // No file has size -1, so a missing file differs from an empty one, and creating or
            // removing a file changes the stamp.
            stamp[i] = {-1, 0, 0};
        }
        ++i;
    }
    return stamp;
}

bool BrowserSession::filesChanged() const { return isOpen() && StampOf(base_) != stamp_; }

void BrowserSession::countRecords(const std::string& base, std::array<int32_t, kPageCount>& counts) const {
    counts[PageSlot(PageKind::Stars)] = ToCount(RecordCount(base + ext::Sun, SystemRecord::kSize));
    counts[PageSlot(PageKind::Planets)] = ToCount(RecordCount(base + ext::Pln, PlanetRecord::kSize));
    counts[PageSlot(PageKind::Moons)] = ToCount(RecordCount(base + ext::Mon, MoonRecord::kSize));
    counts[PageSlot(PageKind::Aliens)] = ToCount(RecordCount(base + ext::Aln, AlienRecord::kSize));
    counts[PageSlot(PageKind::Colony)] = ToCount(RecordCount(base + ext::Col, ColonyRecord::kSize));
}

// Works on the given base and local values through the tests; base_, counts, caption and indexes
// are set only after the last refusal, so a refused sector leaves the open one in place.
LoadResult BrowserSession::LoadSector(const std::string& base) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The star and planet files must exist; without them there is nothing to browse.
    if (!fs::is_regular_file(base + ext::Sun, ec) || !fs::is_regular_file(base + ext::Pln, ec))
        return LoadResult::Refused;
    try {
        // Comes before the header is read, so that the version and name tested below are those
        // left by a completed change.
        SettleBeforeReading(base);
    } catch (const IoError&) {
        return LoadResult::Refused;  // an unfinished change that cannot be completed yet
    }
    auto header = ReadSectorHeader(base);
    if (!header || header->record_kind != 0) return LoadResult::Refused;

    upgradeError_.clear();
    if (header->format_version < NameRecord::kCurrentVersion) {
        try {
            UpgradeSector(base, *header);
        } catch (const IoError& e) {
            // A failed upgrade does not refuse the sector: the message is kept and loading goes on
            // with the files as they are.
            upgradeError_ = e.what();
        }
    }

    // Counted after the upgrade so that the colonies it adds show at once.
    stamp_ = StampOf(base);
    // The stamp above is taken before the counts. A write landing between the two leaves the older
    // stamp behind, so filesChanged reports it; in the other order it would go unnoticed.
    countRecords(base, count_);
    base_ = base;
    // The cut is made while a character is still one byte. Cutting after the conversion could
    // split a UTF-8 sequence. The 70 characters include the title and the dash.
    caption_ = Cp1252ToUtf8(CutTo(std::string(kBrowserTitle) + " - " + header->sector_name, kCaptionLength));
    // A system copy names every sector it starts "New sector": its file's name tells them apart.
    if (header->sector_name == kNewSectorName) {
        // Added after the cut, so a long caption cannot lose the file name that tells the sectors
        // apart.
        caption_ += " (" + std::filesystem::path(base + ext::Sun).filename().string() + ")";
    }
    index_.fill(0);
    page_ = PageKind::Planets;
    currentSystem_ = 0;
    return LoadResult::Accepted;
}

// The header's new version is written last, after every other file: an upgrade cut short by a
// failure leaves the old version, so the sector is upgraded again when next opened.
void BrowserSession::UpgradeSector(const std::string& base, NameRecord header) {
    // Only version 3 has its empire file rebuilt, and this runs before update_data. The header is
    // a copy, so the caller's keeps the old version.
    if (header.format_version == 3) RebuildEmpires(base, ToCount(RecordCount(base + ext::Aln, AlienRecord::kSize)));
    library_.update_data(base, static_cast<uint8_t>(header.format_version));
    header.format_version = NameRecord::kCurrentVersion;
    // The library locks for itself (it keeps its own lock table): ours is taken only around
    // our own writes, never across a library call.
    const SectorLock lock(base);
    RecordFile<NameRecord> nam(base + ext::Nam, RecordFile<NameRecord>::Mode::ReadWrite);
    nam.write(0, header);
    nam.close();
}

// Most figures come from the library's main_colony; military power is summed here from the
// colonies. As main_colony is a library call, it runs before the lock is taken.
void BrowserSession::RebuildEmpires(const std::string& base, int32_t raceCount) {
    EmpireHolders h;
    library_.main_colony(h, base);

    const auto colonies = ReadAll<ColonyRecord>(base + ext::Col);
    // Returns before the file is opened for creation, so an empire file already there is left
    // untouched.
    if (colonies.empty()) return;

    // Summed in 64 bits, as many colonies together can pass the 32-bit limit; the total is capped
    // when the record is written.
    std::vector<int64_t> military(static_cast<size_t>(raceCount), 0);
    for (const ColonyRecord& c : colonies) {
        // Independent colonies (and damaged links) belong to no race.
        if (c.allegiance_id == ColonyRecord::kIndependent || c.allegiance_id >= military.size()) continue;
        military[c.allegiance_id] += c.power;
    }

    const SectorLock lock(base);
    RecordFile<EmpireRecord> emp(base + ext::Emp, RecordFile<EmpireRecord>::Mode::Create);
    // One record is appended per race, in race order and also for a race without colonies, because
    // an empire is later read by its race number.
    for (size_t r = 0; r < military.size(); ++r) {
        EmpireRecord e;
        e.economic_power = Entry(h.economic_power, r);
        e.military_power = static_cast<int32_t>(std::min<int64_t>(military[r], std::numeric_limits<int32_t>::max()));
        e.native_population = Entry(h.native_population, r);
        e.trade_bonus = Entry(h.trade_bonus, r);
        e.captive_population = Entry(h.captive_population, r);
        e.independent_population = Entry(h.independent_population, r);
        e.subjects_population = Entry(h.subjects_population, r);
        e.planets = Entry(h.planets, r);
        e.captive_planets = Entry(h.captive_planets, r);
        e.subjugated_planets = Entry(h.subjugated_planets, r);
        e.moons = Entry(h.moons, r);
        e.spare = Entry(h.spare, r);
        e.independent_colonies = Entry(h.independent_colonies, r);
        emp.append(e);
    }
    emp.close();
}

// Indexes are pulled back when a file has shrunk: index 9 with 7 records left becomes 6, and with
// none left 0. An index still in range stays where it was.
void BrowserSession::recount() {
    if (!base_.empty()) {
        stamp_ = StampOf(base_);
        countRecords(base_, count_);
    }
    for (int i = 0; i < kPageCount; ++i) {
        if (index_[i] >= count_[i]) index_[i] = count_[i] > 0 ? count_[i] - 1 : 0;
    }
}

void BrowserSession::setIndex(PageKind p, int32_t i) {
    if (i >= 0 && i < count(p)) index_[PageSlot(p)] = i;
}

void BrowserSession::first() { index_[PageSlot(page_)] = 0; }

void BrowserSession::previous() {
    int32_t& i = index_[PageSlot(page_)];
    if (i > 0) --i;
}

void BrowserSession::next() {
    int32_t& i = index_[PageSlot(page_)];
    // With an empty file the test is 0 < -1, so the index stays 0.
    if (i < count(page_) - 1) ++i;
}

void BrowserSession::last() {
    // An empty page stays at 0 rather than -1.
    index_[PageSlot(page_)] = count(page_) > 0 ? count(page_) - 1 : 0;
}

bool BrowserSession::goTo(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int32_t v = 0;
    // The number must fill the trimmed text: " 12 " gives 12, while "12a" stops at the a and is
    // refused. A number too large for 32 bits sets ec and is refused too.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) return false;
    if (v < 0 || v >= count(page_)) return false;
    index_[PageSlot(page_)] = v;
    return true;
}

// Follows the record's links up to its system to set currentSystem_. When a link on the way cannot
// be read, the record is still shown and currentSystem_ keeps its earlier value. The planet page
// is the exception: it takes the planet's system number before that system is read.
RecordOnShow BrowserSession::ShowCurrentRecord() {
    const int32_t i = currentIndex();
    switch (page_) {
    case PageKind::Planets: {
        auto p = ReadRecordAt<PlanetRecord>(base_, i);
        if (!p) return NoRecords{};
        PlanetOnShow show{*p, SystemRecord{}, 1};
        currentSystem_ = p->system_id;
        if (auto s = ReadRecordAt<SystemRecord>(base_, p->system_id)) {
            show.system = *s;
            const int stars = std::min<int>(s->star_count, kMaxStars);
            // The last star whose first planet is not past i wins. With first planets 40 and 43,
            // planet 41 belongs to star 1 and planet 44 to star 2. This relies on the first
            // planets rising from star to star; the count is capped so that a damaged one cannot
            // run past the array.
            for (int k = 1; k <= stars; ++k) {
                if (s->first_planet[k - 1] <= i) show.star = k;
            }
        }
        return show;
    }
    case PageKind::Moons: {
        auto m = ReadRecordAt<MoonRecord>(base_, i);
        if (!m) return NoRecords{};
        if (auto p = ReadRecordAt<PlanetRecord>(base_, m->planet_id)) currentSystem_ = p->system_id;
        return MoonOnShow{*m};
    }
    case PageKind::Stars: {
        auto s = ReadRecordAt<SystemRecord>(base_, i);
        if (!s) return NoRecords{};
        currentSystem_ = i;
        return StarOnShow{*s};
    }
    case PageKind::Aliens: {
        if (count(PageKind::Aliens) <= 0) {
            // The page really changes here, so the caller has to show Stars on receiving
            // NoAlienRaces; the currentSystem_ is left alone.
            page_ = PageKind::Stars;
            return NoAlienRaces{};
        }
        auto a = ReadRecordAt<AlienRecord>(base_, i);
        if (!a) return NoRecords{};
        if (auto p = ReadRecordAt<PlanetRecord>(base_, HomePlanet(*a))) currentSystem_ = p->system_id;
        return AlienOnShow{*a};
    }
    case PageKind::Colony: {
        auto c = ReadRecordAt<ColonyRecord>(base_, i);
        if (!c) return NoRecords{};
        std::optional<PlanetRecord> p;
        if (c->world_kind == world_kind::kPlanet) {
            p = ReadRecordAt<PlanetRecord>(base_, c->world_id);
        } else if (c->world_kind == world_kind::kMoon) {
            // A moon names only its planet, so the system is reached in two steps, moon to planet
            // to system.
            if (auto m = ReadRecordAt<MoonRecord>(base_, c->world_id)) p = ReadRecordAt<PlanetRecord>(base_, m->planet_id);
        }
        if (p) currentSystem_ = p->system_id;
        return ColonyOnShow{*c};
    }
    }
    return NoRecords{};
}

// Scans from colony 0 with one open file, so the lowest number wins. The kind is tested as well as
// the number because a moon can have the same number as a planet. An unreadable record is skipped,
// and a missing file counts as empty.
std::optional<int32_t> BrowserSession::FindPlanetColony(int32_t planet) const {
    RecordReader<ColonyRecord> col(base_ + ColonyRecord::kExtension);
    const int64_t n = col.count();
    for (int64_t k = 0; k < n; ++k) {
        auto c = col.read(k);
        if (c && c->world_id == planet && c->world_kind == world_kind::kPlanet) return static_cast<int32_t>(k);
    }
    return std::nullopt;
}
