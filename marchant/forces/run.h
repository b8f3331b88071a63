#pragma once
// Raising a sector's forces and writing them in one step, the sector locked throughout; the
// locked classes and fleets of the forces already there are kept.
#include <stdexcept>
#include <string>

#include "marchant/forces/forces.h"

namespace marchant {

// Without `replace`, a sector that has forces already (looked at under the lock) is refused
// with AlreadyHasForces and nothing is written.
class AlreadyHasForces : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
Forces RaiseAndWrite(const std::string& base, const RaiseOptions& options, bool replace = true);

}  // namespace marchant
