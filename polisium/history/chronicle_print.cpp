/*
 * Filters a chronicle's events into display rows and joins those rows into one printable text, so
 * a table and the printout share the same filter, order and wording. Rows keep the order of the
 * stored events. A separate lookup turns a race typed by the user into the record number a filter
 * needs.
 */
#include "polisium/history/chronicle_print.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "sector/record_access.h"
#include "sector/records.h"
#include "sector/sector_files.h"
#include "sector/text.h"

namespace polisium {

std::vector<ChronicleLine> ChronicleLines(const Chronicle& c, const EventFilter& filter,
                                          const display::ChronicleNames& names) {
    std::vector<ChronicleLine> lines;
    for (const Event& e : c.events) {
        if (!filter.matches(e)) continue;
        // The present turn itself is not future: with present_turn 90, an event of turn 90 is past
        // and one of turn 91 is future.
        lines.push_back({e.year, e.turn, e.turn > c.calendar.present_turn, display::EventTitle(e.kind),
                         display::EventText(e, names)});
    }
    return lines;
}

std::string ChronicleText(const std::string& sectorName, const Chronicle& c, const EventFilter& filter,
                          const display::ChronicleNames& names) {
    const Calendar& cal = c.calendar;
    std::string out = fmt::format("Chronicle of {}: years {} to {}, the present {} (turn {} of {}, {} years a turn)\n",
                                  sectorName, cal.yearOf(0), cal.yearOf(cal.turns), cal.present_year,
                                  cal.present_turn, cal.turns, cal.turn_years);
    const std::vector<ChronicleLine> lines = ChronicleLines(c, filter, names);
    bool future = false;
    for (const ChronicleLine& l : lines) {
        // The flag lets the divider appear once, before the first future row that passed the
        // filter.
        if (l.future && !future) {
            out += "-- the future --\n";
            future = true;
        }
        out += fmt::format("{:>6}  {}\n", l.year, l.text);
    }
    if (lines.empty()) out += "(no events)\n";
    return out;
}

std::optional<uint16_t> RaceByNumberOrName(const std::string& base, const std::string& text) {
    uint16_t number = 0;
    // Only a text that is a number to its last character counts: "12" gives 12 without a look at
    // the records, while "12b" or "70000", too large for 16 bits, is tried as a name.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && ptr == text.data() + text.size()) return number;
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
        return s;
    };
    const std::string wanted = lower(text);
    RecordStream<AlienRecord> races(base + ext::Aln);
    AlienRecord race;
    while (races.next(race)) {
        // Unnamed races never match, and the first match in record order wins. The bound keeps the
        // kNoRace marker from being returned as a race.
        if (!race.name.empty() && lower(Cp1252ToUtf8(race.name)) == wanted && races.index() < kNoRace) {
            return static_cast<uint16_t>(races.index());
        }
    }
    return std::nullopt;
}

}  // namespace polisium
