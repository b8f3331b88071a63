#pragma once
// The command-line form: chartout --format F[,F…] [--include K,…] [--region R] SECTOR OUTDIR
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "chartout/export/options.h"

struct CommandLine {
    enum class Mode { Window, Export, Help, Version, Error } mode = Mode::Window;
    ExportOptions options;   // Export
    std::string sector;      // Window: a sector to open, may be empty
    std::string error;       // Error
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// Runs an Export command line: 0 done, 1 failed (message on err), 2 bad arguments.
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err);
