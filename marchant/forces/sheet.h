#pragma once
// The order of battle of one race as a printable sheet: its navy's totals, its fleets with
// their squadrons, its ship classes with their stat blocks in the chosen rule set, its worlds'
// garrisons and defences, and the battles of its wars. Text or HTML, the same content.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "marchant/forces/forces.h"
#include "marchant/forces/sector_facts.h"
#include "tharnex/document.h"

namespace marchant {

// Names for the sheet (UTF-8): a race, a system (by .sun record).
struct SheetNames {
    std::function<std::string(uint16_t)> race;
    std::function<std::string(int32_t)> system;
};
// A race's name from its record, "Race N" when it has none.
std::string RaceLabel(const std::vector<AlienRecord>& races, uint16_t race);
// Reads the names of the systems the race's sheet needs.
SheetNames SectorSheetNames(const std::string& base, const SectorFacts& facts);

tharnex::Document OrderOfBattle(const SectorFacts& facts, const Forces& forces, uint16_t race, uint8_t game_system,
                                const SheetNames& names);

// "Peace", "Tension", "War".
std::string PostureName(uint8_t posture);
// "1,234,567"
std::string Thousands(uint64_t v);

// The one-line summary of a raising: "12 navies, 140 fleets, 9 wars, 31 battles, 0.42 s".
std::string SummaryLine(const Forces& forces, double seconds);

}  // namespace marchant
