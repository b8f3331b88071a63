#pragma once
// The start of every windowed program: the command line first (help, the version and bad
// arguments never need a display), then either the batch form or the window.
#include <QApplication>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "common/std_streams.h"
#include "sector/locations.h"
#include "ui/frame/command_line.h"
#include "ui/frame/standard_output.h"
#include "ui/ui_services.h"
#include "ui/window_place.h"


namespace ui {

// Opens the program's window: without a display a message (naming the batch form, when there
// is one) and status 2; otherwise the application with the program's name, icon and version,
// and open(), which builds the window, shows it and runs the event loop.
int RunWindow(const frame::Identity& program, int argc, char** argv, const std::function<int(UiServices&)>& open);

// A program's main: its CommandLine has `stop` (a frame::Stop) and `windowed()`. The batch form
// runs with batch; without one (browser, vandor) pass nullptr.
template <typename CommandLine>
int RunProgram(const frame::Identity& program, int argc, char** argv,
               CommandLine (*parse)(const std::vector<std::string>&),
               int (*batch)(const CommandLine&, std::ostream&, std::ostream&),
               const std::function<int(const CommandLine&, UiServices&)>& window) {
    EnsureStandardStreams();
    const CommandLine cl = parse(frame::Arguments(argc, argv));
    if (cl.stop) return frame::FinishStandardOutput(program, frame::Answer(program, cl.stop, std::cout, std::cerr));
    // Every path on the command line is absolute by now, so an installed program may enter its
    // working folder.
    PrepareLocations(ProgramLocations());
    if (!cl.windowed() && batch) return frame::FinishStandardOutput(program, batch(cl, std::cout, std::cerr));
    return RunWindow(program, argc, argv, [&](UiServices& services) { return window(cl, services); });
}

}  // namespace ui
