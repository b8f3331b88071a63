/*
 * Chains the check for existing forces, the reading, the raising and the writing under one lock,
 * so all of them work from the same state of the sector.
 */
#include "marchant/forces/run.h"

#include "marchant/forces/raise.h"
#include "marchant/forces/sector_facts.h"
#include "marchant/forces/store.h"
#include "sector/sector_lock.h"

namespace marchant {

Forces RaiseAndWrite(const std::string& base, const RaiseOptions& options, bool replace) {
    SectorLock lock(base);  // nested: WriteForces shares it
    if (!replace && HasForces(base)) throw AlreadyHasForces(base + " already has forces");
    const SectorFacts facts = ReadSectorFacts(base);
    const std::optional<Forces> previous = ReadForces(base);
    // A null pointer tells RaiseForces that there is nothing to keep.
    Forces forces = RaiseForces(facts, options, previous ? &*previous : nullptr);
    WriteForces(base, forces);
    return forces;
}

}  // namespace marchant
