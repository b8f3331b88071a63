/*
 * Turns a chronicle into table rows and into the map's colony marks for a year. TimelineRows
 * filters the events in their stored order and gives each row its cells in the order of
 * kTimelineColumns. TerritoryInYear learns each colony's system from the events and joins it with
 * the owners at that year's turn.
 */
#include "browser/timeline.h"

#include <fmt/format.h>

#include "sector/codes.h"
#include "tharnex/history.h"

std::vector<TimelineRow> TimelineRows(const Chronicle& c, const EventFilter& filter,
                                      const display::ChronicleNames& names, size_t limit) {
    std::vector<TimelineRow> rows;
    for (const Event& e : c.events) {
        // The limit counts rows kept, not events examined.
        if (rows.size() >= limit) break;
        if (!filter.matches(e)) continue;
        TimelineRow row;
        const bool future = e.turn > c.calendar.present_turn;
        row.cells.push_back({std::to_string(e.year) + (future ? " (future)" : ""), std::nullopt});
        row.cells.push_back({display::EventTitle(e.kind), std::nullopt});
        // An absent race still gets an empty cell, or the later cells would slip into the wrong
        // columns.
        for (const uint16_t race : {e.race, e.other}) {
            if (race == kNoRace) row.cells.push_back({"", std::nullopt});
            else row.cells.push_back({names.race(race), HistoryTarget{PageKind::Aliens, race}});
        }
        if (e.world < 0) {
            row.cells.push_back({"", std::nullopt});
        } else {
            const PageKind page = e.world_kind == world_kind::kMoon ? PageKind::Moons : PageKind::Planets;
            row.cells.push_back({names.world(e.world_kind, e.world), HistoryTarget{page, e.world}});
        }
        if (e.system < 0) row.cells.push_back({"", std::nullopt});
        else row.cells.push_back({names.system(e.system), HistoryTarget{PageKind::Stars, e.system}});
        row.cells.push_back({display::EventText(e, names), std::nullopt});
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ColonyMark> TerritoryInYear(const Chronicle& c, int year) {
    std::vector<int32_t> systemOf(c.colonies.size(), -1);
    for (const Event& e : c.events) {
        // The first event that names a system for the colony decides; colony numbers outside the
        // table are ignored.
        if (e.colony >= 0 && static_cast<size_t>(e.colony) < systemOf.size() && systemOf[static_cast<size_t>(e.colony)] < 0) {
            systemOf[static_cast<size_t>(e.colony)] = e.system;
        }
    }
    std::vector<ColonyMark> marks;
    // Before the year of turn 0 there is no territory to show.
    if (year < c.calendar.yearOf(0)) return marks;
    const std::vector<uint16_t> owners = tharnex::AllegiancesAt(c, c.calendar.turnOfYear(year));
    for (size_t k = 0; k < owners.size(); ++k) {
        // Skips colonies not yet founded and those whose system no event tells.
        if (owners[k] == tharnex::kNotFounded || systemOf[k] < 0) continue;
        marks.push_back({systemOf[k], owners[k] == ColonyRecord::kIndependent ? c.colonies[k].race_id : owners[k]});
    }
    return marks;
}
