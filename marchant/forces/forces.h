#pragma once
// A sector's forces in memory (sector/forces_file.h) and how marchant raises them.
#include <cstdint>
#include <string>
#include <vector>

#include "sector/forces_file.h"

namespace marchant {

using ::Forces;  // sector/forces_file.h

struct RaiseOptions {
    uint64_t seed = 0;                          // 0: from the sector's record counts
    uint8_t posture = posture::kFromContacts;   // one posture for every race, or each its own
    double aggression = 1.0;                    // 0..3, weight of militancy
    bool wars = true;                           // fight the wars of the contacts
};

// Recomputes a fleet's ships and strength and a navy's totals from their squadrons.
void Tally(Forces& forces);

}  // namespace marchant
