#pragma once
// Spreadsheet and script formats: CSV (one file per record kind), one JSON document, JSON Lines.
#include <memory>
#include <string>

#include "chartout/export/output.h"

namespace chartout {

std::unique_ptr<Writer> MakeCsvWriter(const ExportOptions& o, const std::string& sectorName);
std::unique_ptr<Writer> MakeJsonWriter(const ExportOptions& o, const std::string& sectorName, bool lines);

// A decimal as a CSV field: the shortest digits that read back to the same double, in plain
// digits from 1e-4 up to 1e15 and in scientific form outside.
void AppendCsvDecimal(std::string& out, double d);

}  // namespace chartout
