#include "sector/system_unit.h"

#include <algorithm>

#include "common/bits.h"
#include "common/checked.h"
#include "sector/codes.h"

namespace {

constexpr uint16_t kNoRace = 65535;

int32_t Shift32(int32_t value, int64_t by) { return checked_cast<int32_t>(int64_t{value} + by); }

// A shifted race number must stay a valid race, never wrap into the negative range that
// readers take as "none".
int16_t ShiftRace(int16_t value, int64_t by) {
    return checked_cast<int16_t>(int64_t{static_cast<uint16_t>(value)} + by);
}

}  // namespace

void ShiftLinks(SystemRecord& s, const LinkShift& by, LinkScope scope) {
    const int stars = scope == LinkScope::Unit ? std::clamp<int>(s.star_count, 0, kMaxStars) : kMaxStars;
    for (int i = 0; i < stars; ++i) s.first_planet[i] = Shift32(s.first_planet[i], by.planets);
    if (static_cast<uint16_t>(s.alien_id) != kNoRace) s.alien_id = ShiftRace(s.alien_id, by.aliens);
}

void ShiftLinks(PlanetRecord& p, const LinkShift& by, LinkScope scope) {
    const bool unit = scope == LinkScope::Unit;
    p.system_id = Shift32(p.system_id, by.systems);
    if (unit || p.moon_count > 0) p.first_moon = Shift32(p.first_moon, by.moons);
    if (unit || HasNativeRace(p.characteristics)) p.alien_id = Shift32(p.alien_id, by.aliens);
    if (static_cast<uint16_t>(p.colony_alien_id) != kNoRace && HasColony(p.flags)) {
        p.colony_alien_id = ShiftRace(p.colony_alien_id, by.aliens);
    }
}

void ShiftLinks(MoonRecord& m, const LinkShift& by, LinkScope) { m.planet_id = Shift32(m.planet_id, by.planets); }

void ShiftLinks(AlienRecord& a, const LinkShift& by, LinkScope) {
    a.planet_id = a.planet_id >= 0 ? Shift32(a.planet_id, by.planets) : Shift32(a.planet_id, -by.planets);
}

LinkShift EndsOf(SectorAppender& files) {
    return LinkShift{files.sun.count(), files.pln.count(), files.mon.count(), files.aln.count()};
}

SystemCounts AppendSystem(SectorAppender& files, const SystemUnit& unit) {
    files.begin();
    try {
        const LinkShift by = EndsOf(files);
        for (PlanetRecord planet : unit.planets) {
            ShiftLinks(planet, by, LinkScope::Unit);
            files.pln.append(planet);
        }
        for (MoonRecord moon : unit.moons) {
            ShiftLinks(moon, by, LinkScope::Unit);
            files.mon.append(moon);
        }
        for (AlienRecord race : unit.aliens) {
            ShiftLinks(race, by, LinkScope::Unit);
            files.aln.append(race);
        }
        SystemRecord system = unit.system;
        ShiftLinks(system, by, LinkScope::Unit);
        files.sun.append(system);
        files.commit();
    } catch (...) {
        files.rollback();
        throw;
    }
    return SystemCounts{static_cast<int64_t>(unit.planets.size()), static_cast<int64_t>(unit.moons.size()),
                        static_cast<int64_t>(unit.aliens.size())};
}
