#pragma once
// Raising the forces of every race and empire from what its worlds can pay and build: the
// order of battle (navy, fleets, squadrons of one class each, based at its colonies), the
// system defences and ground forces of every world. Locked classes and fleets of a previous
// raising are kept as they were.
#include "marchant/forces/forces.h"
#include "marchant/forces/sector_facts.h"

namespace marchant {

uint64_t DefaultSeed(const SectorFacts& facts);

// Raises, then (with options.wars) fights the sector's wars with what was raised.
Forces RaiseForces(const SectorFacts& facts, const RaiseOptions& options, const Forces* previous = nullptr);

}  // namespace marchant
