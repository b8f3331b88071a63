#pragma once
// The sector's chronicle to read: one HTML page and one Markdown file, the events by year
// under the calendar, the future apart.
#include <memory>
#include <string>

#include "chartout/export/output.h"

namespace chartout {

std::unique_ptr<Writer> MakeChronicleWriter(const ExportOptions& o, const std::string& sectorName);

}  // namespace chartout
