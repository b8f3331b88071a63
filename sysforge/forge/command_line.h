#pragma once
// The command-line form:
// sysforge --batch [--star G2V] [--companion M5V@120]... [--at X,Y,Z] [--want habitable,race]
//          [--seed N] [--rolls N] [--force] SECTOR
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "sysforge/forge/choices.h"
#include "sysforge/forge/roll.h"
#include "ui/frame/command_line.h"

namespace forge {

inline constexpr frame::Identity kProgram{"sysforge", "Sysforge", "org.quillon.sysforge",
                                          "create one star system from scratch and add it to a sector",
                                          "sysforge --batch [--star TYPE] [--at X,Y,Z] SECTOR"};

struct CommandLine {
    enum class Mode { Window, Batch } mode = Mode::Window;
    frame::Stop stop;
    Choice choice;
    std::optional<uint64_t> seed;  // the clock's when empty
    int rolls = kDefaultRolls;
    bool force = false;            // add to coordinates that already hold a system
    std::string sector;            // base name; Window: may be empty
    std::string settings;          // vandor.ini; empty: the program's own
    bool windowed() const { return mode == Mode::Window; }
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Runs a Batch command line: prints "record N seed S" and returns 0; 1 when no system was
// kept (message on err), 2 for bad arguments.
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace forge
