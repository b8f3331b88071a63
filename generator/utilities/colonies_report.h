#pragma once
// The plain-text report of every colony one race owns in a sector, with the systems it controls.
#include "common/output_file.h"
#include <cstdint>
#include <string>

// Writes outputBase + ".log" (replaced when present) for race number `race` of the sector
// sectorBase. Only 0..65535 can match a race field; any other number gives an empty report.
// An unreadable file throws IoError and a code outside its table RangeError; the report keeps
// the lines written before the failure.
void WriteColoniesReport(const std::string& sectorBase, const std::string& outputBase, int64_t race,
                         Existing existing = Existing::Replace);
