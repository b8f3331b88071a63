/*
 * Loads all the forces of a sector into memory, or gives nothing and a reason. The header is
 * checked first, then each file is read against its count, then the indexes between records are
 * tested, and last the totals are compared with the sector's races and colonies. Link checks need
 * every list loaded, so they cannot run earlier.
 */
#include "sector/forces_file.h"

#include "sector/record_file.h"
#include "sector/records.h"
#include "sector/sector_files.h"

namespace {

template <typename R>
bool ReadExactly(const std::string& base, uint32_t count, std::vector<R>& out) {
    const std::string path = base + R::kExtension;
    if (RecordCount(path, R::kSize) != count) return false;
    out = ReadAll<R>(path);
    // Compared again after reading, so a file that changed size since RecordCount is refused.
    return out.size() == count;
}

bool Linked(const Forces& f) {
    // An empty run passes whatever its first index, so the default of -1 is fine with a count of
    // 0. The sum is made in 64 bits and cannot wrap: first 3 with n 2 fits a list of 5, but not
    // one of 4.
    auto inRange = [](int32_t first, uint32_t n, size_t size) {
        return n == 0 || (first >= 0 && static_cast<uint64_t>(first) + n <= size);
    };
    for (const NavyRecord& n : f.navies) {
        if (!inRange(n.first_fleet, n.fleets, f.fleets.size()) || !inRange(n.first_class, n.classes, f.classes.size())) return false;
    }
    for (const FleetRecord& fl : f.fleets) {
        if (!inRange(fl.first_squadron, fl.squadrons, f.squadrons.size())) return false;
    }
    for (const SquadronRecord& s : f.squadrons) {
        if (s.fleet < 0 || static_cast<size_t>(s.fleet) >= f.fleets.size()) return false;
        if (s.ship_class < 0 || static_cast<size_t>(s.ship_class) >= f.classes.size()) return false;
    }
    return true;
}

}  // namespace

std::optional<Forces> ReadForces(const std::string& base, std::string* problem) {
    auto fail = [&](const std::string& why) -> std::optional<Forces> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    const std::optional<ForcesHeader> header = ReadForcesHeader(base, problem);
    // ReadForcesHeader has already filled problem, so its reason is kept.
    if (!header) return std::nullopt;
    Forces f;
    f.header = *header;
    const ForcesHeader& h = f.header;
    if (!ReadExactly(base, h.navies, f.navies) || !ReadExactly(base, h.classes, f.classes) ||
        !ReadExactly(base, h.fleets, f.fleets) || !ReadExactly(base, h.squadrons, f.squadrons) ||
        !ReadExactly(base, h.garrisons, f.garrisons) || !ReadExactly(base, h.battles, f.battles)) {
        return fail("the forces files do not match their header");
    }
    if (!Linked(f)) return fail("the forces files link outside themselves");
    // Civilisations built again since the forces were raised leave them for other worlds.
    if (h.navies != RecordCount(base + ext::Aln, AlienRecord::kSize) ||
        h.garrisons != RecordCount(base + ext::Col, ColonyRecord::kSize)) {
        return fail("the forces were raised for other civilisations; raise them again");
    }
    return f;
}

