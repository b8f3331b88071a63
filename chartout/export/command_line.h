#pragma once
// The command-line form: chartout --format F[,F…] [--include K,…] [--region R] [--force] SECTOR OUTDIR
#include <iosfwd>
#include <string>
#include <vector>

#include "chartout/export/options.h"
#include "ui/frame/command_line.h"

namespace chartout {

inline constexpr frame::Identity kChartout{"chartout", "Chartout", "org.quillon.chartout",
                                           "export a sector to star-chart programs, CSV and JSON",
                                           "chartout --format FORMAT[,FORMAT...] SECTOR OUTDIR"};

struct CommandLine {
    enum class Mode { Window, Export } mode = Mode::Window;
    frame::Stop stop;
    ExportOptions options;   // Export
    bool force = false;      // replace the files an earlier export left in OUTDIR
    frame::ProgressOptions progress;
    std::string sector;      // Window: a sector to open, may be empty
    bool windowed() const { return mode == Mode::Window; }
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The files in the output folder an export of the sector would replace.
std::vector<std::string> ExistingOutputs(const ExportOptions& options);

// Runs an Export command line: 0 done, 1 failed (message on err), 2 bad arguments.
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace chartout
