/*
 * Packs a sector's forces into seven record files and replaces them in one commit. If the sector
 * also has a chronicle with events, its battles and sieges are rebuilt from the same forces and
 * join that commit, so both tell the same wars. Writing again replaces the earlier battle events
 * instead of doubling them.
 */
#include "marchant/forces/store.h"

#include <filesystem>
#include <algorithm>

#include "sector/record_file.h"
#include "sector/chronicle.h"
#include "sector/commit.h"
#include "sector/records.h"
#include "sector/sector_files.h"

namespace marchant {
namespace {

template <typename R>
std::string Bytes(const std::vector<R>& records) {
    // The buffer is sized first so that each record has a fixed slot: record 2 starts at byte 2 *
    // kSize.
    std::string out(records.size() * R::kSize, '\0');
    for (size_t i = 0; i < records.size(); ++i) Encode(records[i], reinterpret_cast<uint8_t*>(out.data() + i * R::kSize));
    return out;
}

// The chronicle with the battles and sieges of these forces in place of any earlier ones, each
// in the turn of its year, after that turn's own events.
Chronicle WithBattles(Chronicle c, const Forces& forces, const std::vector<ColonyRecord>& colonies) {
    std::erase_if(c.events, [](const Event& e) { return e.kind == EventKind::kBattle || e.kind == EventKind::kSiege; });
    std::vector<Event> battles;
    for (const BattleRecord& b : forces.battles) {
        Event e;
        e.kind = b.kind == battle_kind::kSiege ? EventKind::kSiege : EventKind::kBattle;
        e.code = b.outcome;
        // Battle years count from the present, so -12 with a present year of 5000 becomes 4988.
        e.year = c.calendar.present_year + b.year;
        e.turn = c.calendar.turnOfYear(e.year);
        e.race = b.attacker;
        e.other = b.defender;
        e.system = b.system;
        // Without a valid colony number the event keeps its default world fields.
        if (b.colony >= 0 && static_cast<size_t>(b.colony) < colonies.size()) {
            e.world_kind = colonies[b.colony].world_kind;
            e.world = colonies[b.colony].world_id;
        }
        battles.push_back(e);
    }
    // Stable, because a siege is recorded right after the space battle that opened it and shares
    // its year.
    std::stable_sort(battles.begin(), battles.end(), [](const Event& x, const Event& y) { return x.year < y.year; });
    std::vector<Event> merged;
    merged.reserve(c.events.size() + battles.size());
    size_t next = 0;
    // Merges two lists, relying on the chronicle's events already being in turn order. A battle
    // goes in only when an event of a later turn comes up: with events in turns 3, 3 and 4, a
    // battle of turn 3 lands after the second. Battles later than the last event are appended.
    for (const Event& e : c.events) {
        while (next < battles.size() && battles[next].turn < e.turn) merged.push_back(battles[next++]);
        merged.push_back(e);
    }
    while (next < battles.size()) merged.push_back(battles[next++]);
    c.events = std::move(merged);
    return c;
}

}  // namespace

bool HasForces(const std::string& base) { return std::filesystem::exists(base + ext::Frc); }

void WriteForces(const std::string& base, const Forces& forces) {
    SectorCommit commit(base);
    // Works on a copy whose counts come from the vectors themselves, so the header agrees with the
    // files written beside it whatever the caller's header said.
    ForcesHeader header = forces.header;
    header.magic = ForcesHeader::kMagic;
    header.format_version = ForcesHeader::kCurrentVersion;
    header.navies = static_cast<uint32_t>(forces.navies.size());
    header.classes = static_cast<uint32_t>(forces.classes.size());
    header.fleets = static_cast<uint32_t>(forces.fleets.size());
    header.squadrons = static_cast<uint32_t>(forces.squadrons.size());
    header.garrisons = static_cast<uint32_t>(forces.garrisons.size());
    header.battles = static_cast<uint32_t>(forces.battles.size());
    commit.replace(base + ext::Nvy, Bytes(forces.navies));
    commit.replace(base + ext::Shc, Bytes(forces.classes));
    commit.replace(base + ext::Flt, Bytes(forces.fleets));
    commit.replace(base + ext::Sqd, Bytes(forces.squadrons));
    commit.replace(base + ext::Gar, Bytes(forces.garrisons));
    commit.replace(base + ext::Btl, Bytes(forces.battles));
    commit.replace(base + ext::Frc, Bytes(std::vector<ForcesHeader>{header}));
    // A sector with a chronicle tells its battles there too, in the same commit.
    if (HasChronicle(base)) {
        const Chronicle c = ReadChronicle(base);
        if (!c.empty()) commit.replace(base + ext::Chr, EncodeChronicle(WithBattles(c, forces, ReadAll<ColonyRecord>(base + ext::Col))));
    }
    // Comes after the last replace, so that the chronicle and the forces change together.
    commit.commit();
}

}  // namespace marchant
