#pragma once
// The forces files of a sector (.frc, .nvy, .shc, .flt, .sqd, .gar, .btl): written together or
// not at all, read without trusting them.
#include <optional>
#include <string>

#include "marchant/forces/forces.h"

namespace marchant {

// Encodes every record first, then writes the seven files beside their old versions and
// renames them into place, the header last, under the sector's writer lock. IoError (or
// SectorBusy) before the first rename leaves the old forces as they were.
void WriteForces(const std::string& base, const Forces& forces);

// The sector's forces; nothing when it has none. Forces whose header does not match their
// files (another version, counts that disagree, links out of range) are damaged: nothing, and
// `problem` says why.
std::optional<Forces> ReadForces(const std::string& base, std::string* problem = nullptr);

// Whether the sector has forces files at all (raising again asks first).
bool HasForces(const std::string& base);

}  // namespace marchant
