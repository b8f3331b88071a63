#pragma once
// The forces files of a sector (.frc, .nvy, .shc, .flt, .sqd, .gar, .btl): written together or
// not at all, read without trusting them.
#include <optional>
#include <string>

#include "marchant/forces/forces.h"

namespace marchant {

// Writes the seven files in one commit of the sector (all or nothing, across a kill too).
// IoError (or SectorBusy) leaves the old forces as they were.
void WriteForces(const std::string& base, const Forces& forces);

// The sector's forces; nothing when it has none. Forces whose header does not match their
// files (another version, counts that disagree, links out of range) are damaged, and forces
// raised for other races or colonies than the sector's are stale: nothing, and `problem`
// says why.
std::optional<Forces> ReadForces(const std::string& base, std::string* problem = nullptr);

// Whether the sector has forces files at all (raising again asks first).
bool HasForces(const std::string& base);

}  // namespace marchant
