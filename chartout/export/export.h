#pragma once
// One export run: walks the sector once and hands every system, race and colony to each
// chosen format's writer.
#include "chartout/export/options.h"
#include "chartout/export/output.h"
#include "common/progress.h"

namespace chartout {

struct ExportResult {
    ExportReport report;
    bool cancelled = false;
    int64_t systems = 0, races = 0, colonies = 0;  // records inside the region
};

// The sector's own name (its header), else its file name.
std::string SectorDisplayName(const std::string& base);

// Throws IoError when a file cannot be read or written; files not committed are removed.
ExportResult RunExport(const ExportOptions& options, const Progress& progress = {});

// The summary shown at the end: what was written, then the warnings.
std::string SummaryText(const ExportResult& r);

}  // namespace chartout
