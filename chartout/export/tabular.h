#pragma once
// Spreadsheet and script formats: CSV (one file per record kind), one JSON document, JSON Lines.
#include <memory>

#include "chartout/export/output.h"

std::unique_ptr<Writer> MakeCsvWriter(const ExportOptions& o, const std::string& sectorName);
std::unique_ptr<Writer> MakeJsonWriter(const ExportOptions& o, const std::string& sectorName, bool lines);
