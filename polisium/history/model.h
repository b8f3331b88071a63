#pragma once
// What polisium's window shows, as plain texts: the sector's native races, each empire's row
// at a turn of the history, the contacts, the territories for the map and the turn's label.
#include <cstdint>
#include <string>
#include <vector>

#include "display/chronicle_text.h"
#include "sector/sector_base.h"
#include "starmap/map_model.h"
#include "tharnex/history.h"

namespace polisium {

struct RaceRow {
    uint16_t race = 0;
    std::string name;         // the race's name, or "Race N" when unnamed
    std::string tech;         // "7"
    std::string spatialAge;   // "12 centuries", "none"
    std::string home;         // "planet 12 in system 4"; "missing" for a damaged link
};
std::vector<RaceRow> NativeRaces(const std::string& base);
// Race names by record number, for the history's tables.
std::vector<std::string> RaceNames(const std::vector<RaceRow>& races, size_t count);

// Whether the sector already has colonies, contacts or empires (rebuilding asks first).

struct EmpireRow {
    uint16_t race = 0;
    std::string name, colonies, population, economy, military, relations;
};
// Every race holding at least one colony at the turn, the widest empires first.
std::vector<EmpireRow> EmpireRows(const tharnex::History& history, int turn, const std::vector<std::string>& names);

struct ContactRow {
    std::string first, second, relation, met;
};
std::vector<ContactRow> ContactRows(const tharnex::History& history, int turn, const std::vector<std::string>& names);

// The systems each empire holds at the turn, coloured by owner (independent colonies by
// their people), for the map's colony overlay.
std::vector<ColonyMark> TerritoryAt(const tharnex::History& history, int turn);

// "Turn 12 of 90: 1900, 400 years before the present"; the present turn reads
// "Turn 90 of 90: 2300, the present".
std::string TurnLabel(const tharnex::History& history, int turn);

// The events of one turn, in the order they happened.
struct TurnEvent {
    std::string kind, text;
};
std::vector<TurnEvent> TurnEvents(const tharnex::History& history, int turn, const display::ChronicleNames& names);
// The races by the names the window shows, the places as `places` names them.
display::ChronicleNames HistoryNames(const std::vector<std::string>& races, const display::ChronicleNames& places);
// "1200 years ago", "the present".
std::string YearText(int year);

struct BuildSummary {
    size_t races = 0, colonies = 0, contacts = 0, empires = 0;
    double seconds = 0;
};
BuildSummary Summarise(const tharnex::History& history, double seconds);
// "12 races, 140 colonies, 9 contacts, 8 empires, 0.42 s"
std::string SummaryLine(const BuildSummary& s);

}  // namespace polisium
