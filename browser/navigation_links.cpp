/*
 * Turns the record on show and the texts of its page into links, each pairing a control and line
 * with the page and index to open. PageLinks picks the candidates by record type, from record
 * fields for boxes and from bracketed numbers for list lines, and hands them to a Links collector.
 * Links::add is the one gate: it drops an index outside the target file, so callers may pass -1 or
 * a number that no longer exists.
 */
#include "browser/navigation_links.h"

#include <charconv>
#include <cstdlib>
#include <fmt/format.h>
#include <optional>

#include "sector/record_access.h"
#include "sector/text.h"

#include "browser/history_pane.h"

namespace {

const char* KindName(PageKind page) {
    switch (page) {
    case PageKind::Planets: return "planet";
    case PageKind::Moons: return "moon";
    case PageKind::Stars: return "system";
    case PageKind::Aliens: return "race";
    case PageKind::Colony: return "colony";
    }
    return "record";
}

class Links {
public:
    Links(const BrowserSession& session) : session_(session) {}
    void add(std::string control, int line, PageKind page, int64_t index) {
        // The index arrives as 64 bits and is tested before the narrowing cast. With 10 planets, 0
        // to 9 pass, while 10 and the -1 of BracketedNumber end here.
        if (index < 0 || index >= session_.count(page)) return;
        const auto i = static_cast<int32_t>(index);
        std::string tip = fmt::format("Double-click or Enter: open {} {}", KindName(page), i);
        // A box shows a number: its tip names the record.
        if (line < 0) {
            if (const std::string name = NameOfRecord(page, i); !name.empty()) tip += " (" + name + ")";
        }
        out.push_back({std::move(control), line, page, i, std::move(tip)});
    }
    // Every line of a list that names a record.
    void lines(const PageView& view, const char* list, PageKind page) {
        const auto lines = view.lines(list);
        // k counts lines without a number too, so a link's line stays the line's position in the
        // memo.
        for (size_t k = 0; k < lines.size(); ++k) add(list, static_cast<int>(k), page, BracketedNumber(lines[k]));
    }
    std::vector<RecordLink> out;

private:
    std::string NameOfRecord(PageKind page, int32_t i) const {
        const std::string& base = session_.base();
        std::optional<std::string> name;
        switch (page) {
        case PageKind::Planets: if (auto r = ReadRecordAt<PlanetRecord>(base, i)) name = r->name; break;
        case PageKind::Moons: if (auto r = ReadRecordAt<MoonRecord>(base, i)) name = r->name; break;
        case PageKind::Stars: if (auto r = ReadRecordAt<SystemRecord>(base, i)) name = r->name; break;
        case PageKind::Aliens: if (auto r = ReadRecordAt<AlienRecord>(base, i)) name = r->name; break;
        case PageKind::Colony: break;
        }
        // Stored names are Windows-1252, tips are UTF-8. A record that can't be read and a colony
        // both give an empty name, which leaves the bare number in the tip.
        return name ? Cp1252ToUtf8(*name) : std::string();
    }
    const BrowserSession& session_;
};

}  // namespace

int32_t BracketedNumber(const std::string& line) {
    const size_t open = line.find('[');  // a name after the number may hold brackets of its own
    if (open == std::string::npos) return -1;
    size_t k = open + 1;
    while (k < line.size() && line[k] == ' ') ++k;
    int32_t v = -1;
    // Parsing stops at the first character that is no digit, so "[ 12 ]" gives 12 and "[x]" fails.
    // A number that runs to the very end of the text, as in "[12", has nothing closing it and
    // counts as none.
    const auto [ptr, ec] = std::from_chars(line.data() + k, line.data() + line.size(), v);
    if (ec != std::errc() || ptr == line.data() + line.size()) return -1;
    return v;
}

std::vector<RecordLink> PageLinks(const RecordOnShow& shown, const PageView& view, const BrowserSession& session) {
    Links links(session);
    if (const auto* p = std::get_if<PlanetOnShow>(&shown)) {
        links.add("Edit118", -1, PageKind::Stars, p->planet.system_id);
        links.lines(view, "Memo1", PageKind::Moons);
        const auto traits = view.lines("Memo2");
        for (size_t k = 0; k < traits.size(); ++k) {
            if (traits[k].rfind("Int. Lifeforms", 0) == 0)
                links.add("Memo2", static_cast<int>(k), PageKind::Aliens, BracketedNumber(traits[k]));
        }
    } else if (const auto* m = std::get_if<MoonOnShow>(&shown)) {
        links.add("Edit117", -1, PageKind::Planets, m->moon.planet_id);
    } else if (std::holds_alternative<StarOnShow>(shown)) {
        for (const char* list : {"Memo3", "Memo4", "Memo5"}) links.lines(view, list, PageKind::Planets);
    } else if (const auto* a = std::get_if<AlienOnShow>(&shown)) {
        links.add("Edit82", -1, PageKind::Planets, HomePlanet(a->race));
    } else if (const auto* c = std::get_if<ColonyOnShow>(&shown)) {
        const ColonyRecord& col = c->colony;
        // world_id counts planets or moons depending on world_kind, so the same box gets one link
        // or the other, and none for a different kind.
        if (col.world_kind == world_kind::kPlanet) links.add("Edit121", -1, PageKind::Planets, col.world_id);
        if (col.world_kind == world_kind::kMoon) links.add("Edit121", -1, PageKind::Moons, col.world_id);
        links.add("Edit124", -1, PageKind::Aliens, col.race_id);
        if (col.allegiance_id != ColonyRecord::kIndependent) links.add("Edit125", -1, PageKind::Aliens, col.allegiance_id);
    }
    // The History pane: every event leads to the record it names last.
    const auto history = view.lines(kHistoryMemo);
    for (size_t k = 0; k < history.size(); ++k) {
        if (const auto target = HistoryLineTarget(history[k])) {
            links.add(kHistoryMemo, static_cast<int>(k), target->page, target->index);
        }
    }
    return links.out;
}
