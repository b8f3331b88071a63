#pragma once
// A query over planets, moons or worlds answered by one pass over the record files, without an
// index: each record's fields are tested where they lie, and a system is read only for a row
// that needs it (a system criterion, or a row to write). The rows and their texts are those
// of the index's search, byte for byte.
#include <ostream>
#include <string>

#include "locatrix/search/query.h"

namespace locatrix {

// Whether a query can be scanned: it finds planets, moons or worlds and asks no distance.
bool CanScan(const Query& q);

// Writes the query's result as CSV. A missing .sun is an IoError, as for the index.
void ScanToCsv(const std::string& base, const Query& q, std::ostream& out);

}  // namespace locatrix
