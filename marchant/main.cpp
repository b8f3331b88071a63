// The forces builder: a window (with a sector to open, or a chooser), or without a window
// --batch (raise and write) and --order-of-battle (a race's sheet).
#include <iostream>

#include "common/std_streams.h"
#include "marchant/forces/command_line.h"

int main(int argc, char** argv) {
    EnsureStandardStreams();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const marchant::CommandLine cl = marchant::ParseCommandLine(args);
    if (cl.mode != marchant::CommandLine::Mode::Window) return marchant::RunCommandLine(cl, std::cout, std::cerr);
    std::cerr << "marchant: the window is not available in this build\n" << marchant::UsageText();
    return 2;
}
