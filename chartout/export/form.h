#pragma once
// What the export window holds, free of Qt: the window copies its controls into this and
// turns it into export options, or into the message that says what is missing.
#include <array>
#include <optional>
#include <string>

#include "chartout/export/options.h"

namespace chartout {

struct ExportForm {
    std::string sector, outDir;
    std::array<bool, kFormatCount> formats{};  // in the order of kFormats
    Include include;
    int regionKind = 0;                   // 0 whole sector, 1 box, 2 sphere
    std::array<int, 6> box{};             // x0 y0 z0 x1 y1 z1
    std::array<double, 4> sphere{0, 0, 0, 10};  // x y z radius
    std::string map;                      // the flat map's settings
};

std::optional<ExportOptions> BuildOptions(const ExportForm& f, std::string& message);

}  // namespace chartout
