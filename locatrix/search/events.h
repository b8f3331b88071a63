#pragma once
// Queries on a sector's chronicle: "kind=colony-captured after=2250", "changed-hands after=2250
// systems", "race=4 from=2100 to=2200". Words, any order:
//   kind=K[,K...]   event kinds by key (sector/chronicle.h), or "changed-hands" for captures and
//                   break-aways; a bare key is the same as kind=KEY
//   race=N          events of race N (as either party)
//   system=N        events in system N
//   from=Y, to=Y    years, both included; after=Y, before=Y leave Y out
//   systems         one row per system the events took place in, instead of one per event
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sector/chronicle.h"

namespace locatrix {

struct EventQuery {
    std::vector<EventKind> kinds;  // empty: every kind
    EventFilter filter;            // race and years
    std::optional<int32_t> system;
    bool systems = false;
};
// nullopt with `error` set for a word it does not know.
std::optional<EventQuery> ParseEventQuery(const std::string& text, std::string& error);

// The matching events, in chronicle order.
std::vector<const Event*> MatchingEvents(const Chronicle& chronicle, const EventQuery& query);

// CSV on `out`: one row per event (year, kind, races, colony, world, system, text), or with
// `systems` one per system (system, name, events, first year, last year).
void WriteEventsCsv(std::ostream& out, const std::string& base, const Chronicle& chronicle, const EventQuery& query);

}  // namespace locatrix
