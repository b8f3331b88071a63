/*
 * Turns the sector's facts and forces into rows, tree nodes, HTML and map marks for display, and
 * applies the user's renames and locks. The views only read the forces and carry record numbers
 * along, which is how a fleet or class shown in the tree can be handed back to the editing
 * functions. Names are stored in Windows-1252, so they are converted to UTF-8 on the way out and
 * back again on a rename. Years are stored as zero or negative offsets from the present.
 */
#include "marchant/forces/view.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "display/texts.h"
#include "marchant/forces/ship_design.h"
#include "marchant/forces/stat_blocks.h"
#include "sector/codes.h"
#include "sector/text.h"
#include "tharnex/document.h"

namespace marchant {
namespace {

constexpr size_t kNameBytes = 20;

// Tells the result from the given race's side. The draw is handled first, because the comparison
// below would otherwise count it as a win for the defender. If the defender won and the race is
// the defender, both sides of that comparison are false, which makes "won".
std::string BattleOutcome(const BattleRecord& b, uint16_t race) {
    const bool att = b.attacker == race;
    if (b.outcome == battle_outcome::kDrawn) return "drawn";
    const bool won = (b.outcome == battle_outcome::kAttackerWon) == att;
    std::string s = won ? "won" : "lost";
    if (b.captured) s += att ? ", world taken" : ", world lost";
    return s;
}

// A name that can't be converted, or converts to nothing, leaves the old one in place.
bool Rename(std::string& name, const std::string& utf8) {
    const auto cp = NameToCp1252(utf8);
    if (!cp || cp->empty()) return false;
    // Cut after the conversion: Windows-1252 has one byte per character, so the cut can't split
    // one.
    name = cp->substr(0, kNameBytes);
    return true;
}

}  // namespace

std::vector<RaceRow> RaceRows(const SectorFacts& facts, const Forces& forces) {
    std::vector<uint16_t> order;
    for (size_t r = 0; r < facts.races.size() && r < 65535; ++r) order.push_back(static_cast<uint16_t>(r));
    // A race beyond the navy list counts as having no ships, so it still gets a place in the
    // order.
    auto ships = [&](uint16_t r) { return r < forces.navies.size() ? forces.navies[r].ships : 0u; };
    // Stable, so ties stay in record order: fleets of 5, 9 and 5 ships list races 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&](uint16_t a, uint16_t b) { return ships(a) > ships(b); });
    std::vector<RaceRow> rows;
    rows.reserve(order.size());
    for (uint16_t r : order) {
        RaceRow row;
        row.race = r;
        row.name = RaceLabel(facts.races, r);
        // A race without a navy record keeps its row, with the name filled in and the other cells
        // blank.
        if (r < forces.navies.size()) {
            const NavyRecord& n = forces.navies[r];
            row.ships = Thousands(n.ships);
            row.fleets = std::to_string(n.fleets);
            row.posture = PostureName(n.posture);
            row.standing = Thousands(n.standing) + " MCr";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds three top nodes: the navy with its fleets and squadrons, the ship classes, and the
// garrisoned worlds. The result is empty if the race has no navy record. Fleets, squadrons and
// classes are each stored as an unbroken run, given by a first index and a count.
std::vector<TreeNode> OrderOfBattleTree(const SectorFacts& facts, const Forces& forces, uint16_t race,
                                        const SheetNames& names) {
    std::vector<TreeNode> out;
    if (race >= forces.navies.size()) return out;
    const NavyRecord& n = forces.navies[race];
    TreeNode navy{TreeNode::Kind::Heading, race,
                  {"Navy of " + names.race(race), Thousands(n.ships), "", PostureName(n.posture)}, false, {}};
    // A first fleet of 4 with a count of 3 shows fleets 4, 5 and 6; a negative first index shows
    // none. The squadron and class loops work the same way.
    for (int32_t i = n.first_fleet; i >= 0 && i < n.first_fleet + n.fleets; ++i) {
        const FleetRecord& fl = forces.fleets[i];
        TreeNode fleet{TreeNode::Kind::Fleet, i,
                       {Cp1252ToUtf8(fl.name), Thousands(fl.ships), Thousands(fl.strength),
                        fl.system >= 0 ? names.system(fl.system) : "none"},
                       (fl.flags & force_flag::kLocked) != 0, {}};
        for (int32_t s = fl.first_squadron; s >= 0 && s < fl.first_squadron + fl.squadrons; ++s) {
            const SquadronRecord& sq = forces.squadrons[s];
            const ShipClassRecord& c = forces.classes[sq.ship_class];
            // The number shown restarts at 1 in each fleet, while the node's index stays the
            // record number in forces.squadrons. Strength is ships times class strength, widened
            // to 64 bits before multiplying, and leaves out the fleet's quality.
            fleet.children.push_back({TreeNode::Kind::Squadron, s,
                                      {fmt::format("Squadron {}: {} class {}", s - fl.first_squadron + 1, Cp1252ToUtf8(c.name), RoleName(c.role)),
                                       std::to_string(sq.ships), Thousands(uint64_t{sq.ships} * c.strength),
                                       sq.lost ? fmt::format("{} lost", sq.lost) : ""},
                                      false, {}});
        }
        navy.children.push_back(std::move(fleet));
    }
    out.push_back(std::move(navy));

    TreeNode classes{TreeNode::Kind::Heading, -1, {"Ship classes", "", "", ""}, false, {}};
    for (int32_t i = n.first_class; i >= 0 && i < n.first_class + n.classes; ++i) {
        const ShipClassRecord& c = forces.classes[i];
        classes.children.push_back({TreeNode::Kind::ShipClass, i,
                                    {fmt::format("{} class {}", Cp1252ToUtf8(c.name), RoleName(c.role)),
                                     Thousands(c.hull) + " t", std::to_string(c.strength), fmt::format("{:.1f} MCr", ClassCost(c))},
                                    (c.flags & force_flag::kLocked) != 0, {}});
    }
    out.push_back(std::move(classes));

    TreeNode worlds{TreeNode::Kind::Heading, -1, {"Garrisons and defences", "", "", ""}, false, {}};
    // Garrison c belongs to colony c, so the two lists are walked by one index, up to the end of
    // the shorter.
    for (size_t c = 0; c < forces.garrisons.size() && c < facts.colonies.size(); ++c) {
        const GarrisonRecord& g = forces.garrisons[c];
        // The garrison's owner decides here, not the colony's allegiance.
        if (g.owner != race) continue;
        // Starting with a 64-bit value makes the whole sum 64-bit; six 32-bit counts could wrap.
        const uint64_t troops = uint64_t{g.infantry} + g.armour + g.artillery + g.marines + g.militia + g.psionic;
        std::string where = facts.colony_place[c].system >= 0 ? names.system(facts.colony_place[c].system) : "unknown";
        worlds.children.push_back({TreeNode::Kind::Garrison, static_cast<int32_t>(c),
                                   {where, Thousands(troops) + " soldiers", Thousands(g.defence) + " defence",
                                    fmt::format("{} boats", g.defence_boats)},
                                   false, {}});
    }
    out.push_back(std::move(worlds));
    return out;
}

// An index outside the class list gives an empty string.
std::string ClassSheetHtml(const Forces& forces, int32_t shipClass) {
    if (shipClass < 0 || static_cast<size_t>(shipClass) >= forces.classes.size()) return "";
    const ShipClassRecord& c = forces.classes[shipClass];
    // Converted first and escaped second, so a "<" or "&" in a name shows as text and doesn't
    // become markup.
    std::string html = fmt::format("<h2>{} class {}</h2>", tharnex::HtmlEscape(Cp1252ToUtf8(c.name)), RoleName(c.role));
    if (c.flags & force_flag::kWaterHull) html += "<p>Flooded hull for an aquatic crew.</p>";
    if (c.flags & force_flag::kHighG) html += "<p>Built for a heavy-world crew.</p>";
    // Counts through the codes from 0, so each code below kCount needs a rule set row, or
    // ShipStatBlock throws.
    for (int gs = 0; gs < game_system::kCount; ++gs) {
        const ShipBlock block = ShipStatBlock(c, static_cast<uint8_t>(gs));
        html += "<h3>" + tharnex::HtmlEscape(block.heading) + "</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>";
        // Names and values come from two walks over the same list, which keeps the columns lined
        // up.
        for (const Stat& s : block.stats) html += "<th>" + tharnex::HtmlEscape(s.name) + "</th>";
        html += "</tr><tr>";
        for (const Stat& s : block.stats) html += "<td>" + tharnex::HtmlEscape(s.value) + "</td>";
        html += "</tr></table>";
    }
    return html;
}

std::vector<std::vector<std::string>> BattleRows(const Forces& forces, uint16_t race, const SheetNames& names) {
    // Points into forces.battles, which doesn't change during this call, so the sort moves
    // pointers and not records.
    std::vector<const BattleRecord*> ours;
    for (const BattleRecord& b : forces.battles) {
        if (b.attacker == race || b.defender == race) ours.push_back(&b);
    }
    // Oldest first, as -12 sorts before -3. Stable, so a battle stays ahead of the siege that
    // followed it in the same year.
    std::stable_sort(ours.begin(), ours.end(), [](const BattleRecord* a, const BattleRecord* b) { return a->year < b->year; });
    std::vector<std::vector<std::string>> rows;
    for (const BattleRecord* b : ours) {
        const bool att = b->attacker == race;
        const bool siege = b->kind == battle_kind::kSiege;
        // Siege records hold troops in thousands where space battles hold ships.
        const std::string unit = siege ? " thousand" : "";
        // The stored year is negated for display, so -12 reads "12 years ago". The race's own
        // numbers come before the enemy's, whichever of them attacked.
        rows.push_back({fmt::format("{} years ago", -b->year), siege ? "siege" : "battle",
                        b->system >= 0 ? names.system(b->system) : "unknown",
                        names.race(att ? b->defender : b->attacker), BattleOutcome(*b, race),
                        fmt::format("{}{} ({} lost)", att ? b->attacker_ships : b->defender_ships, unit,
                                    att ? b->attacker_lost : b->defender_lost),
                        fmt::format("{}{} ({} lost)", att ? b->defender_ships : b->attacker_ships, unit,
                                    att ? b->defender_lost : b->attacker_lost)});
    }
    return rows;
}

// Gives one mark per based fleet, so a system that is home to several fleets appears several
// times.
std::vector<ColonyMark> FleetMarks(const Forces& forces) {
    std::vector<ColonyMark> marks;
    for (const FleetRecord& fl : forces.fleets) {
        if (fl.system >= 0) marks.push_back({fl.system, fl.race});
    }
    return marks;
}

std::vector<int32_t> RaceSystems(const Forces& forces, uint16_t race) {
    std::vector<int32_t> out;
    for (const FleetRecord& fl : forces.fleets) {
        if (fl.race == race && fl.system >= 0) out.push_back(fl.system);
    }
    for (const BattleRecord& b : forces.battles) {
        if ((b.attacker == race || b.defender == race) && b.system >= 0) out.push_back(b.system);
    }
    // Sorting has to come first because unique drops only neighbouring repeats: 7, 3, 7 becomes 3,
    // 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool RenameFleet(Forces& forces, int32_t fleet, const std::string& utf8) {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (fleet < 0 || static_cast<size_t>(fleet) >= forces.fleets.size()) return false;
    return Rename(forces.fleets[fleet].name, utf8);
}

bool RenameClass(Forces& forces, int32_t shipClass, const std::string& utf8) {
    if (shipClass < 0 || static_cast<size_t>(shipClass) >= forces.classes.size()) return false;
    return Rename(forces.classes[shipClass].name, utf8);
}

void SetFleetLocked(Forces& forces, int32_t fleet, bool locked) {
    if (fleet < 0 || static_cast<size_t>(fleet) >= forces.fleets.size()) return;
    uint8_t& f = forces.fleets[fleet].flags;
    // Changes the lock bit alone and keeps the other flags. The cast is needed because the bit
    // operations yield int.
    f = static_cast<uint8_t>(locked ? f | force_flag::kLocked : f & ~force_flag::kLocked);
}

void SetClassLocked(Forces& forces, int32_t shipClass, bool locked) {
    if (shipClass < 0 || static_cast<size_t>(shipClass) >= forces.classes.size()) return;
    uint8_t& f = forces.classes[shipClass].flags;
    f = static_cast<uint8_t>(locked ? f | force_flag::kLocked : f & ~force_flag::kLocked);
}

}  // namespace marchant
