#pragma once
// A query over planets, moons, worlds or systems answered by one pass over the record files,
// without an index: each record's fields are tested where they lie, and a system is read only for a row
// that needs it (a system criterion, or a row to write). The rows and their texts are those
// of the index's search, byte for byte.
#include <ostream>
#include <string>

#include "locatrix/search/query.h"

namespace locatrix {

// Whether a query can be scanned: it asks no distance and finds planets, moons, worlds, or
// systems without asking about their worlds.
bool CanScan(const Query& q);

// Writes the query's result as CSV. A missing .sun is an IoError, as for the index.
void ScanToCsv(const std::string& base, const Query& q, std::ostream& out);

}  // namespace locatrix
