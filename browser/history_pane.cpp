/*
 * Writes the events of the race, colony or system on show as text lines, and reads such a line
 * back into the record it leads to. HistoryLines ends a line with a bracket like "[planet 12]"
 * when TargetOf finds a destination, and HistoryLineTarget parses that bracket. The text is the
 * only link between the two, so its form must change in both together.
 */
#include "browser/history_pane.h"

#include <fmt/format.h>

#include <charconv>

#include "sector/codes.h"

namespace {

struct TargetWord {
    const char* word;
    PageKind page;
};
// Serves both directions, writing and parsing. A word must not contain a space, because the parser
// splits at the first one.
constexpr TargetWord kTargets[] = {{"planet", PageKind::Planets}, {"moon", PageKind::Moons},
                                   {"system", PageKind::Stars},   {"race", PageKind::Aliens},
                                   {"colony", PageKind::Colony}};

const char* WordOf(PageKind page) {
    for (const TargetWord& t : kTargets) {
        if (t.page == page) return t.word;
    }
    return "record";
}

// Where an event leads from the record on show: the other race of a meeting or a change of
// hands, else its world, else its system.
std::optional<HistoryTarget> TargetOf(const Event& e, const RecordOnShow& shown, int32_t index) {
    const bool onRace = std::holds_alternative<AlienOnShow>(shown);
    const bool onColony = std::holds_alternative<ColonyOnShow>(shown);
    // On a race's page this is the opposite side, whichever field holds it: on race 5's page, race
    // 5 with other 9 and race 9 with other 5 both give 9.
    const uint16_t other = e.race == index && onRace ? e.other : (onRace ? e.race : e.other);
    // A race's event with a world leads to that world instead; a colony's page already shows its
    // world, so there the other race wins.
    if ((onRace || onColony) && other != kNoRace && (e.world < 0 || onColony)) {
        return HistoryTarget{PageKind::Aliens, other};
    }
    if (onColony && e.race != kNoRace) return HistoryTarget{PageKind::Aliens, e.race};
    if (e.world >= 0 && !onColony) {
        return HistoryTarget{e.world_kind == world_kind::kMoon ? PageKind::Moons : PageKind::Planets, e.world};
    }
    // On a system's page the system itself is no destination, so an event without a world stays a
    // plain line.
    if (e.system >= 0 && !std::holds_alternative<StarOnShow>(shown)) return HistoryTarget{PageKind::Stars, e.system};
    return std::nullopt;
}

}  // namespace

std::vector<std::string> HistoryLines(const Chronicle& c, const RecordOnShow& shown, int32_t index,
                                      const display::ChronicleNames& names) {
    std::vector<const Event*> events;
    if (std::holds_alternative<AlienOnShow>(shown)) {
        // The range is checked before the cast to 16 bits, and kNoRace is never looked up as a
        // race.
        if (index >= 0 && index < kNoRace) events = EventsOfRace(c, static_cast<uint16_t>(index));
    } else if (const auto* col = std::get_if<ColonyOnShow>(&shown)) {
        events = EventsOfWorld(c, col->colony.world_kind, col->colony.world_id);
    } else if (std::holds_alternative<StarOnShow>(shown)) {
        events = EventsOfSystem(c, index);
    } else {
        return {};
    }
    if (c.empty()) return {"No history: this sector's civilisations were not built by polisium."};
    std::vector<std::string> lines;
    for (const Event* e : events) {
        std::string line = fmt::format("{}{}  {}", e->turn > c.calendar.present_turn ? "(future) " : "", e->year,
                                       display::EventText(*e, names));
        if (const auto target = TargetOf(*e, shown, index)) {
            line += fmt::format(" [{} {}]", WordOf(target->page), target->index);
        }
        lines.push_back(std::move(line));
    }
    if (lines.empty()) lines.push_back("Nothing happened here in the sector's history.");
    return lines;
}

std::optional<HistoryTarget> HistoryLineTarget(const std::string& line) {
    const size_t open = line.rfind('[');
    if (open == std::string::npos || line.empty() || line.back() != ']') return std::nullopt;
    // Drops both brackets: in a line of 20 characters with '[' at 9, the 9 characters "planet 12"
    // remain.
    const std::string inside = line.substr(open + 1, line.size() - open - 2);
    const size_t space = inside.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string word = inside.substr(0, space);
    int32_t n = -1;
    const auto [ptr, ec] = std::from_chars(inside.data() + space + 1, inside.data() + inside.size(), n);
    // The number must run to the closing bracket, so "12x" or an empty number leads nowhere.
    if (ec != std::errc() || ptr != inside.data() + inside.size()) return std::nullopt;
    for (const TargetWord& t : kTargets) {
        if (word == t.word) return HistoryTarget{t.page, n};
    }
    return std::nullopt;
}
