/*
 * Turns raised forces into text: small formatters for numbers, names and postures, a one-line
 * summary, and the order of battle of one race. OrderOfBattle starts from the race's navy record,
 * whose first index and count pick out its runs of fleets and classes; each fleet picks out its
 * squadrons the same way. Garrisons and battles have no such runs, so those lists are scanned
 * whole and filtered by race. Every section opened on the document is closed again before the next
 * begins, and an empty one gets a line saying so.
 */
#include "marchant/forces/sheet.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include <fmt/format.h>

#include "marchant/forces/ship_design.h"
#include "marchant/forces/stat_blocks.h"
#include "sector/record_access.h"
#include "sector/sector_files.h"
#include "sector/text.h"

namespace marchant {

std::string PostureName(uint8_t p) {
    switch (p) {
        case posture::kPeace: return "Peace";
        case posture::kTension: return "Tension";
        case posture::kWar: return "War";
        default: return "unknown";
    }
}

std::string Thousands(uint64_t v) {
    std::string digits = std::to_string(v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come make whole groups of three: 1234567
        // has 6 left at i = 1 and 3 left at i = 4, giving 1,234,567. The test on i keeps a comma
        // from leading a number such as 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string RaceLabel(const std::vector<AlienRecord>& races, uint16_t race) {
    // The bounds check comes first, so a number beyond the list still gets a label instead of
    // reading past the end.
    if (race < races.size() && !races[race].name.empty()) return Cp1252ToUtf8(races[race].name);
    return "Race " + std::to_string(race);
}

SheetNames SectorSheetNames(const std::string& base, const SectorFacts& facts) {
    // Shared ownership keeps the reader open as long as any copy of the system function lives;
    // std::function needs a capture that can be copied.
    auto systems = std::make_shared<RecordReader<SystemRecord>>(base + ext::Sun);
    SheetNames n;
    // Holds facts by reference, so the caller must keep them alive for as long as the returned
    // names are used.
    n.race = [&facts](uint16_t r) { return RaceLabel(facts.races, r); };
    n.system = [systems](int32_t s) -> std::string {
        const auto rec = systems->read(s);
        if (!rec) return "system " + std::to_string(s);
        return rec->name.empty() ? "system " + std::to_string(s) : Cp1252ToUtf8(rec->name);
    };
    return n;
}

std::string SummaryLine(const Forces& f, double seconds) {
    size_t navies = 0;
    // A navy record without ships is not counted, so this can be lower than the number of races.
    for (const NavyRecord& n : f.navies) navies += n.ships > 0;
    // Several battles can carry the same war number; the set counts each war once, and a war
    // without a battle does not show.
    std::set<uint16_t> wars;
    for (const BattleRecord& b : f.battles) wars.insert(b.war);
    return fmt::format("{} navies, {} fleets, {} ship classes, {} wars, {} battles, {:.2f} s", navies, f.fleets.size(),
                       f.classes.size(), wars.size(), f.battles.size(), seconds);
}

tharnex::Document OrderOfBattle(const SectorFacts& facts, const Forces& forces, uint16_t race, uint8_t gs,
                                const SheetNames& names) {
    tharnex::Document doc(fmt::format("Order of battle: {}", names.race(race)));
    // Navies are indexed by race number, so this must come before the record is taken.
    if (race >= forces.navies.size()) {
        doc.line("No forces: the race is not in the sector's forces.");
        return doc;
    }
    const NavyRecord& n = forces.navies[race];
    doc.open("Navy");
    doc.field("Posture", PostureName(n.posture));
    doc.field("Economy", Thousands(n.economy) + " MCr a year");
    doc.field("Military budget", Thousands(n.budget) + " MCr a year");
    doc.field("Standing fleet", Thousands(n.standing) + " MCr");
    doc.field("Lost in the wars", Thousands(n.losses) + " MCr");
    doc.field("Ships", Thousands(n.ships));
    doc.field("Largest hull", n.max_hull ? Thousands(n.max_hull) + " t" : "none (no shipyard)");
    doc.field("Jump range", n.max_jump ? fmt::format("{} pc", n.max_jump) : "none");
    doc.field("Quality", std::to_string(n.quality));
    doc.field("Morale", std::to_string(n.morale));
    doc.field("Ground forces", Thousands(n.troops));
    doc.field("System defence", Thousands(n.defence) + " points");
    doc.close();

    doc.open("Fleets");
    // A largest hull of 0 means there is no yard to build in; otherwise a race without fleets had
    // a yard but no ship to show for its budget.
    if (n.fleets == 0) doc.line(n.max_hull ? "No fleet: the budget buys no ship." : "No navy: the race has no starport that builds ships.");
    // The test for i >= 0 makes a negative first index an empty run, whatever the count says.
    for (int32_t i = n.first_fleet; i >= 0 && i < n.first_fleet + n.fleets; ++i) {
        const FleetRecord& fl = forces.fleets[i];
        doc.open(fmt::format("{} ({} ships, strength {})", Cp1252ToUtf8(fl.name), fl.ships, Thousands(fl.strength)));
        doc.field("Base", fl.system >= 0 ? names.system(fl.system) : "none");
        std::vector<std::vector<std::string>> rows{{"Class", "Role", "Squadrons", "Ships", "Lost"}};
        // Keyed by class index, so a class spread over several squadrons gets one row, and the
        // rows follow the order of the class list. A new entry starts with all three counts at 0.
        std::map<int32_t, std::array<uint32_t, 3>> byClass;  // squadrons, ships, lost
        for (int32_t s = fl.first_squadron; s >= 0 && s < fl.first_squadron + fl.squadrons; ++s) {
            const SquadronRecord& sq = forces.squadrons[s];
            auto& t = byClass[sq.ship_class];
            t[0] += 1;
            t[1] += sq.ships;
            t[2] += sq.lost;
        }
        for (const auto& [cls, t] : byClass) {
            const ShipClassRecord& c = forces.classes[cls];
            rows.push_back({Cp1252ToUtf8(c.name), RoleName(c.role), std::to_string(t[0]), std::to_string(t[1]),
                            std::to_string(t[2])});
        }
        doc.table(rows, "llrrr");
        doc.close();
    }
    doc.close();

    doc.open("Ship classes");
    for (int32_t i = n.first_class; i >= 0 && i < n.first_class + n.classes; ++i) {
        const ShipClassRecord& c = forces.classes[i];
        doc.open(fmt::format("{} class {}", Cp1252ToUtf8(c.name), RoleName(c.role)));
        std::string fit;
        if (c.flags & force_flag::kWaterHull) fit += "flooded hull for an aquatic crew";
        if (c.flags & force_flag::kHighG) fit += std::string(fit.empty() ? "" : "; ") + "heavy-world crew";
        if (!fit.empty()) doc.field("Fitted", fit);
        const ShipBlock block = ShipStatBlock(c, gs);
        // One row of names above one row of values: the stat block is laid on its side, a column
        // for each stat.
        std::vector<std::vector<std::string>> rows(2);
        for (const Stat& s : block.stats) {
            rows[0].push_back(s.name);
            rows[1].push_back(s.value);
        }
        doc.line(block.heading);
        doc.table(rows);
        doc.close();
    }
    if (n.classes == 0) doc.line("None.");
    doc.close();

    doc.open("Garrisons and defences");
    std::vector<std::vector<std::string>> rows{{"World", "Colony", "Infantry", "Armour", "Artillery", "Marines", "Militia",
                                                "Psionic", "Defence", "Boats", "Quality", "Morale"}};
    // Garrison c belongs to colony c; stopping at the shorter list keeps both lookups in range.
    for (size_t c = 0; c < forces.garrisons.size() && c < facts.colonies.size(); ++c) {
        const GarrisonRecord& g = forces.garrisons[c];
        if (g.owner != race) continue;
        std::string where = facts.colony_place[c].system >= 0 ? names.system(facts.colony_place[c].system) : "unknown";
        if (g.flags & garrison_flag::kFleetBase) where += " (fleet base)";
        if (g.flags & garrison_flag::kCaptured) where += " (taken)";
        rows.push_back({where, std::to_string(c), Thousands(g.infantry), Thousands(g.armour), Thousands(g.artillery),
                        Thousands(g.marines), Thousands(g.militia), Thousands(g.psionic), Thousands(g.defence),
                        std::to_string(g.defence_boats), std::to_string(g.quality), std::to_string(g.morale)});
    }
    // The heading row is always there, so a table worth printing has more than one row.
    if (rows.size() > 1) doc.table(rows, "lrrrrrrrrrrr");
    else doc.line("No colony.");
    doc.close();

    doc.open("Battles");
    std::vector<std::vector<std::string>> battles{{"Year", "Kind", "Where", "Against", "Outcome", "Ours", "Lost", "Theirs", "Lost"}};
    // Pointers into forces.battles spare copying the records; they hold because the list does not
    // change while the sheet is made.
    std::vector<const BattleRecord*> ours;
    for (const BattleRecord& b : forces.battles) {
        if (b.attacker == race || b.defender == race) ours.push_back(&b);
    }
    // Years are negative, so ascending order puts the oldest first: -50 comes before -10. Battles
    // of the same year keep their order in the list.
    std::stable_sort(ours.begin(), ours.end(), [](const BattleRecord* a, const BattleRecord* b) { return a->year < b->year; });
    for (const BattleRecord* bp : ours) {
        const BattleRecord& b = *bp;
        const bool att = b.attacker == race;
        // The race won when it attacked and the attacker won, or defended and the attacker did
        // not. A draw also counts as the attacker not winning, hence the separate test, without
        // which a defender would win every draw.
        const bool won = (b.outcome == battle_outcome::kAttackerWon) == att && b.outcome != battle_outcome::kDrawn;
        std::string outcome = b.outcome == battle_outcome::kDrawn ? "drawn" : won ? "won" : "lost";
        // Only the attacker can take a world, so the same flag reads as a gain or a loss depending
        // on the race's side.
        if (b.captured) outcome += att ? ", world taken" : ", world lost";
        battles.push_back({fmt::format("{} years ago", -b.year), b.kind == battle_kind::kSiege ? "siege" : "battle",
                           b.system >= 0 ? names.system(b.system) : "unknown", names.race(att ? b.defender : b.attacker),
                           outcome, std::to_string(att ? b.attacker_ships : b.defender_ships),
                           std::to_string(att ? b.attacker_lost : b.defender_lost),
                           std::to_string(att ? b.defender_ships : b.attacker_ships),
                           std::to_string(att ? b.defender_lost : b.attacker_lost)});
    }
    if (battles.size() > 1) {
        doc.line("Battles count ships; sieges count thousands of soldiers.");
        doc.table(battles, "lllllrrrr");
    } else {
        doc.line("No battle.");
    }
    doc.close();
    return doc;
}

}  // namespace marchant
