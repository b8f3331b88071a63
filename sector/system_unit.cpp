/*
 * Shifts the numbers that link a system's planets, moons and races when its records move to other
 * positions in the sector files, and appends the system there. The same shifts exist in two forms:
 * ShiftLinks works on decoded records, the byte functions on encoded ones. AppendSystem reads the
 * file ends, lays out one buffer, encodes the unit into it with links moved to those ends, and
 * hands it to AppendEncoded, which writes only if the ends are still the same. MoveEncoded re-aims
 * an encoded unit when they are not.
 */
#include "sector/system_unit.h"

#include <algorithm>
#include <stdexcept>

#include "common/bits.h"
#include "common/checked.h"
#include "sector/byte_io.h"
#include "sector/record_layout.h"
#include "sector/codes.h"

namespace {

// The unsigned reading of a 16-bit -1. Fields are cast to uint16_t before the comparison, because
// an int16_t holding -1 would be promoted to int -1 and never equal 65535.
constexpr uint16_t kNoRace = 65535;

// The sum is formed in 64 bits, so a result too large for the field reaches checked_cast intact
// instead of overflowing first.
int32_t Shift32(int32_t value, int64_t by) { return checked_cast<int32_t>(int64_t{value} + by); }

// A shifted race number must stay a valid race, never wrap into the negative range that
// readers take as "none".
int16_t ShiftRace(int16_t value, int64_t by) {
    // With race 32000 and a shift of 1000 the sum is 33000, above the int16_t limit of 32767, so
    // the cast throws instead of storing a negative number.
    return checked_cast<int16_t>(int64_t{static_cast<uint16_t>(value)} + by);
}

}  // namespace

void ShiftLinks(SystemRecord& s, const LinkShift& by, LinkScope scope) {
    // The clamp keeps a star count outside 0..kMaxStars from running the loop past the
    // first_planet slots.
    const int stars = scope == LinkScope::Unit ? std::clamp<int>(s.star_count, 0, kMaxStars) : kMaxStars;
    for (int i = 0; i < stars; ++i) s.first_planet[i] = Shift32(s.first_planet[i], by.planets);
    if (static_cast<uint16_t>(s.alien_id) != kNoRace) s.alien_id = ShiftRace(s.alien_id, by.aliens);
}

void ShiftLinks(PlanetRecord& p, const LinkShift& by, LinkScope scope) {
    const bool unit = scope == LinkScope::Unit;
    p.system_id = Shift32(p.system_id, by.systems);
    if (unit || p.moon_count > 0) p.first_moon = Shift32(p.first_moon, by.moons);
    // This race link is shifted without a test for "none", so for records from a file the native
    // race characteristic decides whether the number means anything.
    if (unit || HasNativeRace(p.characteristics)) p.alien_id = Shift32(p.alien_id, by.aliens);
    if (static_cast<uint16_t>(p.colony_alien_id) != kNoRace && HasColony(p.flags)) {
        p.colony_alien_id = ShiftRace(p.colony_alien_id, by.aliens);
    }
}

void ShiftLinks(MoonRecord& m, const LinkShift& by, LinkScope) { m.planet_id = Shift32(m.planet_id, by.planets); }

void ShiftLinks(AlienRecord& a, const LinkShift& by, LinkScope) {
    // With 100 planets already in the target, home 3 becomes 103 and home -3 becomes -103; 0
    // counts as a planet number and becomes 100.
    a.planet_id = a.planet_id >= 0 ? Shift32(a.planet_id, by.planets) : Shift32(a.planet_id, -by.planets);
}

bool DropColonyMarks(PlanetRecord& p) {
    const bool had = HasColony(p.flags);
    ClearBit(p.flags, planet::kColonyBit);
    // -1 is the "none" value that ShiftLinks skips, so a later shift leaves this field alone.
    p.colony_alien_id = -1;
    ClearFlag(p.characteristics, characteristic::kHighPopulation);
    return had;
}

bool DropColonyMarks(MoonRecord& m) {
    const bool had = HasColony(m.flags);
    ClearBit(m.flags, moon::kColonyBit);
    return had;
}

// The counts are listed in the field order of LinkShift: systems, planets, moons, races.
LinkShift EndsOf(SectorAppender& files) {
    return LinkShift{files.sun.count(), files.pln.count(), files.mon.count(), files.aln.count()};
}

namespace {

// The encoded forms of ShiftLinks with LinkScope::Unit, applied to a record's bytes in place.
void Shift32At(uint8_t* rec, size_t offset, int64_t by) {
    // Shift32 throws before Put runs, so a number that does not fit leaves its own field
    // unchanged.
    byteio::Put(rec, offset, Shift32(byteio::Get<int32_t>(rec, offset), by));
}

void ShiftRaceAt(uint8_t* rec, size_t offset, int64_t by) {
    const auto race = byteio::Get<int16_t>(rec, offset);
    if (static_cast<uint16_t>(race) != kNoRace) byteio::Put(rec, offset, ShiftRace(race, by));
}

void ShiftSystemBytes(uint8_t* rec, const LinkShift& by) {
    namespace f = at::system;
    // The count is a single byte here, so it can read as high as 255 and needs the upper limit
    // before it drives the loop.
    const int stars = std::clamp<int>(rec[f::star_count], 0, kMaxStars);
    for (int i = 0; i < stars; ++i) Shift32At(rec, f::first_planet + i * sizeof(int32_t), by.planets);
    ShiftRaceAt(rec, f::alien_id, by.aliens);
}

// First moon and race move without conditions, as in ShiftLinks with the Unit scope; a change to
// either form has to be made in both.
void ShiftPlanetBytes(uint8_t* rec, const LinkShift& by) {
    namespace f = at::planet;
    Shift32At(rec, f::system_id, by.systems);
    Shift32At(rec, f::first_moon, by.moons);
    Shift32At(rec, f::alien_id, by.aliens);
    if (HasColony(rec[f::flags])) ShiftRaceAt(rec, f::colony_alien_id, by.aliens);
}

void ShiftMoonBytes(uint8_t* rec, const LinkShift& by) { Shift32At(rec, at::moon::planet_id, by.planets); }

void ShiftAlienBytes(uint8_t* rec, const LinkShift& by) {
    const auto home = byteio::Get<int32_t>(rec, at::alien::planet_id);
    byteio::Put(rec, at::alien::planet_id, Shift32(home, home >= 0 ? by.planets : -by.planets));
}

template <typename R>
void EncodeAll(const std::vector<R>& records, uint8_t* to) {
    for (const R& r : records) {
        Encode(r, to);
        to += R::kSize;
    }
}

template <typename Shift>
void ShiftAll(uint8_t* records, int64_t count, size_t size, const LinkShift& by, Shift&& shift) {
    for (int64_t i = 0; i < count; ++i) shift(records + static_cast<size_t>(i) * size, by);
}

bool operator==(const LinkShift& a, const LinkShift& b) {
    return a.systems == b.systems && a.planets == b.planets && a.moons == b.moons && a.aliens == b.aliens;
}

void ShiftUnitBytes(const EncodedUnit& unit, const LinkShift& by) {
    // A zero shift, as for a unit placed in an empty sector, returns before any link is read or
    // range checked.
    if (by == LinkShift{}) return;
    ShiftAll(unit.pln, unit.counts.planets, PlanetRecord::kSize, by, ShiftPlanetBytes);
    ShiftAll(unit.mon, unit.counts.moons, MoonRecord::kSize, by, ShiftMoonBytes);
    ShiftAll(unit.aln, unit.counts.races, AlienRecord::kSize, by, ShiftAlienBytes);
    ShiftSystemBytes(unit.sun, by);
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

// Only computes pointers into the caller's block, in the order system, planets, moons, races. With
// 3 planets and 2 moons, mon starts 3 planet records after pln, and aln 2 moon records after mon.
EncodedUnit LayOut(const SystemCounts& counts, const LinkShift& at, uint8_t* bytes) {
    EncodedUnit out{at, counts, bytes, nullptr, nullptr, nullptr};
    out.pln = out.sun + SystemRecord::kSize;
    out.mon = out.pln + static_cast<size_t>(counts.planets) * PlanetRecord::kSize;
    out.aln = out.mon + static_cast<size_t>(counts.moons) * MoonRecord::kSize;
    return out;
}

// Encoded as the unit holds them, then moved: the links are shifted in one place only.
void EncodeUnit(const SystemUnit& unit, const EncodedUnit& out) {
    EncodeAll(unit.planets, out.pln);
    EncodeAll(unit.moons, out.mon);
    EncodeAll(unit.aliens, out.aln);
    Encode(unit.system, out.sun);
    ShiftUnitBytes(out, out.at);
}

void MoveEncoded(EncodedUnit& unit, const LinkShift& to) {
    // The links already include the old ends, so only the difference is added: from 100 planets to
    // 150 is +50, to 80 is -20.
    ShiftUnitBytes(unit, LinkShift{to.systems - unit.at.systems, to.planets - unit.at.planets,
                                   to.moons - unit.at.moons, to.aliens - unit.at.aliens});
    // Updated after the links have moved, since the next move and the check in AppendEncoded both
    // rely on it.
    unit.at = to;
}

SystemCounts AppendEncoded(SectorAppender& files, const EncodedUnit& unit) {
    // Checked before begin, so a mismatch throws with no system started and nothing to roll back.
    if (!(unit.at == EndsOf(files))) throw std::logic_error("a system was encoded for other file ends");
    files.begin();
    try {
        files.pln.appendEncoded(unit.pln, static_cast<size_t>(unit.counts.planets));
        files.mon.appendEncoded(unit.mon, static_cast<size_t>(unit.counts.moons));
        files.aln.appendEncoded(unit.aln, static_cast<size_t>(unit.counts.races));
        files.sun.appendEncoded(unit.sun, 1);
        // Inside the try block, so a failing commit is rolled back as well.
        files.commit();
    } catch (...) {
        files.rollback();
        throw;
    }
    return unit.counts;
}

SystemCounts AppendSystem(SectorAppender& files, const SystemUnit& unit) {
    const SystemCounts counts = CountsOf(unit);
    // Owns the memory that out points into, so it has to outlive the AppendEncoded call.
    std::vector<uint8_t> bytes(EncodedSize(counts));
    const EncodedUnit out = LayOut(counts, EndsOf(files), bytes.data());
    EncodeUnit(unit, out);
    return AppendEncoded(files, out);
}
