#pragma once
// locatrix [SECTOR]                          the window
// locatrix --find "QUERY" SECTOR             matching records as CSV on standard output
// locatrix --route FROM TO --jump J [--through "QUERY"] [--prefer-lanes] SECTOR
//                                            the route hop by hop as CSV
// locatrix --events "QUERY" SECTOR          events of the sector's chronicle as CSV
//                                            ("changed-hands after=2250 systems")
// --output FILE [--force] writes the CSV to FILE instead (whole, or not at all).
// Exit status: 0 done, 1 the sector cannot be read, an unknown system or no route,
// 2 bad arguments or a query that cannot be read.
#include <ostream>
#include <string>
#include <vector>

#include "ui/frame/command_line.h"

namespace locatrix {

inline constexpr frame::Identity kProgram{"locatrix", "Locatrix", "org.quillon.locatrix",
                                          "search a sector for systems, worlds and races, and routes",
                                          "locatrix --find \"QUERY\" SECTOR, or locatrix --route FROM TO --jump J SECTOR"};

struct CommandLine {
    enum class Mode { Window, Find, Route, Events };
    Mode mode = Mode::Window;
    frame::Stop stop;
    std::string sector;  // base name; a .sun file name loses its extension
    std::string query;   // --find, or --through for a route
    std::string events;  // --events
    std::string from, to;  // system record numbers or names
    double jump = 0;
    bool preferLanes = false;  // --prefer-lanes: a route follows the stored trade lanes
    std::string output;  // --output: the CSV goes to this file, put in place whole, not to standard output
    bool force = false;  // --force: an output file that is there is replaced
    bool windowed() const { return mode == Mode::Window; }
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace locatrix
