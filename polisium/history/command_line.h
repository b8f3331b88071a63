#pragma once
// polisium's command line: a sector to open in the window, or
// polisium --batch [--seed N] [--turns N] [--turn-years N] [--pace X] [--aggression X]
//          [--peaceful] [--force] SECTOR
// which builds and writes the history without a window and prints a one-line summary, or
// polisium --trade [--jump J] [--max-jumps N] [--threads N] [--profile] SECTOR, which computes and stores
// the sector's trade, or
// polisium --chronicle [--race R] [--from Y] [--to Y] SECTOR, which prints its chronicle.
#include <iosfwd>
#include <string>
#include <vector>

#include "polisium/trade/flows.h"
#include "tharnex/history.h"
#include "ui/frame/command_line.h"

namespace polisium {

inline constexpr frame::Identity kProgram{"polisium", "Polisium", "org.quillon.polisium",
                                          "build the civilisations of a sector as a history",
                                          "polisium --batch SECTOR"};

struct CommandLine {
    enum class Mode { Window, Batch, Trade, Chronicle } mode = Mode::Window;
    frame::Stop stop;
    std::string sector;  // Window: may be empty
    tharnex::HistoryOptions options;
    trade::TradeParameters trade;  // --trade
    bool profile = false;          // --trade --profile: where the time went, on a second line
    std::string race;              // --chronicle: a race's number or name
    EventFilter chronicle;         // --chronicle: the years
    bool force = false;  // replace civilisations the sector already has
    frame::ProgressOptions progress;
    bool windowed() const { return mode == Mode::Window; }
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Runs a command line other than Window: 0 done, 1 failed (message on err), 2 bad arguments.
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace polisium
