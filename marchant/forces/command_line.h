#pragma once
// marchant's command line: a sector to open in the window, or
//   marchant --batch [--seed N] [--posture peace|tension|war] [--aggression X] [--no-wars] [--force] SECTOR
// which raises the forces, fights the wars and writes them without a window, or
//   marchant --order-of-battle RACE [--rule-set NAME] [--html] [--output FILE] SECTOR
// which prints (or writes) one race's order-of-battle sheet.
#include <iosfwd>
#include <string>
#include <vector>

#include "marchant/forces/forces.h"
#include "ui/frame/command_line.h"

namespace marchant {

inline constexpr frame::Identity kProgram{"marchant", "Marchant", "org.quillon.marchant",
                                          "raise the forces of a sector's races and fight its wars",
                                          "marchant --batch SECTOR"};

struct CommandLine {
    enum class Mode { Window, Batch, OrderOfBattle } mode = Mode::Window;
    frame::Stop stop;
    std::string sector;  // Window: may be empty
    RaiseOptions options;
    bool force = false;       // replace the forces the sector already has
    std::string race;         // record number or name
    uint8_t game_system = 0;
    bool html = false;
    std::string output;       // empty: standard output
    bool windowed() const { return mode == Mode::Window; }
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Runs a command line other than Window: 0 done, 1 failed (message on err), 2 bad arguments.
int RunCommandLine(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace marchant
