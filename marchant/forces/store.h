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

// Reading is the sector library's (sector/forces_file.h).
using ::ReadForces;

// Whether the sector has forces files at all (raising again asks first).
bool HasForces(const std::string& base);

}  // namespace marchant
