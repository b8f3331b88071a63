#pragma once
// The sector timeline: the chronicle's events as rows, filtered by race, kind and years, each
// race and place a cell that leads to its page; and the territories of any year for the map.
#include <optional>
#include <string>
#include <vector>

#include "browser/history_pane.h"
#include "display/chronicle_text.h"
#include "sector/chronicle.h"
#include "starmap/map_model.h"

struct TimelineCell {
    std::string text;
    std::optional<HistoryTarget> target;  // where a double-click leads
};
struct TimelineRow {
    std::vector<TimelineCell> cells;  // year, event, race, other race, world, system, what happened
};
inline constexpr const char* kTimelineColumns[] = {"Year", "Event", "Race", "Other race", "World", "System",
                                                   "What happened"};

// At most `limit` rows: a wide sector has a hundred thousand events.
std::vector<TimelineRow> TimelineRows(const Chronicle& chronicle, const EventFilter& filter,
                                      const display::ChronicleNames& names, size_t limit = 20000);

// The colonies' systems as they stood in the year, coloured by owner (an independent colony by
// its people): the map's colony marks of that year.
std::vector<ColonyMark> TerritoryInYear(const Chronicle& chronicle, int year);
