#pragma once
// What the library's passes share on top of the sector's readers and streams.
#include <cstdint>
#include <string>

#include "common/errors.h"
#include "sector/record_access.h"
#include "sector/record_file.h"
#include "sector/records.h"
#include "sector/sector_files.h"

namespace tharnex {

// Sector name from the header; "" when the header is missing.
std::string SectorName(const std::string& base);

// The planet's star number 1..3 within its system: the last star whose first planet is at or
// before it (1 when none is).
int StarOfPlanet(const SystemRecord& system, int64_t planet);

// Record strings are Windows-1252; everything the library writes is UTF-8.
std::string Utf8(const std::string& cp1252);
// A table name without the blanks that pad it.
std::string Trimmed(std::string text);

}  // namespace tharnex
