/*
 * Replays a chronicle up to one turn and fills pages from the result. SectorAt gathers colonies,
 * owners, empires and contacts once into a SectorInYear, and the other functions only look things
 * up in it. Colony and empire pages go through the same fillers as the present, which still read
 * worlds and race names from the files at base. The finished page then gets a YearNote.
 */
#include "browser/past_year.h"

#include <algorithm>

#include "browser/society_pages.h"
#include "sector/codes.h"
#include "tharnex/history.h"

SectorInYear SectorAt(const Chronicle& chronicle, int turn) {
    SectorInYear s;
    s.turn = turn;
    s.year = chronicle.calendar.yearOf(turn);
    s.standing = tharnex::ColoniesAt(chronicle, turn);
    // ColoniesAt leaves out the colonies not standing; their numbers come from AllegiancesAt.
    const std::vector<uint16_t> owners = tharnex::AllegiancesAt(chronicle, turn);
    // Maps a colony's number to its place in the shorter standing list. With owners {0,
    // kNotFounded, 2} position becomes {0, -1, 1}, so colony 2 is standing[1]. This holds only
    // while both lists keep colony order.
    s.position.assign(owners.size(), -1);
    int32_t next = 0;
    for (size_t k = 0; k < owners.size(); ++k) {
        if (owners[k] != tharnex::kNotFounded) s.position[k] = next++;
    }
    s.empires = tharnex::EmpiresAt(chronicle, turn);
    s.contacts = tharnex::ContactsAt(chronicle, turn);
    return s;
}

std::optional<ColonyRecord> SectorInYear::colony(int32_t number) const {
    if (number < 0 || static_cast<size_t>(number) >= position.size()) return std::nullopt;
    const int32_t at = position[static_cast<size_t>(number)];
    // Catches the -1 of a colony not standing, and a position past the end should the two lists
    // differ in length.
    if (at < 0 || static_cast<size_t>(at) >= standing.size()) return std::nullopt;
    return standing[static_cast<size_t>(at)];
}

bool SectorInYear::hasColonyOn(uint8_t world_kind, int32_t world) const {
    return std::any_of(standing.begin(), standing.end(), [&](const ColonyRecord& c) {
        return c.world_kind == world_kind && c.world_id == world;
    });
}

std::string YearNote(const SectorInYear& s) {
    return "Shown as in " + std::to_string(s.year) + " (turn " + std::to_string(s.turn) +
           "), not the present: close the timeline, or move its slider to the present, to come back";
}

PageView FillColonyPageInYear(const SectorInYear& s, int32_t index, const std::string& base) {
    const std::optional<ColonyRecord> c = s.colony(index);
    if (!c) {
        PageView v;
        v.set("Edit120", std::to_string(index));
        v.set("YearNote", "In " + std::to_string(s.year) + " (turn " + std::to_string(s.turn) +
                              ") this colony was not founded yet: move the timeline's slider on, or to the present");
        return v;
    }
    PageView v = FillColonyPage(*c, index, base);
    v.set("YearNote", YearNote(s));
    return v;
}

void MarkColonyInYear(PageView& v, const SectorInYear& s, int32_t planet) {
    auto& chars = v.list("Memo2");
    // The filled page may already carry the present's mark, so it is taken out first: the word
    // then appears once at most, and not at all in a year without the colony.
    std::erase(chars, std::string("Colony"));
    const bool colony = s.hasColonyOn(world_kind::kPlanet, planet);
    if (colony) chars.push_back("Colony");
    v.enabled["Button11"] = colony;
    v.set("YearNote", YearNote(s));
}

std::optional<PageView> FillEmpireWindowInYear(const SectorInYear& s, int32_t race, const std::string& base) {
    // Empires are indexed by race number, so a race beyond the list has no record in that year.
    if (race < 0 || static_cast<size_t>(race) >= s.empires.size()) return std::nullopt;
    PageView v = EmpireWindowOf(race, s.empires[static_cast<size_t>(race)], s.contacts, base);
    v.set("YearNote", YearNote(s));
    return v;
}
