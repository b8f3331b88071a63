#pragma once
// Keeping a forged system: where the sector already has systems, and the one append that
// lands the whole system or nothing.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "sector/system_unit.h"
#include "sysforge/forge/choices.h"

namespace forge {

// Record numbers of the sector's systems at these coordinates (none when the sector is missing).
std::vector<int64_t> SystemsAt(const std::string& base, const Coordinates& at);

// "The sector already has a system at 3, -4, 7 (record 12)."
std::string OccupiedText(const Coordinates& at, const std::vector<int64_t>& records);
// The same, asking "Add another one there?"
std::string OccupiedQuestion(const Coordinates& at, const std::vector<int64_t>& records);

struct KeptSystem {
    int64_t record = 0;  // the system's record number in .sun
    SystemCounts counts;
};

// The unit's cell holds more systems than the writer accepted.
class CellOccupied : public std::runtime_error {
public:
    CellOccupied(const Coordinates& at, const std::vector<int64_t>& records);
};

// Appends the unit to the sector, created when missing (named after its file). On a failure
// every file is left as it was and the error (IoError, RangeError) is rethrown. With
// acceptedThere, the systems the caller knew to be in the unit's cell, a cell that holds more
// by the time the sector is locked is refused with CellOccupied, nothing written.
KeptSystem KeepSystem(const std::string& base, const SystemUnit& unit,
                      const std::vector<int64_t>* acceptedThere = nullptr);

}  // namespace forge
