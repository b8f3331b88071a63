#pragma once
// Raising a sector's forces and writing them in one step, the sector locked throughout; the
// locked classes and fleets of the forces already there are kept.
#include <string>

#include "marchant/forces/forces.h"

namespace marchant {

Forces RaiseAndWrite(const std::string& base, const RaiseOptions& options);

}  // namespace marchant
