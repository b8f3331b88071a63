#include "sector/system_unit.h"

#include <algorithm>
#include <stdexcept>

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

namespace {

template <typename R>
void EncodeAll(const std::vector<R>& records, const LinkShift& at, uint8_t* to) {
    for (R r : records) {
        ShiftLinks(r, at, LinkScope::Unit);
        Encode(r, to);
        to += R::kSize;
    }
}

bool operator==(const LinkShift& a, const LinkShift& b) {
    return a.systems == b.systems && a.planets == b.planets && a.moons == b.moons && a.aliens == b.aliens;
}

}  // namespace

SystemCounts CountsOf(const SystemUnit& unit) {
    return SystemCounts{static_cast<int64_t>(unit.planets.size()), static_cast<int64_t>(unit.moons.size()),
                        static_cast<int64_t>(unit.aliens.size())};
}

size_t EncodedSize(const SystemCounts& counts) {
    return SystemRecord::kSize + static_cast<size_t>(counts.planets) * PlanetRecord::kSize +
           static_cast<size_t>(counts.moons) * MoonRecord::kSize + static_cast<size_t>(counts.races) * AlienRecord::kSize;
}

EncodedUnit LayOut(const SystemCounts& counts, const LinkShift& at, uint8_t* bytes) {
    EncodedUnit out{at, counts, bytes, nullptr, nullptr, nullptr};
    out.pln = out.sun + SystemRecord::kSize;
    out.mon = out.pln + static_cast<size_t>(counts.planets) * PlanetRecord::kSize;
    out.aln = out.mon + static_cast<size_t>(counts.moons) * MoonRecord::kSize;
    return out;
}

void EncodeUnit(const SystemUnit& unit, const EncodedUnit& out) {
    EncodeAll(unit.planets, out.at, out.pln);
    EncodeAll(unit.moons, out.at, out.mon);
    EncodeAll(unit.aliens, out.at, out.aln);
    SystemRecord system = unit.system;
    ShiftLinks(system, out.at, LinkScope::Unit);
    Encode(system, out.sun);
}

SystemCounts AppendEncoded(SectorAppender& files, const EncodedUnit& unit) {
    if (!(unit.at == EndsOf(files))) throw std::logic_error("a system was encoded for other file ends");
    files.begin();
    try {
        files.pln.appendEncoded(unit.pln, static_cast<size_t>(unit.counts.planets));
        files.mon.appendEncoded(unit.mon, static_cast<size_t>(unit.counts.moons));
        files.aln.appendEncoded(unit.aln, static_cast<size_t>(unit.counts.races));
        files.sun.appendEncoded(unit.sun, 1);
        files.commit();
    } catch (...) {
        files.rollback();
        throw;
    }
    return unit.counts;
}

SystemCounts AppendSystem(SectorAppender& files, const SystemUnit& unit) {
    const SystemCounts counts = CountsOf(unit);
    std::vector<uint8_t> bytes(EncodedSize(counts));
    const EncodedUnit out = LayOut(counts, EndsOf(files), bytes.data());
    EncodeUnit(unit, out);
    return AppendEncoded(files, out);
}
