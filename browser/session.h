#pragma once
// The browser's state for the whole run: the open sector, the page on show and one record
// index per page. Loading tests a sector before it replaces the open one; navigation never
// moves an index outside its file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/version.h"
#include "browser/library.h"
#include "sector/records.h"

enum class PageKind : uint8_t { Planets = 1, Moons = 2, Stars = 3, Aliens = 4, Colony = 5 };
constexpr int kPageCount = 5;
inline int PageSlot(PageKind p) { return static_cast<int>(p) - 1; }

enum class LoadResult { Accepted = 0, Refused = 2 };

// The record on show with what its page needs besides it.
struct PlanetOnShow {
    PlanetRecord planet;
    SystemRecord system;  // empty when the planet's system is missing
    int star = 1;         // 1..3
};
struct MoonOnShow {
    MoonRecord moon;
};
struct StarOnShow {
    SystemRecord system;
};
struct AlienOnShow {
    AlienRecord race;
};
struct ColonyOnShow {
    ColonyRecord colony;
};
struct NoRecords {};       // the page's file holds no record: the page is cleared
struct NoAlienRaces {};    // Aliens chosen without races: the session moved to Stars

using RecordOnShow =
    std::variant<NoRecords, NoAlienRaces, PlanetOnShow, MoonOnShow, StarOnShow, AlienOnShow, ColonyOnShow>;

class BrowserSession {
public:
    explicit BrowserSession(BrowserLibrary& library) : library_(library) {}

    // Counts, tests and (once) upgrades the sector at base; on acceptance it becomes the open
    // sector with every index at 0 on the Planets page. A refused sector changes nothing.
    LoadResult LoadSector(const std::string& base);

    bool isOpen() const { return !base_.empty(); }
    const std::string& base() const { return base_; }
    const std::string& caption() const { return caption_; }  // UTF-8
    // Why the last load could not upgrade an old sector ("" when it did or had no need): the
    // sector is browsed as it is and keeps its old version, so the next load tries again.
    const std::string& upgradeError() const { return upgradeError_; }
    PageKind page() const { return page_; }
    int32_t index(PageKind p) const { return index_[PageSlot(p)]; }
    int32_t count(PageKind p) const { return count_[PageSlot(p)]; }
    int32_t currentIndex() const { return index(page_); }
    int32_t currentSystem() const { return currentSystem_; }

    void setPage(PageKind p) { page_ = p; }
    void setIndex(PageKind p, int32_t i);  // ignored outside 0 .. count-1
    void first();
    void previous();
    void next();
    void last();
    // The text of Edit110: a whole number v with 0 <= v < count becomes the index.
    bool goTo(std::string_view text);
    // Re-counts a page's file (after a write that may have added records).
    void recount();
    // Whether a file of the open sector was written, replaced, created or removed since it was
    // last counted (another program's write, or one of our own not yet recounted).
    bool filesChanged() const;

    // Reads the record on show and its owners, sets the current system.
    RecordOnShow ShowCurrentRecord();
    // The first colony on the planet on show, for "Go to Colony"; nullopt when there is none.
    std::optional<int32_t> FindPlanetColony(int32_t planet) const;

    // Size, modification time and file number of each file of the sector.
    using FilesStamp = std::array<std::array<int64_t, 3>, 9>;

private:
    static FilesStamp StampOf(const std::string& base);
    void countRecords(const std::string& base, std::array<int32_t, kPageCount>& counts) const;
    void UpgradeSector(const std::string& base, NameRecord header);
    void RebuildEmpires(const std::string& base, int32_t raceCount);

    BrowserLibrary& library_;
    std::string base_;
    std::string caption_;
    std::string upgradeError_;
    PageKind page_ = PageKind::Planets;
    std::array<int32_t, kPageCount> index_{};
    std::array<int32_t, kPageCount> count_{};
    int32_t currentSystem_ = 0;
    FilesStamp stamp_{};
};

constexpr const char* kBrowserTitle = "Quillon Browser v" QUILLON_SHORT_VERSION;
