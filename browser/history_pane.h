#pragma once
// The History pane of the Aliens, Colony and Stars pages: what happened to this race, on this
// colony's world, in this system, one event a line, each leading to the record it names last
// ("[planet 12]"); a sector without a chronicle shows a line that says so.
#include <string>
#include <vector>

#include "browser/page_view.h"
#include "browser/session.h"
#include "display/chronicle_text.h"
#include "sector/chronicle.h"

inline constexpr char kHistoryMemo[] = "HistoryMemo";

// The pane's lines for the record on show (a race, a colony, a system).
std::vector<std::string> HistoryLines(const Chronicle& chronicle, const RecordOnShow& shown, int32_t index,
                                      const display::ChronicleNames& names);

// The page a History line leads to: the kind and number in its last brackets.
struct HistoryTarget {
    PageKind page = PageKind::Planets;
    int32_t index = -1;
};
std::optional<HistoryTarget> HistoryLineTarget(const std::string& line);
