#pragma once
// The chronicle as text: polisium --chronicle prints it, the window's Chronicle tab shows it.
#include <string>
#include <vector>

#include "display/chronicle_text.h"
#include "sector/chronicle.h"

namespace polisium {

struct ChronicleLine {
    int32_t year = 0;
    int32_t turn = 0;
    bool future = false;  // after the present turn
    std::string kind;     // "Colony founded"
    std::string text;     // the sentence
};
std::vector<ChronicleLine> ChronicleLines(const Chronicle& chronicle, const EventFilter& filter,
                                          const display::ChronicleNames& names);

// The whole text: a heading with the calendar, then one line per event,
// "2250  The Deelai found a colony on ...", future events marked.
std::string ChronicleText(const std::string& sectorName, const Chronicle& chronicle, const EventFilter& filter,
                          const display::ChronicleNames& names);

// A race given on the command line: its record number, or its name (letter case aside).
std::optional<uint16_t> RaceByNumberOrName(const std::string& base, const std::string& text);

}  // namespace polisium
