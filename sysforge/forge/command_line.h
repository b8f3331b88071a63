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

namespace forge {

struct CommandLine {
    enum class Mode { Window, Batch, Help, Version, Error } mode = Mode::Window;
    Choice choice;
    std::optional<uint64_t> seed;  // the clock's when empty
    int rolls = kDefaultRolls;
    bool force = false;            // add to coordinates that already hold a system
    std::string sector;            // base name; Window: may be empty
    std::string settings;          // vandor.ini; empty: the program's own
    std::string error;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// Runs a Batch command line: prints "record N seed S" and returns 0; 1 when no system was
// kept (message on err), 2 for bad arguments.
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace forge
