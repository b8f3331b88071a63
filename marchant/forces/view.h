#pragma once
// What marchant's window shows, as plain texts and marks: the races with their forces, a
// race's order of battle as a tree, a ship class in every rule set, the battles of its wars
// in the order they were fought, the fleets on the map; and the two edits (rename, lock).
#include <cstdint>
#include <string>
#include <vector>

#include "marchant/forces/forces.h"
#include "marchant/forces/sector_facts.h"
#include "marchant/forces/sheet.h"
#include "starmap/map_model.h"

namespace marchant {

struct RaceRow {
    uint16_t race = 0;
    std::string name, ships, fleets, posture, standing;
};
// Every race, the biggest navies first (then by record number).
std::vector<RaceRow> RaceRows(const SectorFacts& facts, const Forces& forces);

struct TreeNode {
    enum class Kind { Heading, Fleet, Squadron, ShipClass, Garrison } kind = Kind::Heading;
    int32_t index = -1;   // record of its kind
    std::vector<std::string> cells;  // name, ships, strength, where
    bool locked = false;
    std::vector<TreeNode> children;
};
// "Navy", its fleets with their squadrons, its ship classes and its garrisoned worlds.
std::vector<TreeNode> OrderOfBattleTree(const SectorFacts& facts, const Forces& forces, uint16_t race,
                                        const SheetNames& names);

// A ship class in every rule set, as an HTML fragment.
std::string ClassSheetHtml(const Forces& forces, int32_t shipClass);

// The race's battles and sieges by year: year, kind, where, against, outcome, ships.
std::vector<std::vector<std::string>> BattleRows(const Forces& forces, uint16_t race, const SheetNames& names);

// Every fleet's base, in its owner's colour; and the systems of one race's fleets and battles.
std::vector<ColonyMark> FleetMarks(const Forces& forces);
std::vector<int32_t> RaceSystems(const Forces& forces, uint16_t race);

// Renames a fleet or class (UTF-8 in, at most 20 bytes stored); false for a name that cannot
// be stored (empty, control characters, no Windows-1252 form).
bool RenameFleet(Forces& forces, int32_t fleet, const std::string& utf8);
bool RenameClass(Forces& forces, int32_t shipClass, const std::string& utf8);
void SetFleetLocked(Forces& forces, int32_t fleet, bool locked);
void SetClassLocked(Forces& forces, int32_t shipClass, bool locked);

}  // namespace marchant
