/*
 * Folds the searched text once, streams systems, planets, moons and races into one shared hit
 * list, and sorts that list by how well each name fits.
 */
#include "browser/find.h"

#include <fmt/format.h>

#include <algorithm>

#include "display/name_fold.h"
#include "sector/text.h"
#include "sector/record_access.h"

namespace {

struct Hit {
    FoundRecord record;
    display::NameFit fit;
};

template <typename R>
void Scan(const std::string& base, PageKind page, const std::string& needle, size_t limit, std::vector<Hit>& out) {
    RecordStream<R> file(base + R::kExtension);
    R r;
    // The limit is tested before next(), so a full list reads no further record.
    while (out.size() < limit && file.next(r)) {
        if (r.name.empty()) continue;
        std::string name = Cp1252ToUtf8(r.name);
        const display::NameFit fit = display::FitOf(display::FoldName(name), needle);
        if (fit == display::NameFit::None) continue;
        out.push_back({{page, static_cast<int32_t>(file.index()), std::move(name)}, fit});
    }
}

}  // namespace

std::vector<FoundRecord> FindByName(const std::string& base, std::string_view utf8, size_t limit) {
    std::vector<FoundRecord> out;
    const std::string needle = display::FoldName(utf8);
    // Tested after folding, so text that folds to nothing also returns here, before a file is
    // touched.
    if (needle.empty()) return out;
    std::vector<Hit> hits;
    // The limit counts across the four scans: with limit 50 and 40 systems found, planets get at
    // most 10. Ranking then only orders what was collected.
    Scan<SystemRecord>(base, PageKind::Stars, needle, limit, hits);
    Scan<PlanetRecord>(base, PageKind::Planets, needle, limit, hits);
    Scan<MoonRecord>(base, PageKind::Moons, needle, limit, hits);
    Scan<AlienRecord>(base, PageKind::Aliens, needle, limit, hits);
    // The names that are the text come first, then those that start with it.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.fit > b.fit; });
    for (Hit& h : hits) out.push_back(std::move(h.record));
    return out;
}

std::string FoundText(const FoundRecord& found) {
    // The last branch may say "Race" for whatever is left, since FindByName yields no Colony hits.
    const char* kind = found.page == PageKind::Stars    ? "System"
                       : found.page == PageKind::Planets ? "Planet"
                       : found.page == PageKind::Moons   ? "Moon"
                                                         : "Race";
    return fmt::format("{} {}  {}", kind, found.index, found.name);
}
