/*
 * Reads a sector's systems, planets and moons by following the record numbers that link their
 * files. SectorWalk goes once through the systems from front to back, keeps those in the region
 * and collects their planets and moons, while SectorLookup climbs from a moon or planet to its
 * system. Records that cannot be had are left out or answered with nullopt.
 */
#include "chartout/export/sector_walk.h"

#include <algorithm>

#include "sector/sector_files.h"

namespace chartout {

namespace {
// About 1 MiB per forward reader; a lookup window stays small because its reads scatter.
constexpr size_t kLookupRecords = 8;

// Divides a fixed block by the record size, so readers of small and large records use about the
// same memory.
template <typename R>
size_t StreamWindow() {
    return kReadBlockBytes / R::kSize;
}
}  // namespace

// A damaged count of 0 still gives one star, and star - 1 stays below kMaxStars as an index.
int WalkedSystem::stars() const { return std::clamp<int>(rec.star_count, 1, kMaxStars); }

SectorWalk::SectorWalk(const std::string& base, const Region& region, bool planets, bool moons)
    : region_(region),
      planets_(planets || moons),
      moons_(moons),
      sun_(SectorPath(base, ext::Sun), StreamWindow<SystemRecord>()),
      pln_(SectorPath(base, ext::Pln), StreamWindow<PlanetRecord>()),
      mon_(SectorPath(base, ext::Mon), StreamWindow<MoonRecord>()) {}

bool SectorWalk::next(WalkedSystem& out) {
    while (next_ < sun_.count()) {
        const int64_t id = next_++;
        auto sys = sun_.at(id);
        if (!sys || !region_.contains(sys->x, sys->y, sys->z)) continue;
        out.id = id;
        out.rec = *sys;
        // The caller may pass the same object again; clearing before the early return keeps the
        // last system's planets out.
        out.planets.clear();
        if (!planets_) return true;
        for (int star = 1; star <= out.stars(); ++star) {
            // A star's planets lie in a row: first 40 and count 3 reads 40, 41 and 42. If 41 is
            // missing, 42 still keeps position 3.
            const int count = std::min<int>(sys->planet_count[static_cast<size_t>(star - 1)], kMaxOrbits);
            const int64_t first = sys->first_planet[static_cast<size_t>(star - 1)];
            for (int k = 0; k < count; ++k) {
                auto p = pln_.at(first + k);
                if (!p) continue;  // damaged link: the planet is missing, not invented
                WalkedPlanet unit{first + k, star, k + 1, *p, {}};
                if (moons_) {
                    for (int m = 0; m < p->moon_count; ++m) {
                        if (auto moon = mon_.at(static_cast<int64_t>(p->first_moon) + m))
                            unit.moons.push_back({static_cast<int64_t>(p->first_moon) + m, *moon});
                    }
                }
                out.planets.push_back(std::move(unit));
            }
        }
        return true;
    }
    return false;
}

SectorLookup::SectorLookup(const std::string& base)
    : sun_(SectorPath(base, ext::Sun), kLookupRecords),
      pln_(SectorPath(base, ext::Pln), kLookupRecords),
      mon_(SectorPath(base, ext::Mon), kLookupRecords) {}

std::optional<int64_t> SectorLookup::systemOfPlanet(int64_t planetId) {
    auto p = pln_.at(planetId);
    // The link comes from the file, so it is checked against the system count before anyone uses
    // it as an id.
    if (!p || p->system_id < 0 || p->system_id >= sun_.count()) return std::nullopt;
    return p->system_id;
}

std::optional<int64_t> SectorLookup::systemOfMoon(int64_t moonId) {
    auto m = mon_.at(moonId);
    if (!m) return std::nullopt;
    return systemOfPlanet(m->planet_id);
}

bool SectorLookup::inRegion(int64_t systemId, const Region& region) {
    // The whole sector needs only a range check on the id, which saves reading the system's
    // record.
    if (region.kind == Region::Kind::All) return systemId >= 0 && systemId < sun_.count();
    auto s = sun_.at(systemId);
    return s && region.contains(s->x, s->y, s->z);
}

}  // namespace chartout
