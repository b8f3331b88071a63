#pragma once
// locatrix [SECTOR]                          the window
// locatrix --find "QUERY" SECTOR             matching records as CSV on standard output
// locatrix --route FROM TO --jump J [--through "QUERY"] SECTOR
//                                            the route hop by hop as CSV
// Exit status: 0 done, 1 the sector cannot be read, an unknown system or no route,
// 2 bad arguments or a query that cannot be read.
#include <ostream>
#include <string>
#include <vector>

namespace locatrix {

struct CommandLine {
    enum class Mode { Window, Find, Route, Help, Version, Error };
    Mode mode = Mode::Window;
    std::string sector;  // base name; a .sun file name loses its extension
    std::string query;   // --find, or --through for a route
    std::string from, to;  // system record numbers or names
    double jump = 0;
    std::string error;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace locatrix
